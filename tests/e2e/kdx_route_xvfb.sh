#!/usr/bin/env bash
# A new train's route made as a new player makes it, under a virtual display: Start opens the kit's map;
# the train button, an engine and BUY open the new train's screen with the route it was bought with;
# both stops are removed; two stations are dragged from the route map into the stop list (the first
# shot mid-drag with the insertion markers and the station's cargo box); a press on the selected stop
# opens its cars, a car is added and the list confirmed; MAP leaves the screen, which lets the train go,
# and after a game month the train list shows it under way. Print Screen shoots each step; every
# shot must differ from the one before, and the pinned ones match. Exit 77 (skipped) when no virtual
# display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the new train's screen; 2 its stops removed; 3 a station carried over the list, markers
# shown; 4 the first stop; 5 the second stop; 6 the first stop's car panel; 7 a car added; 8 the list
# confirmed; 9 the map's train list; 10 the same a game month later, the trains moved on; 11 the train
# list screen (by the first train's screen) with the new train under way.
inputScript <<'SCRIPT'
road to map
12000 click 35 290
14500 click 220 230
15000 click 559 491
18000 key 44
18500 click 385 65
19500 click 385 65
20500 key 44
21000 down 229 491
21200 move 150 300
21400 move 200 170
22000 key 44
22500 up 200 170
23500 key 44
24000 down 166 490
24200 move 150 300
24400 move 200 172
24600 up 200 172
25500 key 44
26000 click 250 60
27000 key 44
27500 click 841 172
28500 key 44
29000 click 170 533
30000 key 44
30500 click 938 563
31500 click 608 527
33000 key 44
53000 key 44
53500 click 620 560
53600 click 620 560
55500 click 813 564
57000 key 44
58000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 11 "${KDX_ROUTE_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/route.sha256" "${shots[@]}"
echo "a new train's route dragged in and its cars set under a virtual display: passed"
