#!/usr/bin/env bash
# kdx-terrain-demo in a window under a virtual display: the timer steps through every zoom once and
# the program ends by itself with exit code 0. Exit 77 (skipped) when no virtual display can start.
set -u
DEMO=$1
DATAKIT=$2
source "$(dirname "$0")/kit_under_xvfb.sh"
out=$(timeout 90 xvfb-run -a "$DEMO" 100 1)
code=$?
echo "$out"
[ "$code" -eq 0 ] || { echo "FAILED: exit code $code"; exit 1; }
[ "$(echo "$out" | tr '\n' ' ')" = "zoom 7 zoom 6 zoom 5 zoom 4 zoom 3 zoom 2 " ] || { echo "FAILED: zooms shown"; exit 1; }
echo "terrain demo under a virtual display: passed"
