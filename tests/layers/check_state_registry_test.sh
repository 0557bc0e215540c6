#!/usr/bin/env bash
# The state registry check on small trees of its own: a registry table, a header declaring resets and
# the bodies that call them, and the answer the check must give (naming the reset left out). Then the
# allow list: a listed reset passes, one without a reason, one no longer declared and one the table now
# reaches fail. Then a window module's file-scope variables: one State instance passes, any other mutable
# one fails unless listed with its file.
set -uo pipefail
check=$(dirname "$0")/check_state_registry.py
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/case_judge.sh"

run() { # folder header-text bodies-text table-entries allow-list-text -> check's status, output in $tmp/out
    rm -rf "$tmp/repo"
    mkdir -p "$tmp/repo/src/app" "$tmp/repo/src/$1"
    printf '// a header\n%s\n' "$2" >"$tmp/repo/src/$1/a.h"
    printf '// a source\n%s\n' "$3" >"$tmp/repo/src/$1/a.cpp"
    printf 'void resetProgramState();\n' >"$tmp/repo/src/app/state_registry.h"
    printf 'constexpr StateReset kStateResets[] = {\n%s\n};\nvoid resetProgramState() {}\n' "$4" \
        >"$tmp/repo/src/app/state_registry.cpp"
    printf '%s\n' "$5" >"$tmp/list"
    python3 "$check" "$tmp/repo" "$tmp/list" >"$tmp/out" 2>&1
}

expect() { # folder header bodies table pass|fail [name a refusal names]
    run "$1" "$2" "$3" "$4" ""
    judge $? "$5" "\"$2\" in src/$1 with the table {$4}" "^src/$1/a.h: ${6:-resetA} "
}

declare_a='void resetAState();'
declare_ab=$'void resetAState();\nvoid resetB();'
expect screens "$declare_a" '' '    {S, resetAState},' pass
expect screens "$declare_a" '' '' fail resetAState
expect mapview "$declare_a" '' '    // {S, resetAState},' fail resetAState
expect world "$declare_a" '' '    {S, resetAStateOther},' fail resetAState
# Reached through the body of a reset or release the table names, at any depth.
expect detail_windows "$declare_ab" $'void resetAState() {\n    resetB();\n}' '    {S, resetAState},' pass
expect engine "$declare_ab" $'void releaseC() { resetB(); }\nvoid resetAState() {\n    if (x) releaseC();\n}' \
    '    {S, resetAState},' pass
expect ui "$declare_ab" $'void forget() {\n    resetB();\n}' '    {S, resetAState},    {S, forget},' pass
# Not reached: a call in a comment, a member's call, a call from a function the table does not name.
expect sim "$declare_ab" $'void resetAState() {\n    // resetB();\n}' '    {S, resetAState},' fail resetB
expect net "$declare_ab" $'void resetAState() {\n    g_table.resetB();\n}' '    {S, resetAState},' fail resetB
expect economy "$declare_ab" $'void openWindow() {\n    resetB();\n}' '    {S, resetAState},' fail resetB
# Out of the check's reach: the platform, members, resets taking arguments, other names.
expect platform "$declare_a" '' '' pass
expect screens $'struct S {\n    void resetFields();\n};' '' '' pass
expect screens 'void resetAState(int32_t keep);' '' '' pass
expect screens 'void clearAState();' '' '' pass

run railway "$declare_a" '' '' 'resetAState  # reached through a hook'
[ $? -eq 0 ] || { echo "FAIL: a listed reset was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run railway "$declare_a" '' '' 'resetAState'
if [ $? -eq 0 ] || ! grep -q "no reason" "$tmp/out"; then
    echo "FAIL: a listed reset without its reason passed"; cat "$tmp/out"; failures=$((failures + 1))
fi
run railway "$declare_a" '' '    {S, resetAState},' 'resetAState  # reached through a hook'
if [ $? -eq 0 ] || ! grep -q "reached by the registry now" "$tmp/out"; then
    echo "FAIL: a listed reset the table reaches passed"; cat "$tmp/out"; failures=$((failures + 1))
fi
run railway "$declare_a" '' '    {S, resetAState},' 'resetGone  # once left out'
if [ $? -eq 0 ] || ! grep -q "no longer declared" "$tmp/out"; then
    echo "FAIL: a listed reset no longer declared passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

state() { # folder source pass|fail [the variable a refusal names]
    run "$1" '' "$2" '' ""
    judge $? "$3" "\"$2\" in src/$1" "^src/$1/a.cpp:[0-9]+: ${4:-g_x} "
}
# The one State instance, at file scope or in a namespace, with or without its struct beside it.
state screens 'AState g_a;' pass
state editor $'namespace {\nstruct AState {\n    int x = 0;\n};\nAState g_a;\n} // namespace' pass
state detail_windows 'struct AState { int x = 0; } g_a;' pass
# Constants, declarations, types, functions and their statics are not state.
state screens $'constexpr int kA = 1;\nconst int kB = 2;\nconst char* const kC = "c";\nstatic constexpr int kD[2] = {1, 2};' pass
state screens $'extern int g_x;\nint f(int a = 0);\nstruct B;\nenum : int { kE = 1 };\nusing F = int;' pass
state screens $'int f() {\n    static int calls = 0;\n    return ++calls;\n}\nstruct B {\n    int x = 0;\n};' pass
state mapview 'int g_x = 0;' pass
# Any other mutable variable: a second instance, a plain one, a pointer to constants, a function
# pointer, one of several declarators, one in a named or the anonymous namespace.
state screens $'AState g_a;\nBState g_x;' fail
state screens 'int g_x = 0;' fail
state editor $'AState g_a;\nnamespace {\nconst char* g_x = nullptr;\n}' fail
state detail_windows 'void (*g_x)(int) = nullptr;' fail
state screens 'int g_a = 0, g_x = 1;' fail
state screens $'namespace a {\nstd::vector<int> g_x;\n}' fail
state screens 'AState* g_x = nullptr;' fail
state screens 'AState g_x[2];' fail

run screens '' $'AState g_a;\nint g_x = 0;' '' 'src/screens/a.cpp: g_x  # a hook table'
[ $? -eq 0 ] || { echo "FAIL: a listed variable was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run screens '' $'AState g_a;\nint g_x = 0;' '' 'src/screens/a.cpp: g_x'
if [ $? -eq 0 ] || ! grep -q "no reason" "$tmp/out"; then
    echo "FAIL: a listed variable without its reason passed"; cat "$tmp/out"; failures=$((failures + 1))
fi
run screens '' 'AState g_a;' '' 'src/screens/a.cpp: g_x  # a hook table'
if [ $? -eq 0 ] || ! grep -q "no longer a variable" "$tmp/out"; then
    echo "FAIL: a listed variable no longer defined passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "state registry check: every case answered as expected"
exit $((failures > 0))
