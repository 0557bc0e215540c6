#!/usr/bin/env bash
# The detail windows as a new player meets them, under a virtual display: Start opens the kit's map,
# whose side list's stations' tab shows the company's stations as compact cargo boxes; a double click
# on the first row opens the station screen with its full cargo box; its TRAIN button opens the train screen, whose
# TRAINS button lists the company's three trains; back on the map the buy button opens the buy window,
# which is cancelled; then a train row of the side list opens the train screen, whose COMPANY button
# opens the company book, and every tab of it is turned to. Print Screen shoots each step; every shot must differ
# from the one before, and the pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the side list's station rows; 2 the station screen; 3 the train screen; 4 the train list;
# 5 the buy window; 6-10 the book's tabs 0 to 4.
inputScript <<'SCRIPT'
road to map
11000 click 549 527
12000 key 44
12500 click 600 560
12600 click 600 560
14500 key 44
15000 click 78 544
17000 key 44
17500 click 815 564
19500 key 44
20000 click 940 704
21500 click 35 290
23500 key 44
24000 click 689 491
25000 click 600 560
25100 click 600 560
27000 click 174 564
33000 key 44
33500 click 842 247
35000 key 44
35500 click 842 339
37000 key 44
37500 click 842 431
39000 key 44
39500 click 842 523
41000 key 44
42000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 10 "${KDX_DETAIL_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/detail_windows.sha256" "${shots[@]}"
echo "the station, train and company windows under a virtual display: passed"
