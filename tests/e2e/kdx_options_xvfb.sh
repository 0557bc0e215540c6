#!/usr/bin/env bash
# The options window as a new player meets it, under a virtual display: on the kit's first map the main
# screen's options button (214) opens it on its display tab; the detail and game tabs are turned to; a
# click on the third detail slider's left arrow moves it one level down, which writes the options file
# at once. Closed and opened again, the window shows the level kept. The file taken while the window
# opened must differ from the one on disk after the click, and its preset must read custom (0). Print
# Screen shoots each step; every shot must differ from the one before, and the pinned ones match. Exit
# 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# The options file as it stands once the window is open, taken while the program waits.
(
    until [ -f "$dir/opened" ]; do sleep 0.05; done
    cp kdx_tsc.CFG "$dir/before.CFG" 2>/dev/null
    touch "$dir/taken"
) &
taker=$!
# Shots: 1 the display tab; 2 the detail tab; 3 the game tab; 4 the detail tab again, its third slider
# one level down ("High" for "Highest"); 5 the main screen, the window closed; 6 the window opened again,
# on its detail tab, the slider where it was left.
{
    echo "road to map"
    echo "12000 click 36 382"
    echo "13000 key 44"
    echo "13500 mark $dir/opened"
    echo "wait file $dir/taken"
    echo "14000 click 242 148"
    echo "15000 key 44"
    echo "15500 click 242 170"
    echo "16500 key 44"
    echo "17000 click 242 148"
    echo "17500 click 637 186"
    echo "18500 key 44"
    echo "19000 click 789 612"
    echo "20000 key 44"
    echo "20500 click 36 382"
    echo "21500 click 242 148"
    echo "22500 key 44"
    echo "23000 close"
} | inputScript
runUnderXvfb 600 "$KDX"
kill "$taker" 2>/dev/null
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 6 "${KDX_OPTIONS_SHOTS:-}"
checkEachShotNew "${shots[@]}"
[ -f "$dir/before.CFG" ] || fail "no options file while the window was open"
cmp -s "$dir/before.CFG" kdx_tsc.CFG && fail "the slider left kdx_tsc.CFG as it was"
# The record follows the file's 4-byte magic; its second word is the preset, custom after a slider.
preset=$(od -An -tu4 -j8 -N4 kdx_tsc.CFG | tr -d ' ')
[ "$preset" = 0 ] || fail "the preset on disk is $preset, not custom"
checkShots "$here/options.sha256" "${shots[@]}"
echo "the options window under a virtual display: passed"
