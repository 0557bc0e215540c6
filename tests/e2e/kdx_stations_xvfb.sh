#!/usr/bin/env bash
# The station screens as a new player meets them, under a virtual display: Start opens the kit's map,
# the station tool places a station and the station screen reveals it; the station is renamed, a
# larger size and a small restaurant are bought in the purchase dialog and revealed; then the station
# list, and the main map's side list with its station rows. Print Screen shoots each step; every shot
# must differ from the one before. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
source "$(dirname "$0")/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
road to map
12000 click 36 150
13000 move 500 250
13600 move 520 262
14000 key 44
14200 click 520 262
17000 key 44
17500 click 200 24
18000 key 8
18010 key 8
18020 key 8
18030 key 8
18040 key 8
18050 key 8
18060 key 8
18070 key 8
18080 key 8
18090 key 8
18100 key 8
18110 key 8
18120 key 8
18130 key 8
18140 key 8
18150 key 8
18160 key 8
18170 key 8
18180 key 8
18190 key 8
18200 text Harbour Road
18500 key 13
19500 click 80 445
21000 click 160 160
21500 click 160 208
22000 key 44
22500 click 546 623
26000 key 44
27000 click 800 705
29000 key 44
30000 click 940 705
32000 key 44
33000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=(kdx24_001.pcx kdx24_002.pcx kdx24_003.pcx kdx24_004.pcx kdx24_005.pcx kdx24_006.pcx)
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_STATION_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_STATION_SHOTS"
checkEachShotNew "${shots[@]}"
echo "the station screen, its purchase dialog and the station list under a virtual display: passed"
