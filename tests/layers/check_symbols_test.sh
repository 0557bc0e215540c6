#!/usr/bin/env bash
# The name check on small objects of its own: each case is one folder needing one name another folder
# defines, and the answer the check must give. Then the allow list: a listed name passes, a listed name
# no longer needed fails.
set -uo pipefail
check=$(dirname "$0")/check_symbols.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
source "$(dirname "$0")/case_judge.sh"

object() { # folder file C-text: compiles src/folder/file.o
    mkdir -p "$tmp/src/$1"
    printf '%s\n' "$3" >"$tmp/src/$1/$2.c"
    cc -c -o "$tmp/src/$1/$2.o" "$tmp/src/$1/$2.c"
}

run() { # needing-folder defining-folder list-text -> check's exit status, output in $tmp/out
    rm -rf "$tmp/src"
    object "$1" user 'extern int shared(void); int use(void) { return shared(); }'
    object "$2" maker 'int shared(void) { return 1; }'
    printf '%s\n' "$3" >"$tmp/list"
    bash "$check" "$tmp/list" "$tmp"/src/*/*.o >"$tmp/out" 2>&1
}

expect() { # needing-folder defining-folder pass|fail
    run "$1" "$2" ""
    judge $? "$3" "src/$1 needing a name of src/$2" "^$1 -> $2: shared$"
}

expect railway world pass
expect sim economy pass
expect world world pass
expect net sim pass
expect screens mapview pass
expect world railway fail
expect railway economy fail
expect economy sim fail
expect sim net fail
expect world ui fail
expect mapview screens fail
expect engine ui fail
expect launcher engine fail

# A name defined both above and in a folder the object may reach (an inline function, a template) is
# reached below.
rm -rf "$tmp/src"
object world user 'extern int shared(void); int use(void) { return shared(); }'
object railway maker 'int shared(void) { return 1; }'
object engine maker '__attribute__((weak)) int shared(void) { return 2; }'
: >"$tmp/list"
bash "$check" "$tmp/list" "$tmp"/src/*/*.o >"$tmp/out" 2>&1 ||
    { echo "FAIL: a name also defined below was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }

run world railway "world -> railway: shared  # listed"
[ $? -eq 0 ] || { echo "FAIL: a listed name was refused:"; cat "$tmp/out"; failures=$((failures + 1)); }
run railway world "world -> railway: shared"
if [ $? -eq 0 ] || ! grep -q "no longer needed" "$tmp/out"; then
    echo "FAIL: a listed name no longer needed passed"; cat "$tmp/out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "name check: every case answered as expected"
exit $((failures > 0))
