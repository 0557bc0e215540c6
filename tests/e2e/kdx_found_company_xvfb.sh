#!/usr/bin/env bash
# Founding a company as a new player does it, under a virtual display: Start opens the kit's map, whose
# set-up seats the player as its company's chairman (founding is refused then), so Control+L loads the
# kit's KITRIVALS game instead, where the idle chairman holds no company and $100K; the company tab's
# found-a-new-company row opens the window, Enter founds with what it offers, and the list and the money
# display show the new company; the player tab's chairman opens his screen, its next spread, and the
# players' list. Print Screen shoots each step; every shot must differ from the one before, and the
# pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the load chooser with KITRIVALS chosen; 2 its company tab; 3 the found-company window; 4 the
# new company in the list and the money display; 5 the player tab; 6 the chairman's screen; 7 its next
# spread; 8 the players' list.
inputScript <<'SCRIPT'
road to map
12000 key 76 ctrl
13000 click 377 126
13500 key 44
14000 click 255 600
17000 click 669 527
18000 key 44
18500 click 600 556
18600 click 600 556
20500 key 44
21000 key 13
23000 key 44
23500 click 728 527
24500 key 44
25000 click 600 560
25100 click 600 560
27000 key 44
27500 click 663 587
29000 key 44
29500 click 799 703
31000 key 44
32000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 8 "${KDX_FOUND_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/found_company.sha256" "${shots[@]}"
echo "a company founded and the chairman's screens under a virtual display: passed"
