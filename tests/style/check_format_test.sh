#!/usr/bin/env bash
# The format check names a badly laid out file and passes a tidy one: a check whose pattern no longer
# matches clang-format's report would pass everything.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$here/../../.clang-format" "$tmp/"
mkdir -p "$tmp"/{src,tests,tools,bench}
printf 'int tidy() {\n    return 1;\n}\n' >"$tmp/src/tidy.cpp"
bash "$here/check_format.sh" "$tmp" >/dev/null || { echo "a tidy tree failed"; exit 1; }
printf 'int  untidy( ){return 1;}\n' >"$tmp/tools/untidy.cpp"
if out=$(bash "$here/check_format.sh" "$tmp"); then echo "an untidy file passed"; exit 1; fi
grep -qx "tools/untidy.cpp" <<<"$out" || { echo "the untidy file was not named: $out"; exit 1; }
grep -q "tidy.cpp" <<<"${out/tools\/untidy.cpp/}" && { echo "the tidy file was named: $out"; exit 1; }
echo "format check self-test passed"
