#!/usr/bin/env bash
# The information pop-ups as a new player reaches them, under a virtual display: Start opens the kit's
# map, a click on the small map brings an industry into view, and the right button held on it shows
# its pop-up; held on the side list's first station, train and company rows it shows theirs, and held
# on open land the cell's text with its territory. A left click on the industry offers it for sale,
# Buy takes it, and its pop-up then names the company as its owner. A town's middle is covered by an
# industry, which answers for the cell: a click on the small map brings a town no station serves into
# view, the bulldozer clears the industry from its middle, and the right button held there shows the
# town's pop-up. Print Screen shoots each pop-up while the button is held; every shot must differ from
# the one before, and the pinned ones match.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the industry in view; 2 its pop-up; 3 the station's cargo box; 4 the train's pop-up;
# 5 the company's pop-up; 6 a cell's text naming its territory; 7 the industry offered with Buy;
# 8 its pop-up after the purchase, with the owner's line; 9 the town's middle cleared; 10 the town's
# pop-up.
inputScript <<'SCRIPT'
road to map
12000 click 180 580
13000 key 44
13500 rdown 812 270
14500 key 44
15000 rup 812 270
15500 click 548 527
16000 rdown 630 570
17000 key 44
17500 rup 630 570
18000 click 608 527
18500 rdown 630 570
19500 key 44
20000 rup 630 570
20500 click 668 527
21000 rdown 630 570
22000 key 44
22500 rup 630 570
23000 rdown 300 150
24000 key 44
24500 rup 300 150
25000 click 812 270
26000 key 44
26500 click 653 295
27500 rdown 812 270
28500 key 44
29000 rup 812 270
29500 click 180 532
30500 click 36 195
31500 move 645 322
32000 move 650 325
33000 click 650 325
34500 key 44
35000 click 36 195
35500 rdown 650 325
36500 key 44
37000 rup 650 325
37500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 10 "${KDX_POPUP_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/popups.sha256" "${shots[@]}"
echo "the industry, station, train, company, cell and town pop-ups and an industry bought under a virtual display: passed"
