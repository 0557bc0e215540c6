#!/usr/bin/env bash
# The main map screen as a new player meets it, under a virtual display and the test-only input
# script: the set-up screen's single player, new game and start open the kit's map; Ctrl+D with
# nothing pending shows its box and Enter closes it, leaving nothing behind; N shows the news or its
# "no news" box; Pause and + move the speed knob; the turn and zoom buttons change the map; a bookmark
# stored with Ctrl+F5 comes back with Shift+F5 after a scroll. A station row chosen while paused
# shows the station's small map in the info panel; a right press on the map shows the help box
# beside the pointer and its release closes it; a click on the money display shows the player's
# money, which Tab and the phrase "small fortune" raise; the train rows' run-setting buttons show
# with the train tab only. Print Screen shoots each stage and kdx-window-check --diff tells which
# parts changed. The two hints the set-up screen shows a new player first are closed with Enter.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the map; 2 Ctrl+D's box; 3 closed; 4 N's box; 5 paused; 6 one step faster; 7 a station row
# chosen; 8 turned; 9 zoomed; 10 scrolled; 11 the bookmark back; 12 help; 13 the player's money shown;
# 14 after the phrase; 15 the train tab; 16 the station tab again.
inputScript <<'SCRIPT'
road to map
13000 key 44
13500 key 68 ctrl
14500 key 44
15000 key 13
16000 key 44
16500 key 78
17500 key 44
18000 key 13
18500 key 19
19500 key 44
20000 key 107
21000 key 44
21500 key 19
22000 click 548 527
22500 click 600 560
23500 key 44
24000 click 45 467
25000 key 44
25500 click 225 467
26500 key 44
27000 key 116 ctrl
27500 key 39
28000 key 39
28500 key 39
29500 key 44
30000 key 116 shift
31000 key 44
31500 rdown 500 250
32500 key 44
33000 rup 500 250
33500 click 886 724
34500 key 44
35000 key 9
35500 text small fortune
36000 key 13
37000 key 44
37500 click 608 527
38500 key 44
39000 click 548 527
40000 key 44
40500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shot() { printf 'kdx24_%03d.pcx' "$1"; }
for n in $(seq 1 16); do [ -f "$(shot "$n")" ] || fail "shot $n missing"; done
changed() { "$CHECK" --diff "$(shot "$1")" "$(shot "$2")" "$3" || fail "cannot compare shot $1 with shot $2"; }
box=245,155,486,377
underBox=245,508,486,24
knob=1000,370,20,40
map=60,20,880,440
[ "$(changed 1 2 $box)" -gt 100 ] || fail "Ctrl+D showed no box"
[ "$(changed 1 3 $underBox)" -eq 0 ] || fail "the closed box left a mark under the map"
[ "$(changed 3 4 $box)" -gt 100 ] || fail "N showed neither the news nor its box"
[ "$(changed 4 5 $knob)" -gt 0 ] || fail "Pause did not move the speed knob"
[ "$(changed 5 6 $knob)" -gt 0 ] || fail "+ did not move the speed knob"
[ "$(changed 7 8 $map)" -gt 1000 ] || fail "the turn button did not turn the map"
[ "$(changed 8 9 $map)" -gt 1000 ] || fail "the zoom button did not zoom the map"
[ "$(changed 9 10 $map)" -gt 1000 ] || fail "the arrow keys did not scroll the map"
[ "$(changed 10 11 $map)" -gt 1000 ] || fail "Shift+F5 did not bring the bookmark back"
[ "$(changed 9 11 $map)" -lt "$(changed 9 10 $map)" ] || fail "the bookmark's view is not the stored one"
smallMap=776,507,218,140
helpBox=480,180,356,294
money=886,716,118,16
rowButton=527,549,12,12
[ "$(changed 6 7 $smallMap)" -gt 10000 ] || fail "the station row's page shows no small map"
[ "$(changed 11 12 $helpBox)" -gt 10000 ] || fail "a right press on the map showed no help box beside it"
[ "$(changed 12 13 $helpBox)" -gt 10000 ] || fail "the right button's release left the help box"
[ "$(changed 12 13 $money)" -gt 0 ] || fail "a click on the money display did not show the player's money"
[ "$(changed 13 14 $money)" -gt 0 ] || fail "the phrase did not raise the player's money"
[ "$(changed 14 15 $rowButton)" -gt 0 ] || fail "the train tab shows no run-setting button"
[ "$(changed 14 16 $rowButton)" -eq 0 ] || fail "a run-setting button stayed over the station tab"
checkShots "$here/main_screen.sha256" "$(shot 2)" "$(shot 6)" "$(shot 7)" "$(shot 11)" "$(shot 12)" "$(shot 14)" "$(shot 16)"
echo "the main screen under a virtual display: passed"
