#!/usr/bin/env bash
# The declaration check on small sources of its own: each case declares a name in one folder's header
# and defines it in another folder's object, and says what the check must answer. Then the allow list:
# a listed name passes, a listed name no longer found fails.
set -uo pipefail
check=$(dirname "$0")/check_declarations.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/case_judge.sh"

run() { # header-folder header-text defining-folder source-text list-text -> exit status, output in $tmp/out
    rm -rf "$tmp/src"
    mkdir -p "$tmp/src/$1" "$tmp/src/$3"
    printf '%s\n' "$2" >"$tmp/src/$1/names.h"
    printf '#include "%s/names.h"\n%s\n' "$1" "$4" >"$tmp/src/$3/maker.cpp"
    c++ -c -I "$tmp/src" -o "$tmp/src/$3/maker.o" "$tmp/src/$3/maker.cpp"
    printf '%s\n' "$5" >"$tmp/list"
    bash "$check" "$tmp/list" "$tmp" "$tmp/src/$3/maker.o" >"$tmp/out" 2>&1
}

function_case() { # header-folder defining-folder pass|fail
    run "$1" 'int shared();' "$2" 'int shared() { return 1; }' ""
    judge $? "$3" "a function declared in src/$1 and defined in src/$2" "^$1 -> $2: shared\(\)$"
}
function_case railway railway pass
function_case world railway fail
function_case railway world pass
function_case sim net fail
function_case ui mapview fail

member_case() { # header-folder defining-folder pass|fail
    run "$1" $'struct Record {\n    int field;\n    static int count(const Record* record);\n};' "$2" \
        'int Record::count(const Record* record) { return record->field; }' ""
    judge $? "$3" "a member declared in src/$1 and defined in src/$2" "^$1 -> $2: Record::\*$"
}
member_case economy economy pass
member_case world economy fail

run world 'extern int g_shared;' sim 'int g_shared = 3;' ""
judge $? fail "a variable declared in src/world and defined in src/sim" "^world -> sim: g_shared$"

# An overload is another name: the world's thin call behind a hook may share its name with the screens'
# function it reaches. A declaration whose parameters run on to the next line is still one.
run world 'int shared();' screens 'int shared(int v) { return v; }' ""
judge $? pass "an overload of a lower layer's function" ""
run world $'int shared(int first,\n           int (*pick)(int, int),\n           int last);' railway \
    'int shared(int first, int (*pick)(int, int), int last) { return pick(first, last); }' ""
judge $? fail "a declaration over three lines" "^world -> railway: shared\\(int, int \\(\\*\\)\\(int, int\\), int\\)$"

# An inline function and a member indented in a class are not file-scope declarations of another name.
run world $'inline int twice(int v) {\n    return v * 2;\n}' railway 'int twice(long v) { return int(v); }' ""
judge $? pass "a header's inline definition beside a higher overload" ""

run world 'int shared();' railway 'int shared() { return 1; }' "world -> railway: shared()  # listed"
[ $? -eq 0 ] || { echo "FAIL: a listed name was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run railway 'int shared();' railway 'int shared() { return 1; }' "world -> railway: shared()"
if [ $? -eq 0 ] || ! grep -q "no longer found" "$tmp/out"; then
    echo "FAIL: a listed name no longer found passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "declaration check: every case answered as expected"
exit $((failures > 0))
