#!/usr/bin/env bash
# The include check on small trees of its own: each case is one include in one folder, the answer the
# check must give, and (for a refusal) the file:line it must name. Then the exception list: a listed
# include passes, a listed include that no longer occurs fails.
set -uo pipefail
check=$(dirname "$0")/check_includes.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/case_judge.sh"

run() { # folder header exceptions-text -> check's exit status, output in $tmp/out
    rm -rf "$tmp/repo"
    mkdir -p "$tmp/repo/src/$1"
    printf '// a file\n#include "%s"\n' "$2" >"$tmp/repo/src/$1/a.cpp"
    printf '%s\n' "$3" >"$tmp/list"
    bash "$check" "$tmp/repo" "$tmp/list" >"$tmp/out" 2>&1
}

expect() { # folder header pass|fail
    run "$1" "$2" ""
    judge $? "$3" "src/$1 including $2" "^src/$1/a.cpp:2: "
}

expect world engine/hooks.h pass
expect railway world/world.h pass
expect economy railway/train.h pass
expect sim economy/news.h pass
expect net sim/commands.h pass
expect mapview ui/window.h pass
expect screens mapview/map_camera.h pass
expect editor screens/screen_switch.h pass
expect app mapview/map_camera.h pass
expect programs launcher/launcher.h pass
expect world world_local.h pass
expect world railway/train.h fail
expect railway economy/news.h fail
expect economy sim/commands.h fail
expect sim net/dispatch.h fail
expect sim ui/screen_update.h fail
expect world mapview/map_camera.h fail
expect mapview screens/screen_switch.h fail
expect screens app/main_loop.h fail
expect ui world/world.h fail
expect engine ui/window.h fail
expect platform engine/log.h fail
expect launcher engine/log.h fail
expect app launcher/launcher.h fail

run world railway/train.h "src/world/a.cpp -> railway/train.h  # listed"
[ $? -eq 0 ] || { echo "FAIL: a listed include was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run world engine/hooks.h "src/world/a.cpp -> railway/train.h"
if [ $? -eq 0 ] || ! grep -q "no longer occurs" "$tmp/out"; then
    echo "FAIL: a listed include that no longer occurs passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "include check: every case answered as expected"
exit $((failures > 0))
