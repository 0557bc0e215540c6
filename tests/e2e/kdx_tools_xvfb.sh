#!/usr/bin/env bash
# The map tools as a new player meets them, under a virtual display: Start opens the kit's map, then
# the station button (its panel opens below the map), a ghost station follows the pointer and a press
# places it, which opens the station screen to reveal it; its map button goes back, then the bulldozer with its panel and price preview, then the overview. Print Screen
# shoots after each step; every shot must differ from the one before (the panel, the ghost, the
# station, the tool's look all change the picture). Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
source "$(dirname "$0")/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
road to map
12000 key 44
13000 click 36 150
14000 move 500 250
14600 move 520 262
15200 click 520 262
17000 key 44
17500 click 940 705
18000 click 36 195
19000 move 400 300
19600 move 412 306
21000 key 44
22000 click 36 240
24000 key 44
25000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=(kdx24_001.pcx kdx24_002.pcx kdx24_003.pcx kdx24_004.pcx)
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_TOOLS_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_TOOLS_SHOTS"
checkEachShotNew "${shots[@]}"
echo "the station, bulldoze and overview tools under a virtual display: passed"
