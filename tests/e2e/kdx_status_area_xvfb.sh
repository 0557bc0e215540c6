#!/usr/bin/env bash
# The status area's compass under a virtual display, driven by the test-only input script on a pinned
# clock: the set-up screen's single player, new game and start open the kit's map (the set-up screen's
# two hints closed with Enter first); the compass's one-quarter button turns the map and the compass,
# the toolbar's turn button turns them on again. Print Screen shoots each stage; kdx-window-check
# --diff tells which parts changed; the turned shots are golden (status_area.sha256). Exit 77
# (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the map; 2 after the compass's one-quarter button; 3 after the toolbar's turn button.
inputScript <<'SCRIPT'
road to map
13000 key 44
13500 click 874 751
14500 key 44
15000 click 45 467
16000 key 44
16500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shot() { printf 'kdx24_%03d.pcx' "$1"; }
for n in 1 2 3; do [ -f "$(shot "$n")" ] || fail "shot $n missing"; done
changed() { "$CHECK" --diff "$(shot "$1")" "$(shot "$2")" "$3" || fail "cannot compare shot $1 with shot $2"; }
compass=900,736,54,30
turnButtons=766,740,128,22
map=60,20,880,440
[ "$(changed 1 2 $compass)" -gt 10 ] || fail "the one-quarter button did not turn the compass"
[ "$(changed 1 2 $turnButtons)" -gt 10 ] || fail "the quarter-turn buttons did not follow the view"
[ "$(changed 1 2 $map)" -gt 1000 ] || fail "the one-quarter button did not turn the map"
[ "$(changed 2 3 $compass)" -gt 10 ] || fail "the toolbar's turn did not turn the compass"
checkShots "$here/status_area.sha256" "$(shot 2)" "$(shot 3)"
echo "the status area under a virtual display: passed"
