#!/usr/bin/env bash
# The gallery program in a folder written by the data kit, under a virtual display, driven by the
# test-only input script: the plain button's and the zone's hot keys, then the window's close.
# Exit 77 (skipped) when no virtual display can start.
set -u
GALLERY=$1
DATAKIT=$2
source "$(dirname "$0")/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
500 key 80
800 key 90
1200 close
SCRIPT
runUnderXvfb 600 "$GALLERY" 20
[ "$code" -eq 0 ] || fail "exit code $code"
for line in "EVENT 202 CONTROL 3 " "EVENT 203 CONTROL 3 " "EVENT 202 CONTROL 11 "; do
    grep -q -F -- "$line" "$dir/out" || fail "missing: $line"
done
echo "gallery under a virtual display: passed"
