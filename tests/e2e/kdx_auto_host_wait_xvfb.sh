#!/usr/bin/env bash
# AUTO HOST's wait as the player sees it under a virtual display: the two hints closed, NETWORK (its
# one-time notice closed), TCP/IP, AUTO HOST; while the program waits for a second player the window is
# captured (the wait drops every key but Escape, so the program's own Print Screen cannot shoot it),
# then Escape ends the wait. Text 518 stands over no control: the capture (the program's 1024 x 768
# drawn 1.25 times as large in the 1280 x 1024 display), the host's address blacked out, is pinned
# (auto_host_wait.sha256; KDX_E2E_UPDATE_GOLDEN=1 rewrites it after an intended change,
# KDX_AUTO_HOST_SHOT=file.png keeps the picture to look at).
#   kdx_auto_host_wait_xvfb.sh <kdx> <kdx-datakit>
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v xwd >/dev/null || { echo "xwd not installed: skipped"; exit 77; }
command -v convert >/dev/null || { echo "ImageMagick's convert not installed: skipped"; exit 77; }
source "$here/kit_under_xvfb.sh"
# A port range of its own, apart from the other network runs'.
export KDX_NET_PORT=$((21000 + ($$ % 600) * 16))
{
    printf '6000 key 13\n6500 key 13\n9500 click 956 710\n10000 key 13\n10500 click 85 605\n'
    printf '12500 click 105 652\n14500 mark %s\nwait file %s\n500 mark %s\nwait file %s\n' \
        "$dir/capture" "$dir/uncovered" "$dir/repainted" "$dir/captured"
    printf '1000 key 27\n2000 close\n'
} | inputScript
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
[ -f "$dir/window.xwd" ] || fail "no window captured"
convert "xwd:$dir/window.xwd" -fill black -draw "rectangle 30,540 640,570" "$dir/wait.png" ||
    fail "cannot read the capture"
[ -z "${KDX_AUTO_HOST_SHOT:-}" ] || cp "$dir/wait.png" "$KDX_AUTO_HOST_SHOT"
hash=$(convert "$dir/wait.png" rgb:- | sha256sum | cut -d' ' -f1)
golden="$here/auto_host_wait.sha256"
if [ "${KDX_E2E_UPDATE_GOLDEN:-0}" = 1 ]; then
    echo "$hash" >"$golden"
    echo "golden hash rewritten: $golden"
fi
[ "$hash" = "$(cat "$golden" 2>/dev/null)" ] || fail "the wait's capture differs from the golden one ($hash)"
echo "AUTO HOST's wait under a virtual display: passed"
