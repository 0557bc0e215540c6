#!/usr/bin/env bash
# Every C++ source of the program, its tests, tools and benchmarks as the project's .clang-format lays
# it out, so that a change's diff shows what it does rather than whose editor saved it. Tables laid out
# by hand (the window layouts) sit between "// clang-format off" and "// clang-format on".
#   check_format.sh <source root>
set -euo pipefail
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format is missing: make setup installs it"; exit 1; }
count=$(find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) | wc -l)
report=$(find src tests tools bench \( -name '*.cpp' -o -name '*.h' \) -print0 |
         xargs -0 clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [[ -n $report ]]; then
    echo "not as .clang-format lays it out (clang-format -i fixes it):"
    echo "$report"
    exit 1
fi
echo "$count files as .clang-format lays them out"
