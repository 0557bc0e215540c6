#!/usr/bin/env bash
# The gallery program in a folder written by the data kit, under a virtual display, driven by the
# test-only input script: the plain button's and the zone's hot keys, then the window's close.
# Exit 77 (skipped) when no virtual display can start.
set -u
GALLERY=$1
DATAKIT=$2
source "$(dirname "$0")/kit_under_xvfb.sh"
printf '500 key 80\n800 key 90\n1200 close\n' >"$dir/input"
KDX_TEST_INPUT_SCRIPT="$dir/input" timeout 60 xvfb-run -a "$GALLERY" 20 >"$dir/out" 2>&1
code=$?
fail() { echo "FAILED: $*"; cat "$dir/out"; exit 1; }
[ "$code" -eq 0 ] || fail "exit code $code"
for line in "EVENT 202 CONTROL 3 " "EVENT 203 CONTROL 3 " "EVENT 202 CONTROL 11 "; do
    grep -q -F -- "$line" "$dir/out" || fail "missing: $line"
done
echo "gallery under a virtual display: passed"
