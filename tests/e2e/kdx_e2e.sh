#!/usr/bin/env bash
# End to end: kdx in a folder written by the data kit, under a virtual display, driven by a
# test-only input script (KDX_TEST_INPUT_SCRIPT): the set-up screen's two hints closed, the two
# screen-shot keys on its first state, the colour-kind and window keys there and back; then the road of
# a new player: single player, new game (state 3, shot; the first kit map is chosen), the options with
# another first option and their OK, the start, and the main map (shot); then the window's close. Checks the exit code, the log
# lines in their order, the screen shots of states 1 and 3 against the hashes in start_screen.sha256
# (shots taken before any display switch; KDX_E2E_UPDATE_GOLDEN=1 rewrites the hashes after an intended
# change) and, with kdx-window-check, that the map took the screen, on the runner of kit_under_xvfb.sh.
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
CHECK=$3
golden=$(cd "$(dirname "$0")" && pwd)/start_screen.sha256
source "$(dirname "$0")/kit_under_xvfb.sh"
# Shots: 24-bit 1 state 1, 3 state 3, 4 the map; 8-bit 2 state 1.
inputScript <<'SCRIPT'
6000 key 13
6500 key 13
7000 key 13
7500 key 44
7700 key 123
8200 click 770 710
8700 click 620 488
9200 key 44
9600 key 114
10100 key 115
10600 key 115
11100 key 114
12600 click 615 630
13100 click 655 125
13600 click 605 425
14100 click 930 630
17000 key 44
17500 close
SCRIPT
runUnderXvfb 600 "$KDX" /D2
fail() { echo "FAILED: $*"; echo "--- kdx.LOG"; cat kdx.LOG 2>/dev/null; exit 1; }
[ "$code" -eq 0 ] || fail "exit code $code"

# The log: its header at engine start, then the stop and the game's shut-down, nothing leaked.
checkLog "------------------" "ColorDepth" "Screen width" "Screen height" "SS 1" "SS 2" "ShutDown (No Message)" "Game Shutdown"

# The screen shots: Print Screen writes a 24-bit PCX of the 1024 x 768 back buffer (three planes),
# F12 (logging is on) an 8-bit one with its 256-colour palette.
pcxHeader() { od -A n -t u1 -N 12 "$1" | tr -s ' '; }
[ -f kdx24_001.pcx ] || fail "no 24-bit screen shot"
[ "$(pcxHeader kdx24_001.pcx)" = " 10 5 1 8 0 0 0 0 255 3 255 2" ] || fail "24-bit header:$(pcxHeader kdx24_001.pcx)"
[ "$(od -A n -t u1 -j 65 -N 1 kdx24_001.pcx | tr -d ' ')" = "3" ] || fail "24-bit shot not in three planes"
[ -f kdx002.pcx ] || fail "no 8-bit screen shot"
[ "$(pcxHeader kdx002.pcx)" = " 10 5 1 8 0 0 0 0 255 3 255 2" ] || fail "8-bit header:$(pcxHeader kdx002.pcx)"
size=$(stat -c %s kdx002.pcx)
[ "$size" -gt $((128 + 769)) ] || fail "8-bit screen shot of $size bytes"
[ "$(od -A n -t u1 -j $((size - 769)) -N 1 kdx002.pcx | tr -d ' ')" = "12" ] || fail "no palette"
# The set-up screen in states 1 and 3 as the kit and the toolkit draw it: pinned by our own earlier run.
[ -f kdx24_003.pcx ] && [ -f kdx24_004.pcx ] || fail "no shot of state 3 or of the map"
checkShots "$golden" kdx24_001.pcx kdx002.pcx kdx24_003.pcx
# The start took the screen to the map: its view differs from the set-up screen nearly everywhere.
changed=$("$CHECK" --diff kdx24_003.pcx kdx24_004.pcx 60,20,880,440) || fail "cannot compare the shots"
[ "$changed" -gt 200000 ] || fail "the map did not take the screen ($changed pixels changed)"
echo "kdx end to end: passed"
