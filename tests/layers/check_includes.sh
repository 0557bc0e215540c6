#!/usr/bin/env bash
# The include rule: a source folder includes only headers of its own layer and of the layers below it
# (layer_rule.awk).
# Prints every include that reaches up as file:line, and every listed exception that no longer occurs
# (so that the list only shrinks); fails on either.
#   check_includes.sh <repository root> <exceptions file>
set -euo pipefail
root=$1
exceptions=$2
rule=$(cd "$(dirname "$0")" && pwd)/layer_rule.awk

cd "$root"
{ grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' --include='*.h' --include='*.cpp' src || true; } |
    awk -v exceptions="$exceptions" -f "$rule" -f <(cat <<'AWK'
BEGIN {
    readList(exceptions, listed)
    status = 0
}
{
    split($0, parts, ":")
    file = parts[1]
    lineno = parts[2]
    header = $0
    sub(/^[^"]*"/, "", header)
    sub(/".*$/, "", header)
    from = sourceFolder(file)
    split(header, h, "/")
    to = h[1]
    if (allowed(from, to)) next
    key = file " -> " header
    if (key in listed) { seen[key] = 1; next }
    printf "%s:%s: %s includes %s: %s is not below %s\n", file, lineno, from, header, to, from
    status = 1
}
END {
    if (staleEntries(exceptions, listed, seen, "no longer occurs: remove it from the list")) status = 1
    exit status
}
AWK
)
