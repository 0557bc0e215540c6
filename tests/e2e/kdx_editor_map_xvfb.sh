#!/usr/bin/env bash
# A map made in the map editor and played to its end, as a new user does it under a virtual display:
# the set-up screen's map editor and new map, the size dialog taken as offered; the paint panel's water
# swatch pressed on its picture and a cell painted; the buildings panel's first row (a city) placed on
# open ground and named in its window; in the scenario settings the scenario's name typed (each capital
# typed as Shift and its letter), its description over three lines of its box and its start year,
# 1845, fifteen years after the editor's 1830; on the events page two new events: a timed message
# tested at MONTH START whose condition asks for February, and one whose condition asks for a company
# with 4 track cells (the editor then tests it for each company, and says so in a box) and whose effect
# is the gold win; a hill raised, undone by the toolbar's undo and brought back by its redo; the map
# saved under a file name of its own. Then the start screen, single player, new game, the map chooser's
# row of the scenario (its preview shown) and start: the set-up screen's top line names the scenario as
# typed; each box before the map is a first-of-its-kind box over January 1845 (none of the year-end
# reports, news or engine notices of the fifteen years the editor's date lies behind), closed with Enter;
# the message comes in February, over February's date; the game paused, the company tab's
# found-a-new-company row and the founding window's OK found the chairman's company, the track tool lays
# a line of more than 4 cells, and the clock runs on: the month's newspaper closed, the win dialog shows
# the gold medal, Yes keeps playing, Enter takes the offered name, and the high-score table's recorded
# row names the scenario by its title ("Hilltop Valley"), not the file ("hilltop"); Escape closes it.
# The saved file's header holds the typed name, description and start year. Print Screen shoots each
# step; every shot must differ from the one before, and the pinned ones match. Exit 77 (skipped) when
# no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
command -v convert >/dev/null || { echo "ImageMagick's convert not installed: skipped"; exit 77; }
# The editor's toolbar: heights (36, 60), paint (36, 105), buildings (36, 427), undo and redo (984, 151),
# scenario (984, 196), file (984, 383). The paint panel's water swatch (picture 2415) has its centre at
# (580, 574); the buildings panel's first row at (395, 560). The city window's name at (630, 196) and
# OK at (586, 572); the scenario settings' name at (630, 122), its description at (630, 240), its start
# year at (678, 365), the events page's row at (277, 176), New at (507, 536) and OK at (614, 572). The
# event editor's pages at (280, 176 + 26 a row), its condition at (630, 200), the timed message's
# choice at (447, 151) and its text at (630, 300), MONTH START at (531, 215), the gold win's right arrow
# at (686, 336), OK at (588, 572); the box about companies has its OK at (486, 467). The file window's
# save at (384, 148) and start screen at (384, 314), the leave box's yes at (400, 466); the save
# chooser's field at (300, 560) and OK at (293, 601). On the set-up screen the map chooser's button at
# (90, 145), its first row (the new map's, by its name) at (154, 144) and OK at (422, 315), start at
# (930, 630). In the game the company tab's found row at (590, 554), the founding window's OK at
# (401, 690), the track tool at (35, 103), the newspaper's CLOSE at (831, 726), the win dialog's OK at
# (512, 523) and the keep-playing box's Yes at (402, 467). The clock is pinned, so each box comes at
# the same poll in every run.
steps=("the water swatch chosen and a cell painted" "the new city's window, named"
    "the scenario's name, description and start year typed" "the message event tested at MONTH START"
    "the win event's condition typed" "the win event tested for each company"
    "the win event's gold win" "the events page listing both" "the hill raised" "undone" "redone"
    "the save chooser with the file name typed" "the set-up screen's map chooser on the new map"
    "the set-up screen on it" "the first box before the map" "the second box" "the third box"
    "the map after the boxes" "the February message" "the game paused" "the founding window"
    "the company founded" "the track laid" "the month's newspaper" "the win dialog"
    "keep playing?" "the name for the high scores" "the high-score table" "back on the map")
