#!/usr/bin/env bash
# The first part of the first campaign played under a virtual display, by presses and keys as a new
# player plays it: the set-up screen's campaign button, the first campaign, a double click on its first
# part (its introduction shot showing its first subtitle line, then skipped with Return) open the
# part's map in January 1830 with the player's chairman seated and no company; the clock is paused
# while the line is built. The company tab's found-new-company row and the founding window's OK found
# the company; TURN + turns the view; the track tool lays a line from Brampton towards Caldwell in
# three drags, each from the end of the last; the station tool, its stations turned to lie along the
# line (orientation 1), puts a station where its ghost says it fits: at the Caldwell end, where the
# station lays the last cell of the line, and on a straight stretch near Brampton, where the line runs
# through it (the first over the pop-up of the first building of its kind); the train button buys an
# engine; back on the map the clock runs at its fastest, each box the years bring answered once it
# shows (Return for the record delivery's name, the new engine and the year-end book's chapters; the OK
# of Dunmore's offer; the newspaper's CLOSE), until the part's own event decides it: the line earns
# the $40,000 of revenue in 1831, a gold medal. Return closes the dialog; Yes to keep playing, Pause;
# Control+S saves the campaign game as WON; the file options' "Back to the campaign" opens the campaign
# screen, the medal on the first part's row the dialog's metal (mean colours of the two
# medals) and the second part shown, offered to start. The program is closed
# and started again: the set-up screen's single player and CAMPAIGN GAME list the save, which loads
# with the saved date and cash (the status bar as at the save), and the campaign screen shows the same
# medal and part again; the saved file's options block holds the best result (offset 4) and the row
# started last (offset 22). Print Screen shoots each step; every shot must differ from the one before,
# and all match tests/e2e/campaign_play.sha256.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
command -v convert >/dev/null || { echo "ImageMagick's convert not installed: skipped"; exit 77; }
steps=("the part's introduction" "the part's map" "the company founded" "the view turned" "the track laid"
    "the first station's pop-up" "the first station revealed" "back on the map" "the second station revealed"
    "back on the map" "the buy window" "the new train's screen" "back on the map with the train"
    "the part decided by its own event" "keep playing?" "the game paused after the win"
    "the campaign save's name" "the file options of a campaign game" "the campaign screen after the win")
{
    cat <<'SCRIPT'
6000 key 13
6500 key 13
10000 click 674 710
10300 click 770 127
10600 click 130 127
12500 click 617 226
12600 click 617 226
13500 keyup 44
13800 key 13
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
28000 down 400 400
28300 move 440 380
28600 move 480 360
29000 up 480 360
29500 down 480 360
29800 move 500 350
30100 move 515 342
30500 up 515 342
31000 down 515 342
31300 move 522 336
31600 move 530 330
32000 up 530 330
32500 key 44
33000 click 36 150
33300 click 446 634
33600 move 513 334
34000 move 515 333
34500 click 515 333
36000 key 44
36500 click 486 668
38000 key 44
38500 click 938 703
40500 key 44
41000 click 36 150
41300 click 446 634
41600 move 438 380
42000 move 440 379
42500 click 440 379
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
    # The boxes the years bring, each answered when it shows, as a player answers it: Return takes the
    # record delivery's train name, passes the new engine of June 1830 (those of earlier years came with
    # the map) and the year-end book's five chapters; OK for Dunmore's offer to link its town; the
    # newspaper's CLOSE.
    cat <<'SCRIPT'
68000 key 13
78000 key 13
108000 key 13
113000 key 13
118000 key 13
123000 key 13
128000 key 13
137000 click 486 558
139000 click 831 726
SCRIPT
    # The part decided (the dialog up from about 140000): Return for the dialog's OK, Yes to keep
    # playing, Pause; the campaign game saved as WON; back to the campaign.
    timed 150000 <<'SCRIPT'
0 key 44
1000 key 13
1500 key 44
500 click 402 467
1000 key 19
1000 key 44
500 key 83 ctrl
1500 click 300 560
SCRIPT
    for n in $(seq 1 20); do echo "$((157000 + 50 * n)) key 8"; done
    timed 158500 <<'SCRIPT'
0 text W
100 text O
100 text N
500 key 13
500 key 44
500 click 293 601
2000 click 36 427
1500 key 44
500 click 424 205
3000 key 44
1000 close
SCRIPT
} | inputScript
runUnderXvfb 900 "$KDX" /D2
[ "$code" -eq 0 ] || fail "exit code $code"
[ -z "${KDX_CAMPAIGN_PLAY_SHOTS:-}" ] || cp kdx24_*.pcx "$KDX_CAMPAIGN_PLAY_SHOTS"
steppedShots
first=()
for s in "${shots[@]}"; do
    mv "$s" "first_$s"
    first+=("first_$s")
