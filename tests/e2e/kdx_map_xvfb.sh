#!/usr/bin/env bash
# kdx under a virtual display reaches the map: the set-up screen's Start (clicked by the test-only
# input script) opens the kit's map on the main screen stand-in; Print Screen then shoots it and the
# shot must differ from the start screen's. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
golden=$(cd "$(dirname "$0")" && pwd)/start_screen.sha256
source "$(dirname "$0")/kit_under_xvfb.sh"
printf '4000 click 770 710\n12000 key 44\n13000 close\n' >"$dir/input"
KDX_TEST_INPUT_SCRIPT="$dir/input" timeout 150 xvfb-run -a "$KDX" >"$dir/out" 2>&1
code=$?
fail() { echo "FAILED: $*"; cat "$dir/out"; exit 1; }
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f kdx24_001.pcx ] || fail "no screen shot"
[ -n "${KDX_MAP_SHOT:-}" ] && cp kdx24_001.pcx "$KDX_MAP_SHOT"
start=$(head -1 "$golden" | cut -d' ' -f1)
[ "$(sha256sum kdx24_001.pcx | cut -d' ' -f1)" != "$start" ] || fail "the shot is still the start screen"
# The map fills the upper part of the picture: the 24-bit shot is far from all black there.
size=$(stat -c %s kdx24_001.pcx)
[ "$size" -gt 400000 ] || fail "a shot of $size bytes: the picture is nearly empty"
echo "kdx reaches the map under a virtual display: passed"
