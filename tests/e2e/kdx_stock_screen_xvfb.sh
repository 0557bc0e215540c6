#!/usr/bin/env bash
# The stock screen as a new player meets it, under a virtual display: Start opens the kit's map, whose
# stock button opens the market overview; the first company's buy link buys a lot; its details link
# opens the company view with its chart; the second series box adds a line to the chart; back to the
# overview. Its company button opens the chairman's book, whose finance tab offers a purchase proposal:
# a bond and new shares raise the cash, the proposal window's OK submits it, and the vote's announcement
# follows the command's batch. Print Screen shoots each step; every shot must differ from the one
# before, and the pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the overview; 2 after the buy; 3 the company view; 4 a second series on the chart; 5 the
# overview again; 6 the chairman's company book on its finance tab, with the purchase-proposal link
# (KITBENCH's finance level allows it); 7 a bond and shares issued (each offer taken with Enter), so
# the company's cash covers all the first other company's shares at their price; 8 the proposal
# window, that company and its price chosen; 9 after OK, the vote's announcement once the command's
# batch has run; 10 the book after it.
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
23500 click 80 704
25000 click 842 523
26500 key 44
27000 click 686 227
28500 key 13
29000 click 686 246
30000 key 13
31500 key 44
32000 click 686 303
33500 key 44
34000 click 402 691
36000 key 44
36500 key 13
38000 key 44
39000 close
SCRIPT
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=()
for n in $(seq 1 10); do shots+=("$(printf 'kdx24_%03d.pcx' "$n")"); done
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_STOCK_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_STOCK_SHOTS"
checkEachShotNew "${shots[@]}"
checkShots "$here/stock_screen.sha256" "${shots[@]}"
echo "the stock screen under a virtual display: passed"
