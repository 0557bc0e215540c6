#!/usr/bin/env bash
# The station screens as a new player meets them, under a virtual display: Start opens the kit's map,
# the mini-map brings the company's line into view, the station tool places a station beside it and
# the station screen reveals it; the station is renamed, a larger size and a small restaurant are
# bought in the purchase dialog and revealed; then the station list, and the main map's side list with
# its station rows. Print Screen shoots each step; every shot must differ from the one before, and the
# pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
road to map
11000 click 79 589
12000 click 36 150
13000 move 285 123
13600 move 290 123
14000 key 44
14200 click 290 123
17000 key 44
17500 click 200 24
18000 key 8
18050 key 8
18100 key 8
18150 key 8
18200 key 8
18250 key 8
18300 key 8
18350 key 8
18400 key 8
18450 key 8
18500 key 8
18550 key 8
18600 key 8
18650 key 8
18700 key 8
18750 key 8
18800 key 8
18850 key 8
18900 key 8
18950 key 8
19000 text Harbour Road
20000 key 13
21000 click 80 445
22500 click 160 160
23000 click 160 208
23500 key 44
24000 click 546 623
27500 key 44
28500 click 800 705
30500 key 44
31500 click 940 705
33500 key 44
34500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=(kdx24_001.pcx kdx24_002.pcx kdx24_003.pcx kdx24_004.pcx kdx24_005.pcx kdx24_006.pcx)
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_STATION_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_STATION_SHOTS"
checkEachShotNew "${shots[@]}"
checkShots "$here/stations.sha256" "${shots[@]}"
echo "the station screen, its purchase dialog and the station list under a virtual display: passed"