# The scenario's description: three lines of its box.
description="A quiet valley of farms and mills where the railway climbs from the river towns to the mines above the pass and every mile of track is won from the rock"
backspaces() { for _ in $(seq "$1"); do echo "60 key 8"; done; }
{
    printf '6000 key 13\n6500 key 13\n7000 click 528 710\n7500 click 810 158\n'
    {
        echo "1000 key 13"
        echo "4000 click 36 105"
        echo "1000 click 580 574"
        echo "500 click 200 150"
        echo "1000 move 700 40"
        echo "500 key 44"
        echo "500 click 36 427"
        echo "1000 click 395 560"
        echo "800 click 500 300"
        echo "2000 click 630 196"
        backspaces 30
        echo "300 text Brookfield"
        echo "500 key 13"
        echo "500 key 44"
        echo "500 click 586 572"
        echo "1500 click 984 196"
        echo "2000 click 630 122"
        echo "300 text Hilltop Valley"
        echo "500 key 13"
        echo "1000 click 630 240"
        echo "300 text $description"
        echo "500 key 13"
        echo "500 click 678 365"
        backspaces 6
        echo "300 text 1845"
        echo "500 key 13"
        echo "500 key 44"
        echo "500 click 277 176"
        echo "800 click 507 536"
        echo "1500 click 630 200"
        backspaces 30
        echo "300 text GameMonth"
        echo "300 key 190 shift"
        echo "100 key 187"
        echo "100 text 2"
        echo "500 key 13"
        echo "500 click 280 176"
        echo "800 click 447 151"
        echo "500 click 630 300"
        echo "300 text The valley fair opens in Brookfield"
        echo "500 key 13"
        echo "500 click 280 202"
        echo "800 click 531 215"
        echo "500 key 44"
        echo "500 click 588 572"
        echo "1500 click 507 536"
        echo "1500 click 630 200"
        backspaces 30
        echo "300 text CompanyTrackCells"
        echo "300 key 190 shift"
        echo "100 key 187"
        echo "100 text 4"
        echo "500 key 13"
        echo "1000 key 44"
        echo "500 click 486 467"
        echo "800 key 44"
        echo "500 click 280 202"
        echo "800 click 531 215"
        echo "500 click 280 228"
        echo "800 click 686 336"
        echo "800 key 44"
        echo "500 click 588 572"
        echo "1500 key 44"
        echo "500 click 588 572"
        echo "1500 click 36 60"
        echo "1000 down 300 200"
        echo "200 move 300 180"
        echo "200 move 300 150"
        echo "200 up 300 150"
        echo "1000 key 44"
        echo "500 click 984 151"
        echo "2000 key 44"
        echo "500 click 984 151"
        echo "2000 key 44"
        echo "500 click 984 383"
        echo "1500 click 384 148"
        echo "1500 click 300 560"
        backspaces 30
        echo "300 text hilltop"
        echo "500 key 13"
        echo "500 key 44"
        echo "500 click 293 601"
        echo "2000 click 984 383"
        echo "1500 click 384 314"
        echo "1500 click 400 466"
        echo "3000 click 770 710"
        echo "1000 click 620 488"
        echo "1500 click 90 145"
        echo "1500 click 154 144"
        echo "1000 key 44"
        echo "500 click 94 417"
        echo "2000 key 44"
        echo "500 click 930 630"
        echo "6000 key 44"
        for _ in 1 2 3; do echo "1500 key 13"; echo "1500 key 44"; done
        echo "12000 key 44"
        echo "1000 key 13"
        echo "500 key 19"
        echo "500 key 44"
        echo "500 click 590 554"
        echo "100 click 590 554"
        echo "2000 key 44"
        echo "500 click 401 690"
        echo "2000 key 44"
        echo "500 click 35 103"
        echo "1000 down 250 440"
        echo "300 move 300 415"
        echo "300 move 350 390"
        echo "300 move 400 365"
        echo "300 move 450 340"
        echo "300 up 450 340"
        echo "1000 key 44"
        echo "500 key 19"
        echo "15000 key 44"
        echo "500 click 831 726"
        echo "1500 key 44"
        echo "500 click 512 523"
        echo "1500 key 44"
        echo "500 click 402 467"
        echo "1500 key 44"
        echo "500 key 13"
        echo "1500 key 44"
        echo "500 key 27"
        echo "1500 key 44"
        echo "1000 close"
    } | timed 7500
} | inputScript
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
steppedShots "${KDX_EDITOR_MAP_SHOTS:-}"
[ -f maps/hilltop.MP2 ] || fail "the map was not saved as maps/hilltop.MP2"
# A world file's header holds the scenario's name in its 31 bytes from offset 4.
name=$(dd if=maps/hilltop.MP2 bs=1 skip=4 count=31 2>/dev/null | tr -d '\0')
[ "$name" = "Hilltop Valley" ] || fail "the saved map's scenario name is \"$name\", not the typed one"
# Its description in the 301 bytes from offset 602, whole.
typed=$(dd if=maps/hilltop.MP2 bs=1 skip=602 count=301 2>/dev/null | tr -d '\0')
[ "$typed" = "$description" ] || fail "the saved map's description is \"$typed\", not the typed one"
# Its start year, the u32 at offset 34185.
year=$(od -An -tu4 -j34185 -N4 maps/hilltop.MP2 | tr -d ' ')
[ "$year" = 1845 ] || fail "the saved map starts in $year, not the typed 1845"
# region SHOT WxH+X+Y: the rectangle's pixels as a hash.
region() { convert "$1" -crop "$2" +repage rgb:- | sha256sum | cut -d' ' -f1; }
# The status bar's date ("Jan 1845"), and the first line of a first-of-its-kind box ("The first of its
# kind has been built near"), which stands above the box's town name.
date=110x16+766+714
firstOfItsKind=210x14+342+126
editorDate=$(region "${shots[0]}" $date)
mapDate=$(region "${shots[17]}" $date)
[ "$mapDate" != "$editorDate" ] || fail "the game starts on the editor's date, not in 1845"
for n in 14 15 16; do
    [ "$(region "${shots[$n]}" $firstOfItsKind)" = "$(region "${shots[14]}" $firstOfItsKind)" ] ||
        fail "box $((n - 13)) before the map ($(basename "${shots[$n]}")) is not a first-of-its-kind box"
    [ "$(region "${shots[$n]}" $date)" = "$mapDate" ] || fail "box $((n - 13)) before the map stands over another date"
