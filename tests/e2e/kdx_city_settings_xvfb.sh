#!/usr/bin/env bash
# The map editor's city and territory settings as a new user meets them, under a virtual display: the
# set-up screen's map editor opens KITTERR, a map of several towns and territories, from its file
# chooser. The select tool on a town opens its window, whose industries page copies the weights of
# another town and then moves one weight by its slider; OK, and opened again the page shows the moved
# weight. The buildings panel's new city on open ground, then Cancel, leaves none. The territory
# panel, scrolled down to a part of a group, opens the part's settings box on a quick second press of its row:
# a parent that is no group is typed and refused, the parent kept; a percentage typed, OK, and opened
# again the box shows both. Print Screen shoots each step; every shot must differ from the one before,
# and the pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# The town's name at (270, 113); the window's page list rows at (277, 150) and (277, 176); the
# industries page's copy button at (748, 505), its second weight's right arrow at (697, 215); OK and
# Cancel at (588, 572) and (748, 572). The buildings and territory panels' toolbar buttons at (35, 425)
# and (35, 238), their rows 18 pixels apart from (395, 560), the territory list's down arrow at
# (496, 672); the box's percentage at (648, 201), a part's parent at (648, 281) and its OK at (402, 691).
# Shots: 1 the map; 2 the town's window; 3 its industries; 4 the towns to copy from; 5 the weights
# copied; 6 a weight moved; 7 the industries opened again; 8 a new city's window; 9 cancelled, the
# map as before; 10 the part's row chosen; 11 its box; 12 the wrong parent refused; 13 the parent kept;
# 14 the percentage typed; 15 the box opened again.
{
    printf '6000 key 13\n6500 key 13\n7000 click 528 710\n7500 click 810 204\n8500 key 35\n'
    {
        echo "500 key 38"
        for _ in $(seq 20); do echo "300 key 38"; done
        echo "500 click 604 415"
        echo "3000 key 44"
        echo "500 click 270 113"
        echo "2000 key 44"
        echo "500 click 277 176"
        echo "1000 key 44"
        echo "500 click 748 505"
        echo "1500 key 44"
        echo "500 click 500 243"
        echo "300 click 402 559"
        echo "1000 key 44"
        for _ in 1 2 3; do echo "300 click 697 215"; done
        echo "800 key 44"
        echo "500 click 588 572"
        echo "1500 click 270 113"
        echo "2000 click 277 176"
        echo "1000 key 44"
        echo "500 click 748 572"
        echo "1000 click 35 425"
        echo "1000 click 395 560"
        echo "800 click 330 300"
        echo "2000 key 44"
        echo "500 click 748 572"
        echo "1500 key 44"
        echo "500 click 35 238"
        for _ in 1 2 3 4 5; do echo "300 click 496 672"; done
        echo "1000 click 395 686"
        echo "2500 key 44"
        echo "300 click 395 686"
        echo "300 click 395 686"
        echo "1500 key 44"
        echo "500 click 648 281"
        for _ in 1 2 3 4; do echo "60 key 8"; done
        echo "100 text 14"
        echo "400 key 13"
        echo "1000 key 44"
        echo "500 key 13"
        echo "800 key 44"
        echo "500 click 648 201"
        for _ in 1 2 3 4; do echo "60 key 8"; done
        echo "100 text 37"
        echo "400 key 13"
        echo "800 key 44"
        echo "500 click 402 691"
        echo "1500 click 395 686"
        echo "300 click 395 686"
        echo "1500 key 44"
        echo "1000 close"
    } | timed 8500
} | inputScript
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 15 "${KDX_CITY_SETTINGS_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/city_settings.sha256" "${shots[@]}"
echo "the map editor's city and territory settings under a virtual display: passed"
