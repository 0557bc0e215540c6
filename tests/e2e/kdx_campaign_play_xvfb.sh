#!/usr/bin/env bash
# The first part of the first campaign played under a virtual display, by presses and keys as a new
# player plays it: the set-up screen's campaign button, the first campaign, a double click on its first
# part (the introduction skipped with a key) open the part's map in January 1830 with the player's
# chairman seated and no company; the clock is paused while the line is built. The company tab's
# found-new-company row and the founding window's OK found the company; TURN + turns the view so the
# line runs the way the station tool's stations lie; the track tool lays a line from Brampton to
# Caldwell; the station tool puts a station at each end (the first over the pop-up of the first building
# of its kind); the train button buys an engine; back on the map the clock runs at its fastest (the
# newspaper closed, pop-ups and the year-end book's chapters passed with Enter) until the part's own
# event decides it: the one train earns too little, and in January 1834 the part is lost. Print Screen
# shoots each step; every shot must differ from the one before, and all match
# tests/e2e/campaign_play.sha256. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
steps=("the part's map" "the company founded" "the view turned" "the track laid" "the first station's pop-up"
    "the first station revealed" "back on the map" "the second station revealed" "back on the map"
    "the buy window" "the new train's screen" "back on the map with the train"
    "the part decided by its own event")
{
    cat <<'SCRIPT'
6000 key 13
6500 key 13
10000 click 674 710
10300 click 770 127
10600 click 130 127
12500 click 617 226
12600 click 617 226
14000 key 32
20000 key 44
20500 key 19
22000 click 669 527
23000 click 596 553
23100 click 596 553
24500 click 401 690
25500 key 44
25700 click 45 466
26500 key 44
27000 click 35 103
28000 down 380 392
28300 move 420 374
28600 move 460 356
28900 move 500 338
29200 move 540 320
31000 up 540 320
32500 key 44
33000 click 36 150
33500 move 528 326
34000 move 530 325
34500 click 530 325
36000 key 44
36500 click 486 668
38000 key 44
38500 click 938 703
40500 key 44
41000 click 36 150
41500 move 388 388
42000 move 392 386
42500 click 392 386
45000 key 44
46000 click 938 703
48000 key 44
48500 click 35 290
50000 key 44
50500 click 220 230
51000 click 559 491
54000 key 44
54500 click 938 563
56000 key 44
56500 key 19
57000 key 107
57500 key 107
58000 key 107
58500 key 107
SCRIPT
    # The newspaper's CLOSE and Enter for the pop-ups and the book's chapters while the years go by.
    for n in $(seq 1 50); do echo "$((61500 + 5000 * n)) click 831 726"; echo "$((63000 + 5000 * n)) key 13"; done
    echo "330000 key 44"
    echo "331000 close"
} | inputScript
runUnderXvfb 900 "$KDX" /D2
[ "$code" -eq 0 ] || fail "exit code $code"
[ -z "${KDX_CAMPAIGN_PLAY_SHOTS:-}" ] || cp kdx24_*.pcx "$KDX_CAMPAIGN_PLAY_SHOTS"
steppedShots
checkEachShotNew "${shots[@]}"
checkShots "$here/campaign_play.sha256" "${shots[@]}"
echo "the first campaign part played under a virtual display: passed"
