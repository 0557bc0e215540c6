#!/usr/bin/env bash
# Buying and running a train as a new player does it, under a virtual display: Start opens the kit's
# map; the train button opens the buy window, an engine is chosen and bought, and the train screen
# opens on the new train; a press low on the run-setting slider turns the throttle down (the gauges
# follow); DELETE asks, Enter confirms, and the screen moves to the company's first train; TRAINS lists
# the three trains left. Print Screen shoots each step; every shot must differ from the one before,
# and the pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the buy window; 2 the new train's screen; 3 the throttle turned down; 4 the delete question;
# 5 the first train after the delete; 6 the train list.
inputScript <<'SCRIPT'
road to map
12000 click 35 290
14000 key 44
14500 click 220 230
15000 click 559 491
18000 key 44
18500 click 470 140
20000 key 44
20500 click 952 651
22000 key 44
22500 key 13
24500 key 44
25000 click 813 564
27000 key 44
28000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 6 "${KDX_TRAIN_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/trains.sha256" "${shots[@]}"
echo "buying, running and deleting a train under a virtual display: passed"
