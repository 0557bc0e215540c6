#!/usr/bin/env bash
# The map editor's new map from a picture, and its undo, as a new user meets them under a virtual
# display: the set-up screen's map editor and new map open the size dialog; its second button asks for
# the picture (the kit's EXAMPLE.PCX, offered as it stands) and the height scale (100 as offered); the
# editor opens on a map whose hills are the picture's. The heights tool raises the ground by a drag
# upward, the toolbar's undo takes it back and the same button, now redo, brings it again. Print Screen
# shoots each step; every shot must differ from the one before, and the pinned ones match. Exit 77
# (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the size dialog; 2 the picture's name; 3 the height scale; 4 the map from the picture;
# 5 the heights tool chosen; 6 the ground raised; 7 undone; 8 redone.
{
    echo "6000 key 13"
    echo "6500 key 13"
    echo "7000 click 528 710"
    echo "7500 click 810 158"
    echo "8500 key 44"
    echo "9000 click 571 513"
    echo "9500 key 44"
    echo "10000 key 13"
    echo "10500 key 44"
    echo "11000 key 13"
    echo "14000 key 44"
    echo "14500 click 36 58"
    echo "15000 key 44"
    echo "15500 down 400 250"
    echo "15700 move 400 230"
    echo "15900 move 400 200"
    echo "16100 up 400 200"
    echo "16500 key 44"
    echo "17000 click 984 149"
    echo "19000 key 44"
    echo "19500 click 984 149"
    echo "21500 key 44"
    echo "22000 close"
} | inputScript
runUnderXvfb 600 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 8 "${KDX_EDITOR_UNDO_SHOTS:-}"
[ -f games/Undo.GM2 ] && [ -f games/Redo.GM2 ] || fail "the undo snapshots were not written"
checkEachShotNew "${shots[@]}"
checkShots "$here/editor_undo.sha256" "${shots[@]}"
echo "the editor's new map from a picture and its undo under a virtual display: passed"
