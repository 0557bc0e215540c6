#!/usr/bin/env bash
# The developer menu as a developer meets it, under a virtual display: Start opens the kit's map; F10
# opens the menu overlay and "Draw dirty rectangles" outlines what the screen presents; a 2 x 4
# multi-screen shot writes one picture of twice the map section's width and four times its height;
# "Map editor mode" puts the editor's frame on; back out of it, a double click on the side list's
# first station (on the stations' tab: a game opens on the companies') opens the station screen, where
# "Add all buildings" draws every building. A second run
# imports the kit's prepared scenario texts into KITTEXT in the editor and exports them. Print Screen
# shoots each step; every shot must differ from the one before, and the pinned ones match. Exit 77
# (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# The overlay's rows, 14 pixels apart in columns of 32, 84 pixels wide: "Draw dirty rectangles" is row
# 3, "Multi-Screen 2 wide by 4  high" row 139, "Map editor mode" row 152, "Add all buildings" row 98.
# Files: 1 the outlines; 2 the multi-screen shot; 3 the editor's frame; 4 the station with every building.
inputScript <<'SCRIPT'
road to map
12000 key 121
12500 click 26 57
14000 key 44
14500 key 121
15000 click 26 57
16000 key 121
16500 click 362 169
19000 key 121
19500 click 362 351
21500 key 44
22000 key 121
22500 click 362 351
23500 click 549 527
24000 click 600 560
24100 click 600 560
26000 key 121
26500 click 278 43
28500 key 44
29500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 4 "${KDX_DEVELOPER_SHOTS:-}"
# The multi-screen shot: one 24-bit picture of 2 x 4 map sections.
dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(128); x0,y0,x1,y1=struct.unpack_from("<4H",d,4); print(x1-x0+1, y1-y0+1, d[65])' kdx24_002.pcx)
[ "$dims" = "${MULTI_SHOT_DIMS:-2048 2032 3}" ] || fail "the multi-screen shot is $dims"
single=(kdx24_001.pcx kdx24_003.pcx kdx24_004.pcx)
checkEachShotNew "${single[@]}"
checkShots "$here/developer.sha256" "${single[@]}"
# Second run, the scenario texts: the set-up screen's map editor opens KITTEXT from its file chooser
# (End, then up to it) and shoots the map (Ashford); the menu's "Import Scenario Text" (row 146) reads
# the kit's prepared KITTEXT.lng, which renames that city, its box closed, a shot shows Eschenfurt;
# "Export Scenario Text" (row 145) writes the file anew, which must be the pinned developer_kittext.lng
# byte for byte; the export's box is shot too, since the file it writes equals the one imported. Its
# shots number from 1 again: they are kept as kittext_001 to kittext_003.
{
    echo "clock 10"
    printf '6000 key 13\n6500 key 13\n7000 click 528 710\n7500 click 810 204\n8500 key 35\n'
    t=9000
    for _ in $(seq 20); do t=$((t + 300)); echo "$t key 38"; done
    echo "$((t + 500)) click 604 415"
    echo "$((t + 3000)) key 44"
    echo "$((t + 3500)) key 121"
    echo "$((t + 4000)) click 362 267"
    echo "$((t + 5000)) key 13"
    echo "$((t + 6000)) key 44"
    echo "$((t + 6500)) key 121"
    echo "$((t + 7000)) click 362 253"
    echo "$((t + 7500)) key 44"
    echo "$((t + 8000)) key 13"
    echo "$((t + 9000)) close"
} >"$dir/input"
rm -f kdx24_*.pcx
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "second run: exit code $code"
numberedShots 3 "${KDX_DEVELOPER_SHOTS:-}"
kittext=()
for n in 1 2 3; do
    mv "kdx24_00$n.pcx" "kittext_00$n.pcx"
    kittext+=("kittext_00$n.pcx")
done
checkEachShotNew "${kittext[@]}"
if [ "${KDX_E2E_UPDATE_GOLDEN:-0}" = 1 ]; then cp KITTEXT.lng "$here/developer_kittext.lng"; fi
cmp KITTEXT.lng "$here/developer_kittext.lng" || fail "the exported KITTEXT.lng differs from developer_kittext.lng"
checkShots "$here/developer_kittext.sha256" "${kittext[@]}"
echo "the developer menu's outlines, multi-screen shot, editor mode, station aid and scenario texts under a virtual display: passed"
