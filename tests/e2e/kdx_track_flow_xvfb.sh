#!/usr/bin/env bash
# The map screen's flow under a virtual display, driven by the test-only input script: Start opens the
# kit's map; a zoom by the toolbar moves the overview mini-map's frame of the view; the track tool's
# button, then a drag over the map shows the preview's price on the help line; the release lays the
# track where the rules allow it (here they do not: it starts away from the company's own track). Print Screen shoots each stage and kdx-window-check --diff
# tells which parts of the screen changed between the shots. Exit 77 (skipped) when no virtual
# display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
source "$(dirname "$0")/kit_under_xvfb.sh"
# Shots: 001 the map as opened; 002 zoomed in; 003 mid-drag; 004 after the release. The world's load
# polls the window as it goes, so the pinned clock runs on through it: the first shot waits past it.
inputScript <<'SCRIPT'
road to map
13000 key 44
13500 click 225 467
15000 key 44
15500 click 36 105
16000 down 430 300
16300 move 460 300
16600 move 500 300
16900 move 540 300
17800 key 44
18300 up 540 300
19500 key 44
20500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
for n in 1 2 3 4; do [ -f kdx24_00$n.pcx ] || fail "shot $n missing"; done
changed() { "$CHECK" --diff "$1" "$2" "$3" || fail "cannot compare $1 with $2"; }
miniMap=8,516,244,244
helpLine=270,484,680,16
[ "$(changed kdx24_001.pcx kdx24_002.pcx $miniMap)" -gt 0 ] || fail "the mini-map's frame did not follow the zoom"
[ "$(changed kdx24_002.pcx kdx24_003.pcx $helpLine)" -gt 20 ] || fail "no price on the help line while dragging"
# The set-up screen seats the player as the chairman of the map's company, so track laid away from its
# own track is refused: nothing reaches the mini-map.
[ "$(changed kdx24_003.pcx kdx24_004.pcx $miniMap)" -eq 0 ] || fail "track away from the company's own was laid"
echo "kdx track flow under a virtual display: passed"
