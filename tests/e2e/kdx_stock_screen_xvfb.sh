#!/usr/bin/env bash
# The stock screen as a new player meets it, under a virtual display: Start opens the kit's map, whose
# stock button opens the market overview; the first company's buy link buys a lot; its details link
# opens the company view with its chart; the second series box adds a line to the chart; back to the
# overview. Print Screen shoots each step; every shot must differ from the one before, and the pinned
# ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the overview; 2 after the buy; 3 the company view; 4 a second series on the chart; 5 the
# overview again.
inputScript <<'SCRIPT'
road to map
12000 click 36 337
14000 key 44
14500 click 851 176
16500 key 44
17000 click 945 176
19000 key 44
19500 click 434 201
21000 key 44
21500 click 60 655
23000 key 44
24000 close
SCRIPT
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=()
for n in $(seq 1 5); do shots+=("$(printf 'kdx24_%03d.pcx' "$n")"); done
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_STOCK_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_STOCK_SHOTS"
checkEachShotNew "${shots[@]}"
checkShots "$here/stock_screen.sha256" "${shots[@]}"
echo "the stock screen under a virtual display: passed"