done
[ -f games/WON.GM2 ] || fail "the campaign save left no games/WON.GM2"

# The options block follows the 35214-byte header: the best result of the first part (offset 4) is the
# gold medal's level 3, and the row started last (offset 22) is the first.
options=35214
[ "$(od -An -tu1 -j $((options + 4)) -N1 games/WON.GM2 | tr -d ' ')" = 3 ] || fail "the save's best result is not 3"
[ "$(od -An -td4 -j $((options + 22)) -N4 games/WON.GM2 | tr -d ' ')" = 0 ] || fail "the save's last row started is not 0"

# The medal's metal by its mean colour: gold is yellow (red and green well above blue), silver grey,
# bronze red above green.
metal() {
    convert "$1" -crop "$2" +repage -scale '1x1!' -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info: |
        awk '{ if ($1 - $3 < 40 && $2 - $3 < 40) print "silver"; else if ($2 > 0.75 * $1) print "gold"; else print "bronze" }'
}
dialogMedal=60x60+318+161
rowMedal=14x14+706+221
[ "$(metal "${first[13]}" $dialogMedal)" = gold ] || fail "the dialog's medal is $(metal "${first[13]}" $dialogMedal), not gold"
[ "$(metal "${first[18]}" $rowMedal)" = gold ] || fail "the campaign row's medal is $(metal "${first[18]}" $rowMedal), not gold"

# The program started again: single player, CAMPAIGN GAME, the save's row (WON, under the part's own
# save Campaign01), the chooser's OK; the tip of the day's OK; the file options' back to the campaign.
steps=("the campaign games listed" "the save chosen" "the loaded game" "the campaign screen again")
inputScript <<'SCRIPT'
6000 key 13
6500 key 13
7000 click 770 710
7500 click 935 488
9000 key 44
9500 click 673 163
10000 key 44
10500 click 603 415
13000 key 44
13500 click 400 582
14500 click 36 427
16000 click 424 205
19000 key 44
20000 close
SCRIPT
runUnderXvfb 600 "$KDX" /D2
[ "$code" -eq 0 ] || fail "exit code $code after the restart"
[ -z "${KDX_CAMPAIGN_PLAY_SHOTS:-}" ] || for s in kdx24_*.pcx; do cp "$s" "$KDX_CAMPAIGN_PLAY_SHOTS/second_$s"; done
steppedShots
second=()
for s in "${shots[@]}"; do
    mv "$s" "second_$s"
    second+=("second_$s")
done
changed() { "$CHECK" --diff "$1" "$2" "$3" || fail "cannot compare $1 with $2"; }
dateAndCash=766,712,250,20
[ "$(changed "${first[15]}" "${second[2]}" $dateAndCash)" -eq 0 ] || fail "the loaded game does not show the saved date and cash"
[ "$(changed "${first[18]}" "${second[3]}" 0,0,1024,768)" -eq 0 ] || fail "the campaign screen differs after the load"

shots=("${first[@]}" "${second[@]}")
checkEachShotNew "${shots[@]}"
checkShots "$here/campaign_play.sha256" "${shots[@]}"
echo "the first campaign part won, saved and loaded under a virtual display: passed"
