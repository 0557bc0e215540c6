#!/usr/bin/env bash
# The controls a player once found dead, each clicked with the pointer under a virtual display from a
# fresh start, one of every screen: the set-up screen's first hint is on the window before any key
# (the window captured and compared with the program's own shot); PLAYER opens the player dialog;
# on the kit's map the stations' tab (a game opens on the companies'), a station row's lock (L) in the info panel, the train tab and a train row's
# run-setting button; the train screen's EDIT CARS and DONE; the train list's STATIONS, the station
# list's COMPANIES, the company list's PLAYERS, the player list's COMPANIES, the company book's >>
# and PLAYER, the chairman screen's COMPANY. Print Screen shoots each step: every shot must differ
# from the one before (the click did something), and those without running trains match the pinned
# ones (controls.sha256).
#   kdx_controls_xvfb.sh <kdx> <kdx-datakit> <kdx-window-check>
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v xwd >/dev/null || { echo "xwd not installed: skipped"; exit 77; }
command -v xwininfo >/dev/null || { echo "xwininfo not installed: skipped"; exit 77; }
source "$here/kit_under_xvfb.sh"
# shot: a pause for the screen to settle, then Print Screen.
{
    # The first hint is up some seconds after the start: the window is captured before any key.
    printf '9000 mark %s\nwait file %s\n500 mark %s\nwait file %s\n' \
        "$dir/capture" "$dir/uncovered" "$dir/repainted" "$dir/captured"
    timed 0 <<'LINES'
500 key 44
500 key 13
500 key 13
500 click 965 35
1500 key 44
500 key 27
500 click 770 710
500 click 620 488
500 click 930 630
3000 click 549 527
1000 key 44
500 click 600 560
1500 key 44
500 click 982 692
1500 key 44
500 click 609 527
1500 key 44
500 click 535 557
1500 key 44
500 click 600 560
100 click 600 560
2000 key 44
500 click 437 281
1500 key 44
500 click 940 52
1500 key 44
500 click 815 564
1500 key 44
500 click 75 704
1500 key 44
500 click 620 125
1500 key 44
500 click 320 705
1500 key 44
500 click 320 705
1500 key 44
500 click 800 705
1500 key 44
500 click 747 655
1500 key 44
500 click 200 705
1500 key 44
500 click 80 705
1500 key 44
1000 close
LINES
} | inputScript
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 19 "${KDX_CONTROLS_SHOTS:-}"
[ -f "$dir/window.xwd" ] || fail "no window captured"
"$CHECK" "$dir/window.xwd" "${shots[0]}" || fail "the window before any key differs from the first hint's shot"
checkEachShotNew "${shots[@]}"
# Shot 3 (the stations' rows as a station's first load shows) and shots 6 to 8, 10 and 11 (running
# trains) show the world at a moment that a loaded machine was seen to catch a step earlier or later:
# they are checked only as new; the rest are pinned.
checkShots "$here/controls.sha256" "${shots[@]:0:2}" "${shots[@]:3:2}" "${shots[8]}" "${shots[@]:11}"
echo "a control of every screen clicked under a virtual display: passed"
