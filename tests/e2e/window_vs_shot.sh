#!/usr/bin/env bash
# What the real window shows, against the program's own shot of the same frame. Usage:
#   window_vs_shot.sh CHECKER DATAKIT PROGRAM KEYS CHECK_OPTIONS [PROGRAM ARGUMENTS...]
# The program runs in a folder written by the data kit under a virtual display (1280 x 1024, 24 bits
# or XVFB_DEPTH, no window manager), driven by the test-only input script: the virtual keys in KEYS
# (comma separated, "-" for none; 114 is F3, 115 F4) 700 ms apart from 1.5 s on, then, once the
# picture has settled (5 s after the last key: a colour switch's status text lasts 3 s), Print
# Screen. As soon as the shot is written the program's window is captured with xwd (with
# WINDOW_EXPOSE=1, after another window has covered it for a second: the capture then shows the
# program's repaint after the expose); the window is closed 4 s after the shot and the program must
# end with exit code 0. CHECKER (kdx-window-check) then compares the capture with the shot, with
# CHECK_OPTIONS ("-" for none). KEEP_DIR=<folder> keeps the run's folder (capture, shot, output).
# Exit 77 (skipped) when no virtual display can start or xwd is missing.
set -u
CHECKER=$(realpath "$1")
DATAKIT=$(realpath "$2")
PROGRAM=$(realpath "$3")
KEYS=$4
CHECK_OPTIONS=$5
shift 5
command -v xwd >/dev/null || { echo "xwd not installed: skipped"; exit 77; }
command -v xwininfo >/dev/null || { echo "xwininfo not installed: skipped"; exit 77; }
WINDOW_EXPOSE=${WINDOW_EXPOSE:-}
[ -z "$WINDOW_EXPOSE" ] || command -v xlogo >/dev/null || { echo "xlogo not installed: skipped"; exit 77; }
source "$(dirname "$0")/kit_under_xvfb.sh"

at=1500
: >"$dir/input"
if [ "$KEYS" != - ]; then
    for key in ${KEYS//,/ }; do
        echo "$at key $key" >>"$dir/input"
        at=$((at + 700))
    done
fi
shotAt=$((at + 5000))
printf '%d key 44\n%d close\n' "$shotAt" $((shotAt + 4000)) >>"$dir/input"

# Inside the virtual display: start the program, wait for its shot, capture its one mapped window
# (its class is the program's file name), then wait for its end.
cat >"$dir/inside.sh" <<'INSIDE'
name=$1
shift
"$@" >"$dir/out" 2>&1 &
pid=$!
waited=0
while [ ! -f kdx24_001.pcx ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
if [ -f kdx24_001.pcx ]; then
    sleep 0.2 # the shot's file is whole once its writer has returned
    for w in $(xwininfo -root -children | awk -v n="(\"$name\" " 'index($0, n) && $1 ~ /^0x/ { print $1 }'); do
        info=$(xwininfo -id "$w")
        echo "$info" | grep -q "Map State: IsViewable" || continue
        if [ -n "$WINDOW_EXPOSE" ]; then
            # Another window over all of it for a second: what shows then is the program's repaint.
            xlogo -geometry "$(echo "$info" | awk '/-geometry/ { print $2 }')" 2>/dev/null &
            cover=$!
            sleep 1
            kill "$cover"
            wait "$cover" 2>/dev/null
            sleep 0.5
        fi
        xwd -silent -id "$w" >"$dir/window.xwd"
        break
    done
fi
wait "$pid"
INSIDE
dir=$dir WINDOW_EXPOSE=$WINDOW_EXPOSE KDX_TEST_INPUT_SCRIPT="$dir/input" timeout 90 xvfb-run -a -s "-screen 0 1280x1024x${XVFB_DEPTH:-24}" \
    bash "$dir/inside.sh" "$(basename "$PROGRAM")" "$PROGRAM" "$@"
code=$?

fail() { echo "FAILED: $*"; cat "$dir/out"; exit 1; }
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f kdx24_001.pcx ] || fail "no screen shot"
[ -f "$dir/window.xwd" ] || fail "no window captured"
[ "$CHECK_OPTIONS" = - ] && CHECK_OPTIONS=
# shellcheck disable=SC2086
"$CHECKER" "$dir/window.xwd" kdx24_001.pcx $CHECK_OPTIONS || fail "the window differs from the shot"
echo "window against shot ($(basename "$PROGRAM") $*, keys $KEYS): passed"
