#!/usr/bin/env bash
# Saving and loading as a new player does it, under a virtual display: the set-up screen's single
# player, new game and start open the kit's map; some days run, Pause holds the date, the file button
# opens the file options window, Save its chooser, the typed name is confirmed and games\MYLINE.GM2 is
# on disk. The game runs on some days, then Control+L opens the chooser listing the file with its
# preview, and loading it brings back the date: the date display and the day count that the help line
# shows while the pointer is on it read as at the save. kdx-sim --world runs the saved file from its date, and its
# own save of it holds the same preview. The load
# chooser's shot is golden. The two hints the set-up screen shows a new player first are closed with
# Enter; the name field's keys go in one by one, so the field takes each before the next comes.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
SIM=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the day count at the save; 2 the save chooser with the typed name; 3 the day count some days
# later; 4 the load chooser; 5 the day count after the load.
inputScript <<'SCRIPT'
road to map
20000 key 19
21000 move 800 724
21500 key 44
22500 click 36 427
23500 click 354 147
24500 click 300 560
25000 key 8
25050 key 8
25100 key 8
25150 key 8
25200 key 8
25250 key 8
25300 key 8
25350 key 8
25400 key 8
25450 key 8
25500 key 8
25550 key 8
25600 key 8
25650 key 8
25700 key 8
25750 key 8
25800 key 8
25850 key 8
25900 key 8
25950 key 8
26000 text M
26100 text Y
26200 text L
26300 text I
26400 text N
26500 text E
26800 key 13
27000 key 44
27500 click 255 600
28500 key 19
40000 key 19
41000 move 800 724
41500 key 44
42500 key 76 ctrl
43500 click 377 146
44000 key 44
44500 click 255 600
46000 move 800 724
46500 key 44
47500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shot() { printf 'kdx24_%03d.pcx' "$1"; }
for n in $(seq 1 5); do [ -f "$(shot "$n")" ] || fail "shot $n missing"; done
[ -f games/MYLINE.GM2 ] || fail "the save left no games/MYLINE.GM2"
changed() { "$CHECK" --diff "$(shot "$1")" "$(shot "$2")" "$3" || fail "cannot compare shot $1 with shot $2"; }
dateAndDay="766,716,118,16 270,484,680,16"
for r in $dateAndDay; do
    [ "$(changed 1 3 $r)" -gt 0 ] || fail "no day went by after the save ($r)"
    [ "$(changed 1 5 $r)" -eq 0 ] || fail "the loaded game does not show the saved date ($r)"
done
first=$("$SIM" --world games/MYLINE.GM2 --days 0 2>/dev/null) || fail "kdx-sim cannot run the saved game"
later=$("$SIM" --world games/MYLINE.GM2 --days 30 2>/dev/null) || fail "kdx-sim cannot run the saved game on"
minute() { echo "$1" | sed -n 's/^date .* minute \([0-9]*\)$/\1/p'; }
[ -n "$(minute "$first")" ] || fail "kdx-sim printed no date: $first"
# The month the date display showed at the save and after the load.
echo "$first" | grep -q "^date 1900-01-" || fail "kdx-sim does not start from January 1900: $first"
[ $(($(minute "$later") - $(minute "$first"))) -eq $((30 * 1440)) ] || fail "kdx-sim did not run 30 days: $first / $later"
# The preview is drawn from the world alone: kdx-sim's save of the same world holds the game's picture
# (117 x 117 u16 at 903), and a drawn one.
"$SIM" --world games/MYLINE.GM2 --days 0 --save games/SIMLINE.GM2 >/dev/null 2>&1 || fail "kdx-sim cannot save the game"
cmp -s -i 903:903 -n 27378 games/MYLINE.GM2 games/SIMLINE.GM2 || fail "kdx-sim's save and the game's hold different previews"
drawn=$(od -An -v -tu2 -j903 -N27378 games/MYLINE.GM2 | tr -s ' ' '\n' | grep -c '[1-9]' || true)
[ "$drawn" -gt 12000 ] || fail "the game's save has no colour preview ($drawn pixels drawn)"
checkShots "$here/save_load.sha256" "$(shot 4)"
echo "saving and loading under a virtual display: passed"