done
# No box is left over the map after the three: the box's place differs from the boxes'.
[ "$(region "${shots[17]}" $firstOfItsKind)" != "$(region "${shots[16]}" $firstOfItsKind)" ] ||
    fail "a box is still over the map after the three"
# The message stands over February's date, the one the paused game shows after it, not January's.
[ "$(region "${shots[18]}" $date)" != "$mapDate" ] || fail "the message came in January"
[ "$(region "${shots[18]}" $date)" = "$(region "${shots[19]}" $date)" ] ||
    fail "the message's month is not the month the game goes on in"
# The medal's metal by its mean colour: gold is yellow (red and green well above blue).
medal=$(convert "${shots[24]}" -crop 60x60+318+161 +repage -scale '1x1!' \
    -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
echo "$medal" | awk '{ exit !($1 - $3 >= 40 && $2 - $3 >= 40 && $2 > 0.75 * $1) }' ||
    fail "the win dialog's medal is not gold (mean colour $medal)"
# The high-score table's recorded row, the first of the scenarios' and framed, names the scenario by
# its title: the ink of its scenario cell (light letters on the wood) spans "Hilltop Valley", about
# twice the width of the file name "hilltop".
frame=$(convert "${shots[27]}" -crop 1x1+500+477 +repage -format '%[fx:int(255*r)] %[fx:int(255*g)]' info:)
echo "$frame" | awk '{ exit !($2 > 200 && $1 < 160) }' ||
    fail "the first scenario row of the high scores is not framed as the recorded one ($frame)"
ink=$(convert "${shots[27]}" -crop 360x16+305+478 +repage -fx 'r > 0.75 && g > 0.75 ? 1 : 0' -trim +repage \
    -format '%w' info:)
[ "$ink" -ge 85 ] || fail "the high-score row's scenario is $ink pixels wide, not the scenario's title"
checkEachShotNew "${shots[@]}"
checkShots "$here/editor_map.sha256" "${shots[@]}"
echo "a map made in the map editor, played and won under a virtual display: passed"
