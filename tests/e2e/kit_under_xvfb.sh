# The runner of the programs' runs under a virtual display, sourced by each of them. Skips (exit 77)
# when no virtual display can start, writes the data kit's folder into a temporary $dir/game (removed
# on exit; copied first to KEEP_DIR when that is set) and enters it, with the environment every such
# run needs. Needs DATAKIT. Then:
#   inputScript <<'LINES'   the input script ($dir/input): a pinned clock (10 ms a poll), then the
#                           lines given, so timers and shots repeat however slow the machine is
#   captureLines            script lines (printed) that hand the program's window to the runner once
#                           the frame before them is on it, and go on when it has been captured
#   runUnderXvfb SECONDS PROGRAM [ARGUMENTS...]
#                           the program on the script in a virtual display of XVFB_SCREEN
#                           (1280x1024x24 by default); its output in $dir/out, its exit code in $code.
#                           SECONDS bounds a hung run only: every step waits for what it needs.
#                           Asked by captureLines, the runner captures the program's one mapped window
#                           (its class is the program's file name) into $dir/window.xwd; with
#                           WINDOW_EXPOSE=1 another window covers it first, so the capture shows the
#                           program's repaint after the expose
#   fail MESSAGE            says so with the program's output, exit 1
#   timed START             input lines "DELTA verb ..." made absolute from START
#   numberedShots N [FOLDER]
#                           the shots 1 to N into the array shots, each present, copied into FOLDER
#   steppedShots [FOLDER]   one shot for each entry of the array steps into the array shots, a missing
#                           one failing with its step's name, copied into FOLDER
#   checkEachShotNew SHOT...
#                           fails unless every shot differs from the one before it
#   checkShots GOLDEN SHOT...
#                           the shots' sha256 against the GOLDEN file (KDX_E2E_UPDATE_GOLDEN=1
#                           rewrites it after an intended change)
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
xvfb-run -a true >/dev/null 2>&1 || { echo "Xvfb cannot start: skipped"; exit 77; }

dir=$(mktemp -d)
trap '[ -n "${KEEP_DIR:-}" ] && cp -r "$dir" "$KEEP_DIR"; rm -rf "$dir"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kit_copy.sh"
writeKitInto "$dir/game" "$DATAKIT" || { echo "data kit failed"; exit 1; }
# LeakSanitizer's exit-time scan can crash while X11's threads wind down on a loaded machine; leaks are
# checked by the headless test binaries, which run the same code.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export SDL_AUDIODRIVER=dummy
cd "$dir/game"

# A line "road to map" stands for the road from the set-up screen to the kit's first map as a new
# player takes it: the two hints shown first closed with Enter, then single player, new game, start.
inputScript() {
    { echo "clock 10"; awk '$0 == "road to map" {
        print "6000 key 13"; print "6500 key 13"
        print "7000 click 770 710"; print "7500 click 620 488"; print "8000 click 930 630"; next } { print }'; } >"$dir/input"
}

# The frame is presented some polls before the mark; the expose is read some polls after the cover
# has gone.
captureLines() {
    printf '500 mark %s\nwait file %s\n500 mark %s\nwait file %s\n' \
        "$dir/capture" "$dir/uncovered" "$dir/repainted" "$dir/captured"
}

# Inside the virtual display: the program, and the runner's side of captureLines.
cat >"$dir/inside.sh" <<'INSIDE'
name=$1
shift
"$@" >"$dir/out" 2>&1 &
pid=$!
# waitFor CONDITION...: until it holds, or the program has ended.
waitFor() {
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
}
viewable() { xwininfo "$@" 2>/dev/null | grep -q "Map State: IsViewable"; }
programWindow() {
    for w in $(xwininfo -root -children | awk -v n="(\"$name\" " 'index($0, n) && $1 ~ /^0x/ { print $1 }'); do
        viewable -id "$w" && { window=$w; return 0; }
    done
    return 1
}
if waitFor test -f "$dir/capture" && waitFor programWindow; then
    if [ -n "${WINDOW_EXPOSE:-}" ]; then
        # Another window over all of it, shown and gone: what shows then is the program's repaint.
        xlogo -name kdx-cover -geometry "$(xwininfo -id "$window" | awk '/-geometry/ { print $2 }')" 2>/dev/null &
        cover=$!
        waitFor viewable -name kdx-cover
        kill "$cover"
        wait "$cover" 2>/dev/null
        waitFor eval '! xwininfo -name kdx-cover >/dev/null 2>&1'
    fi
    touch "$dir/uncovered"
    waitFor test -f "$dir/repainted" && xwd -silent -id "$window" >"$dir/window.xwd"
    touch "$dir/captured"
