#!/usr/bin/env bash
# The credits and the campaign screen as a new player meets them, under a virtual display: the set-up
# screen's credits button scrolls the credits (Escape ends them); its campaign button and first entry
# open the campaign screen, which scrolls right and back; a double click on the first scenario plays
# its introduction (skipped with a key) and opens the game on the scenario's map. Print Screen shoots
# each step; every shot must differ from the one before, and the pinned ones match. Exit 77 (skipped)
# when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the credits; 2 the campaign screen; 3 scrolled right; 4 back home; 5 the scenario's map.
{
    echo "6000 key 13"
    echo "6500 key 13"
    echo "7000 click 236 710"
    echo "9000 key 44"
    echo "9500 key 27"
    echo "10000 click 674 710"
    echo "10300 click 770 127"
    echo "10600 click 130 127"
    echo "12000 key 44"
    for n in $(seq 0 7); do echo "$((12500 + 100 * n)) key 39"; done
    echo "14000 key 44"
    for n in $(seq 0 7); do echo "$((14500 + 100 * n)) key 37"; done
    echo "16000 key 44"
    echo "16500 click 617 226"
    echo "16600 click 617 226"
    echo "18000 key 32"
    echo "24000 key 44"
    echo "25000 close"
} | inputScript
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots=()
for n in $(seq 1 5); do shots+=("$(printf 'kdx24_%03d.pcx' "$n")"); done
for s in "${shots[@]}"; do [ -f "$s" ] || fail "no shot $s"; done
[ -n "${KDX_CAMPAIGN_SHOTS:-}" ] && cp "${shots[@]}" "$KDX_CAMPAIGN_SHOTS"
checkEachShotNew "${shots[@]}"
checkShots "$here/campaign.sha256" "${shots[@]}"
echo "the credits and the campaign screen under a virtual display: passed"
