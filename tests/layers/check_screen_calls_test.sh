#!/usr/bin/env bash
# The screen-call check on small trees of its own: each case is one line in one folder and the answer
# the check must give (naming the file:line on a refusal). Then the exception list: a listed call passes,
# a listed call that no longer occurs fails.
set -uo pipefail
check=$(dirname "$0")/check_screen_calls.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/case_judge.sh"

run() { # folder line exceptions-text -> check's exit status, output in $tmp/out
    rm -rf "$tmp/repo"
    mkdir -p "$tmp/repo/src/$1" "$tmp/repo/src/world"
    printf '// a file\n%s\n' "$2" >"$tmp/repo/src/$1/a.cpp"
    printf '%s\n' "$3" >"$tmp/list"
    bash "$check" "$tmp/repo" "$tmp/list" >"$tmp/out" 2>&1
}

expect() { # folder line pass|fail
    run "$1" "$2" ""
    judge $? "$3" "\"$2\" in src/$1" "^src/$1/a.cpp:2: "
}

expect railway '    refreshTrainListWindow(1, 1);' fail
expect railway '    if (shown) refreshTrainDetailWindow(1);' fail
expect economy '    refreshStockWindow();' fail
expect economy '    refreshCompanyListPanel();' fail
expect sim '    updateScreen();' fail
expect net '    invalidateWholeScreen();' fail
expect world '    cellsChanged(0, 0, 1, 1);' fail
expect world '    if (box.set) redrawMapSections(0, 0, 1, 1);' fail
expect railway '    markRecord(RecordKind::Train, id);' pass
expect railway '    refreshTrackGraphicsRect(0, 0, 1, 1);' pass
expect screens '    refreshTrainListWindow(1, 1);' pass
expect detail_windows '    refreshStockWindow();' pass
expect world 'void refreshCompanyListPanel() {' pass
expect world '    if (g_worldScreenHooks.refreshCompanyListPanel) g_worldScreenHooks.refreshCompanyListPanel();' pass
expect world 'void cellsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1);' pass
expect economy '    // no refreshCompanyListPanel() here' pass

run economy '    refreshCompanyListPanel();' "src/economy/a.cpp: refreshCompanyListPanel  # listed"
[ $? -eq 0 ] || { echo "FAIL: a listed call was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run economy '    markRecord(RecordKind::Holdings, 1);' "src/economy/a.cpp: refreshCompanyListPanel"
if [ $? -eq 0 ] || ! grep -q "no longer occurs" "$tmp/out"; then
    echo "FAIL: a listed call that no longer occurs passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "screen-call check: every case answered as expected"
exit $((failures > 0))
