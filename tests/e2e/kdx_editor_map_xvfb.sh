#!/usr/bin/env bash
# A map made in the map editor and played, as a new user does it under a virtual display: the set-up
# screen's map editor and new map, the size dialog taken as offered; the paint panel's water swatch
# pressed on its picture and a cell painted; the buildings panel's first row (a city) placed on open
# ground and named in its window; the scenario's name typed in the scenario settings (each capital
# typed as Shift and its letter) and its description, over three lines of its box; a hill raised,
# undone by the toolbar's undo and brought back by its redo; the map saved under a file name of its
# own. Then the start screen, single player, new game, the map chooser's row of the scenario (its
# preview shown) and start: the set-up screen's top line names the scenario as typed, and the game
# shows the city's label. The saved file's header holds the typed name and description. Print Screen
# shoots each step; every shot must differ from the one before, and the pinned ones match. Exit 77
# (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# The editor's toolbar: heights (36, 60), paint (36, 105), buildings (36, 427), undo and redo (984, 151),
# scenario (984, 196), file (984, 383). The paint panel's water swatch (picture 2415) has its centre at
# (580, 574); the buildings panel's first row at (395, 560). The city window's name at (630, 196) and
# OK at (586, 572); the scenario settings' name at (630, 122), its description at (630, 240) and OK at
# (614, 572). The file window's save at (384, 148) and start screen at (384, 314), the leave box's yes
# at (400, 466); the save chooser's field at (300, 560) and OK at (293, 601). On the set-up screen the
# map chooser's button at (90, 145), its first row (the new map's, by its name) at (154, 144) and OK at
# (422, 315), start at (930, 630). Enter closes each box the first days bring, whatever its height (the
# city's first industry, and so its box, follows the clock of the making), pressed six times (where no
# box is, the key is taken by nothing).
# Shots: 1 the water swatch chosen and a cell painted; 2 the new city's window, named; 3 the scenario's
# name and description typed; 4 the hill raised; 5 undone; 6 redone; 7 the save chooser with the file
# name typed; 8 the set-up screen's map chooser with the new map's row chosen and its preview; 9 the
# set-up screen on it, its top line the scenario's name; 10 the game on the new map, with the news of
# the city's first industry; 11 the news closed (each box of the first days), the city's label on the
# map.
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
        echo "500 key 44"
        echo "500 click 614 572"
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
        for _ in 1 2 3 4 5 6; do echo "1500 key 13"; done
        echo "2000 key 44"
        echo "1000 close"
    } | timed 7500
} | inputScript
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 11 "${KDX_EDITOR_MAP_SHOTS:-}"
[ -f maps/hilltop.MP2 ] || fail "the map was not saved as maps/hilltop.MP2"
# A world file's header holds the scenario's name in its 31 bytes from offset 4.
name=$(dd if=maps/hilltop.MP2 bs=1 skip=4 count=31 2>/dev/null | tr -d '\0')
[ "$name" = "Hilltop Valley" ] || fail "the saved map's scenario name is \"$name\", not the typed one"
# Its description in the 301 bytes from offset 602, whole.
typed=$(dd if=maps/hilltop.MP2 bs=1 skip=602 count=301 2>/dev/null | tr -d '\0')
[ "$typed" = "$description" ] || fail "the saved map's description is \"$typed\", not the typed one"
checkEachShotNew "${shots[@]}"
checkShots "$here/editor_map.sha256" "${shots[@]}"
echo "a map made in the map editor and played under a virtual display: passed"
