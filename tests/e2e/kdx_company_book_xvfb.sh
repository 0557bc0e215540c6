#!/usr/bin/env bash
# The company book and the company list as a new player meets them, under a virtual display: the set-up
# screen's single player, new game, the map chooser's KITTERR and start open the territories' world;
# the side list's company tab shows both companies, and a double click on the first opens its book.
# The overview, goals and history pages, the income statement and the balance sheet are turned to; the
# territory tab shows its three views; the first territory's rights link opens the rights dialog, whose
# train right is bought, and the list then shows it held; the COMPANIES button opens the company list.
# Print Screen shoots each step; every shot must differ from the one before, and the pinned ones match.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the company tab; 2 the book's overview; 3 goals; 4 history; 5 the income statement; 6 the
# balance sheet; 7-9 the territory tab's list, access rights and goodwill views; 10 the rights dialog;
# 11 its train right bought, the list showing it held; 12 the company list.
inputScript <<'SCRIPT'
6000 key 13
6500 key 13
7000 click 770 710
7500 click 620 488
8000 click 90 145
8500 click 161 282
9500 click 94 417
10500 click 930 630
14000 click 669 527
15000 key 44
15500 click 600 560
15600 click 600 560
17500 key 44
18000 click 686 590
19000 key 44
19500 click 686 590
20500 key 44
21000 click 842 247
22000 key 44
22500 click 842 339
23500 key 44
24000 click 842 431
25000 key 44
25500 click 349 549
26500 key 44
27000 click 349 569
28000 key 44
28500 click 349 531
29500 click 782 246
30500 key 44
31000 click 649 431
32500 key 44
33000 click 800 703
34500 key 44
35500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 12 "${KDX_BOOK_SHOTS:-}"
checkEachShotNew "${shots[@]}"
changed() { "$CHECK" --diff "${shots[$1 - 1]}" "${shots[$2 - 1]}" "$3" || fail "cannot compare shot $1 with shot $2"; }
trainRight=705,232,20,16
[ "$(changed 7 11 $trainRight)" -gt 0 ] || fail "the list does not show the train right bought"
checkShots "$here/company_book.sha256" "${shots[@]}"
echo "the company book and the company list under a virtual display: passed"
