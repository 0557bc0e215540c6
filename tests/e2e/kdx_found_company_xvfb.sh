#!/usr/bin/env bash
# Founding a company as a new player does it, under a virtual display: Start opens the kit's map, whose
# set-up seats the player as its company's chairman (founding is refused then), so Control+L loads the
# kit's KITRIVALS game instead, where the idle chairman holds no company and $100K; the company tab's
# found-a-new-company row opens the window, where the outside capital's slider is dragged to its end,
# the offered name's last word is typed over and the next logo chosen; OK founds, and the list and the
# money display show the new company; the player tab's chairman opens his screen, its next spread, and
# the players' list. Print Screen shoots each step; every shot must differ from the one before, and the
# pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the load chooser with KITRIVALS chosen; 2 its company tab; 3 the found-company window; 4 the
# outside capital raised; 5 the name typed; 6 the next logo; 7 the new company in the list and the money
# display; 8 the player tab; 9 the chairman's screen; 10 its next spread; 11 the players' list. (The
# chairman's $100K is the least investment, so that slider has one place.)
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
21000 down 454 247
21200 move 500 247
21400 move 540 247
21600 up 540 247
22000 key 44
22500 click 510 315
23000 key 8
23100 key 8
23200 key 8
23300 key 8
23400 key 8
23500 key 8
23600 key 8
23700 key 8
23800 text Coast
24500 key 13
25000 key 44
25500 click 618 406
26000 key 44
27000 click 401 690
29000 key 44
29500 click 728 527
30500 key 44
31000 click 600 560
31100 click 600 560
33000 key 44
33500 click 663 587
35000 key 44
35500 click 799 703
37000 key 44
38000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 11 "${KDX_FOUND_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/found_company.sha256" "${shots[@]}"
echo "a company founded and the chairman's screens under a virtual display: passed"