fi
wait "$pid"
INSIDE

runUnderXvfb() {
    local seconds=$1
    shift
    dir=$dir WINDOW_EXPOSE=${WINDOW_EXPOSE:-} KDX_TEST_INPUT_SCRIPT="$dir/input" timeout "$seconds" \
        xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1280x1024x24}" bash "$dir/inside.sh" "$(basename "$1")" "$@"
    code=$?
}

fail() {
    echo "FAILED: $*"
    cat "$dir/out" 2>/dev/null
    exit 1
}

# timed START: input lines "DELTA verb ..." with DELTA counting from the line before, made absolute
# from START for inputScript.
timed() { awk -v t="$1" '{ t += $1; $1 = t; print }'; }

# numberedShots N [FOLDER]: the program's Print Screen shots 1 to N into the array shots, each
# present, copied into FOLDER when one is given.
numberedShots() {
    local n
    shots=()
    for n in $(seq 1 "$1"); do shots+=("$(printf 'kdx24_%03d.pcx' "$n")"); done
    for n in "${shots[@]}"; do [ -f "$n" ] || fail "no shot $n"; done
    [ -z "${2:-}" ] || cp "${shots[@]}" "$2"
}

# steppedShots [FOLDER]: the shots 1 to the length of the array steps into the array shots; a step whose
# shot is missing fails with its name and the last shot taken. Copied into FOLDER when one is given.
steppedShots() {
    local n s
    shots=()
    for n in $(seq 1 ${#steps[@]}); do
        s=$(printf 'kdx24_%03d.pcx' "$n")
        [ -f "$s" ] || fail "step $n (${steps[$((n - 1))]}) was not reached: no shot $s; last shot: $(ls kdx24_*.pcx 2>/dev/null | tail -1)"
        shots+=("$s")
    done
    [ -z "${1:-}" ] || cp "${shots[@]}" "$1"
}

checkEachShotNew() {
    local prev="" h s
    for s in "$@"; do
        h=$(sha256sum "$s" | cut -d' ' -f1)
        [ "$h" != "$prev" ] || fail "$s shows nothing new"
        prev=$h
    done
}

checkShots() {
    local golden=$1
    shift
    if [ "${KDX_E2E_UPDATE_GOLDEN:-0}" = 1 ]; then
        sha256sum "$@" >"$golden"
        echo "golden hashes rewritten: $golden"
    fi
    sha256sum --quiet -c "$golden" || fail "the shots differ from the golden ones in $(basename "$golden")"
}

# checkLog [LINE...]: kdx.LOG (a run with logging on, /D2) holds the lines in their order (by default
# its header at engine start, then the stop and the game's shut-down), the shut-down once, and no leak
# report.
checkLog() {
    local expected=("------------------" "ColorDepth" "Screen width" "Screen height" "ShutDown (No Message)" "Game Shutdown")
    [ $# -eq 0 ] || expected=("$@")
    local last=0 line n
    [ -f kdx.LOG ] || fail "no kdx.LOG"
    for line in "${expected[@]}"; do
        n=$(grep -n -F -- "$line" kdx.LOG | head -1 | cut -d: -f1)
        [ -n "$n" ] || fail "log line missing: $line"
        [ "$n" -gt "$last" ] || fail "log line out of order: $line"
        last=$n
    done
    ! grep -q "Memory Leak" kdx.LOG || fail "leak report in the log"
    [ "$(grep -c "Game Shutdown" kdx.LOG)" -eq 1 ] || fail "the game shut down more than once"
}
