#!/usr/bin/env bash
# The map editor's scenario windows as a new user meets them, under a virtual display: the set-up
# screen's map editor opens KITEVENT from its file chooser; the toolbar's scenario button opens the
# scenario settings, where the start year is changed, every page is shown and Cancel puts the year
# back; opened again, a player is added, on the cargo page a double-click on the first setting's lumber
# row chooses it, and OK keeps both; opened a third time, the year is as before, the player there and
# lumber the setting's cargo. The events page's New opens the event editor: a condition typed, the trigger
# page's second kind chosen, the two-answer message, an effect moved by its slider in each answer's set, OK lists the event;
# its message mode changed and cancelled, the list is as it was; a double-click on its row opens it, and
# each box of its condition page pressed shows its new state half a second later. Print Screen shoots each step; every shot must
# differ from the one before, and the pinned ones match. Exit 77 (skipped) when no virtual display
# can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# The page list's rows are 26 pixels apart from 157; the settings' OK and Cancel at (570, 570) and
# (730, 570); the scenario button at (984, 194). The cargo page fills eight lists of 46 rows, which
# takes the program many polls of the pinned clock: what follows that page waits 8000 ms for it.
page() { echo "500 click 280 $((157 + 26 * $1))"; }
backspaces() { for _ in $(seq "$1"); do echo "60 key 8"; done; }
# Shots: 1 the general page with the start year 1900; 2-14 the other pages; 15 a player added; 16 the
# general page opened again (1850); 17 the players page (two players); 18 the cargo page (lumber kept);
# 19 the new event; 20 its condition; 21 the trigger page, its second kind chosen; 22 the two-answer
# message; 23 and 24 each answer's effects; 25 the event listed; 26 the list after an edit cancelled;
# 27 that event opened by a double-click on its row; 28-39 each 0.5 s after a press on a box's square of
# its condition page: company scope on, its computer and human options, only the local company on and
# off, chairman scope on, its two options, territory scope on and off, the option, the network game.
{
    printf '6000 key 13\n6500 key 13\n7000 click 528 710\n7500 click 810 204\n8500 key 35\n'
    {
        echo "500 key 38"
        for _ in $(seq 24); do echo "300 key 38"; done
        echo "500 click 604 415"
        echo "5000 click 984 194"
        echo "1500 click 700 366"
        backspaces 6
        echo "100 text 1900"
        echo "400 key 13"
        echo "500 key 44"
        for r in $(seq 13); do page "$r"; echo "800 key 44"; done
        echo "500 click 730 570"
        echo "1000 click 984 194"
        page 2
        echo "800 click 480 364"
        echo "800 key 44"
        page 10
        echo "8000 click 520 280"
        echo "150 click 520 280"
        echo "500 click 570 570"
        echo "1000 click 984 194"
        echo "1500 key 44"
        page 2
        echo "800 key 44"
        page 10
        echo "8000 key 44"
        page 1
        echo "800 click 480 534"
        echo "1500 key 44"
        echo "500 click 630 200"
        backspaces 30
        echo "300 text GameYear "
        echo "500 key 190 shift"
        echo "100 key 187"
        echo "100 text  1850"
        echo "500 key 13"
        echo "500 key 44"
        page 2
        echo "500 click 690 180"
        echo "800 key 44"
        page 1
        echo "800 click 450 196"
        echo "500 click 630 280"
        echo "300 text Build the line"
        echo "1000 key 13"
        echo "300 click 630 390"
        echo "300 text Yes"
        echo "500 key 13"
        echo "300 click 630 480"
        echo "300 text No"
        echo "500 key 13"
        echo "500 key 44"
        page 3
        for _ in 1 2 3; do echo "300 click 686 504"; done
        echo "800 key 44"
        page 4
        for _ in 1 2 3; do echo "300 click 450 504"; done
        echo "800 key 44"
        echo "500 click 570 570"
        echo "1500 key 44"
        echo "500 click 640 258"
        echo "500 click 640 536"
        page 1
        echo "800 click 450 174"
        echo "500 click 730 570"
        echo "1500 key 44"
        echo "500 click 640 258"
        echo "150 click 640 258"
        echo "1500 key 44"
        for square in "449 289" "469 333" "469 355" "469 311" "469 311" "449 381" "469 425" "469 447" \
            "449 473" "449 473" "449 263" "709 523"; do
            echo "1000 click $square"
            echo "500 key 44"
        done
        echo "1000 click 730 570"
        echo "500 click 570 570"
        echo "1000 close"
    } | timed 8500
} | inputScript
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 39 "${KDX_EDITOR_WINDOWS_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/editor_windows.sha256" "${shots[@]}"
echo "the map editor's scenario settings and event editor under a virtual display: passed"
