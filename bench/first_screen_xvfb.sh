#!/usr/bin/env bash
# The game's time from its start to its first whole screen, in a virtual display with a black root:
# the milliseconds until its window first shows anything but black (the set-up screen; a frame
# reaches the window whole), for each of RUNS starts, then their median. A measure, not a test: it
# prints what it finds and says when it cannot run. A poll of the window costs tens of ms, which
# bounds the precision.
# Usage: first_screen_xvfb.sh KDX DATAKIT [RUNS (default 5)]
set -u
KDX=$(realpath "$1")
DATAKIT=$(realpath "$2")
RUNS=${3:-5}
for tool in xvfb-run xwd xwininfo; do
    command -v "$tool" >/dev/null || { echo "first screen: $tool not installed, not measured"; exit 0; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "$0")/../tests/e2e/kit_copy.sh"
writeKitInto "$dir/game" "$DATAKIT" || { echo "first screen: the data kit failed"; exit 1; }

cat >"$dir/inside.sh" <<'INSIDE'
cd "$1"
drawn='import sys
p = sys.stdin.buffer.read()
sys.exit(0 if any(p[i::4].count(0) < len(p[i::4]) for i in range(3)) else 1)'
start=$(date +%s%N)
"$2" >/dev/null 2>&1 &
pid=$!
shown=""
while [ -z "$shown" ] && kill -0 "$pid" 2>/dev/null; do
    for w in $(xwininfo -root -children 2>/dev/null | awk 'index($0, "(\"kdx\" ") && $1 ~ /^0x/ { print $1 }'); do
        size=$(xwininfo -id "$w" 2>/dev/null | awk '/Map State: IsViewable/ { v = 1 } /^  Width:/ { w = $2 }
            /^  Height:/ { h = $2 } END { if (v) print w * h * 4 }')
        [ -n "$size" ] || continue
        # The pixels are the capture's last bytes, four to a pixel with the fourth unused: any colour
        # byte not zero is something drawn.
        if xwd -silent -id "$w" 2>/dev/null | tail -c "$size" | python3 -c "$drawn"; then
            shown=$(( ($(date +%s%N) - start) / 1000000 ))
            break
        fi
    done
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "${shown:-none}"
INSIDE

export SDL_AUDIODRIVER=dummy
times=()
for run in $(seq 1 "$RUNS"); do
    t=$(timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24 -br" bash "$dir/inside.sh" "$dir/game" "$KDX" 2>/dev/null | tail -n 1)
    [ -n "$t" ] && [ "$t" != none ] || { echo "first screen: run $run showed nothing"; exit 1; }
    times+=("$t")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "first whole screen under a virtual display: ${times[*]} ms (median $median ms)"
