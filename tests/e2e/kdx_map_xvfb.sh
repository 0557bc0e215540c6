#!/usr/bin/env bash
# kdx under a virtual display reaches the map: the set-up screen's Start (clicked by the test-only
# input script) opens the kit's benchmark world KITBENCH on the main screen; Pause holds the game still
# (its stations' cargo would move on between the shot and the capture) and Print Screen shoots it. The shot is not the start screen's and is the golden one (kitbench_map.sha256;
# KDX_E2E_UPDATE_GOLDEN=1 rewrites it after an intended change). The real window, captured after
# another window has covered it and gone, shows the same frame: the program repainted it on the
# expose. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v xwd >/dev/null || { echo "xwd not installed: skipped"; exit 77; }
command -v xlogo >/dev/null || { echo "xlogo not installed: skipped"; exit 77; }
source "$here/kit_under_xvfb.sh"
{ printf 'road to map\n11000 key 19\n12000 key 44\n'; captureLines; printf '0 close\n'; } | inputScript
WINDOW_EXPOSE=1 runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f kdx24_001.pcx ] || fail "no screen shot"
[ -n "${KDX_MAP_SHOT:-}" ] && cp kdx24_001.pcx "$KDX_MAP_SHOT"
start=$(head -1 "$here/start_screen.sha256" | cut -d' ' -f1)
[ "$(sha256sum kdx24_001.pcx | cut -d' ' -f1)" != "$start" ] || fail "the shot is still the start screen"
# The map fills the upper part of the picture: the 24-bit shot is far from all black there.
size=$(stat -c %s kdx24_001.pcx)
[ "$size" -gt 400000 ] || fail "a shot of $size bytes: the picture is nearly empty"
[ -f "$dir/window.xwd" ] || fail "no window captured"
"$CHECK" "$dir/window.xwd" kdx24_001.pcx || fail "after the expose the window differs from the shot"
checkShots "$here/kitbench_map.sha256" kdx24_001.pcx
echo "kdx reaches the map under a virtual display, shows it again after an expose: passed"
