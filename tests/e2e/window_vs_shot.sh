#!/usr/bin/env bash
# What the real window shows, against the program's own shot of the same frame. Usage:
#   window_vs_shot.sh CHECKER DATAKIT PROGRAM KEYS CHECK_OPTIONS [PROGRAM ARGUMENTS...]
# The program runs in a folder written by the data kit under a virtual display (1280 x 1024, 24 bits
# or XVFB_DEPTH, no window manager) on the runner of kit_under_xvfb.sh, driven by the test-only input
# script: the virtual keys in KEYS (comma separated, "-" for none; 114 is F3, 115 F4) 700 ms apart
# from 1.5 s on, then, once the picture has settled (5 s after the last key: a colour switch's status
# text lasts 3 s), Print Screen. The runner then captures the program's window (with WINDOW_EXPOSE=1,
# after another window has covered it: the capture then shows the program's repaint after the
# expose), the window is closed and the program must end with exit code 0. CHECKER
# (kdx-window-check) then compares the capture with the shot, with CHECK_OPTIONS ("-" for none).
# KEEP_DIR=<folder> keeps the run's folder (capture, shot, output). Exit 77 (skipped) when no virtual
# display can start or xwd is missing.
set -u
CHECKER=$(realpath "$1")
DATAKIT=$(realpath "$2")
PROGRAM=$(realpath "$3")
KEYS=$4
CHECK_OPTIONS=$5
shift 5
command -v xwd >/dev/null || { echo "xwd not installed: skipped"; exit 77; }
command -v xwininfo >/dev/null || { echo "xwininfo not installed: skipped"; exit 77; }
[ -z "${WINDOW_EXPOSE:-}" ] || command -v xlogo >/dev/null || { echo "xlogo not installed: skipped"; exit 77; }
source "$(dirname "$0")/kit_under_xvfb.sh"

at=1500
{
    if [ "$KEYS" != - ]; then
        for key in ${KEYS//,/ }; do
            echo "$at key $key"
            at=$((at + 700))
        done
    fi
    echo "$((at + 5000)) key 44"
    captureLines
    echo "0 close"
} | inputScript

XVFB_SCREEN=1280x1024x${XVFB_DEPTH:-24} runUnderXvfb 900 "$PROGRAM" "$@"
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f kdx24_001.pcx ] || fail "no screen shot"
[ -f "$dir/window.xwd" ] || fail "no window captured"
[ "$CHECK_OPTIONS" = - ] && CHECK_OPTIONS=
# shellcheck disable=SC2086
"$CHECKER" "$dir/window.xwd" kdx24_001.pcx $CHECK_OPTIONS || fail "the window differs from the shot"
echo "window against shot ($(basename "$PROGRAM") $*, keys $KEYS): passed"
