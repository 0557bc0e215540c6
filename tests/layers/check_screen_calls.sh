#!/usr/bin/env bash
# The simulation reaches the screens through marks (world/view_marks.h): no call from world, railway,
# economy, sim or net refreshes a window or redraws at once. Prints each such call as file:line, and
# every listed exception that no longer occurs (so that the list only shrinks); fails on either.
# Definitions and a hook member's own call inside its wrapper are no calls from the simulation.
#   check_screen_calls.sh <repository root> <exceptions file>
set -euo pipefail
root=$1
exceptions=$2
rule=$(cd "$(dirname "$0")" && pwd)/layer_rule.awk

# A window's refreshers and the immediate redraws of the view and the screen.
calls='refresh[A-Za-z]*(Window|ListPanel|Screen)|refreshDetailTrainRow|layoutSpeedControls|redrawMapSections|redrawControlsOfType|redrawAllMapSections|cellsChanged|updateScreen|invalidateWholeScreen|draw(CompassButtons|DateDisplay|MoneyDisplay)'

cd "$root"
{ grep -rnE "(^|[^A-Za-z0-9_])($calls)[[:space:]]*\(" --include='*.h' --include='*.cpp' src/world src/railway src/economy src/sim src/net 2>/dev/null || true; } |
    awk -v exceptions="$exceptions" -v calls="$calls" -f "$rule" -f <(cat <<'AWK'
BEGIN {
    readList(exceptions, listed)
    status = 0
}
{
    split($0, parts, ":")
    file = parts[1]
    lineno = parts[2]
    code = substr($0, length(file) + length(lineno) + 3)
    sub(/\/\/.*$/, "", code)
    rest = code
    while (match(rest, "(^|[^A-Za-z0-9_])(" calls ")[ \t]*\\(")) {
        before = substr(rest, 1, RSTART)
        found = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        sub(/^[^A-Za-z]*/, "", found)
        sub(/[ \t]*\($/, "", found)
        # A member through a hook struct (the wrapper's own call) or a declaration and definition.
        if (before ~ /(\.|->)$/) continue
        if (substr(code, 1, index(code, found) - 1) ~ /^[ \t]*(static[ \t]+|inline[ \t]+)*(void|bool|int32_t|uint32_t)[ \t]+$/) continue
        key = file ": " found
        if (key in listed) { seen[key] = 1; continue }
        printf "%s:%s: %s calls %s: a screen refresh or immediate redraw from the simulation\n", file, lineno, sourceFolder(file), found
        status = 1
    }
}
END {
    if (staleEntries(exceptions, listed, seen, "no longer occurs: remove it from the list")) status = 1
    exit status
}
AWK
)
