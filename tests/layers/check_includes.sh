#!/usr/bin/env bash
# The include rule: a source folder includes only headers of its own layer and of the layers below it.
# Prints every include that reaches up as file:line, and every listed exception that no longer occurs
# (so that the list only shrinks); fails on either.
#   check_includes.sh <repository root> <exceptions file>
set -euo pipefail
root=$1
exceptions=$2

cd "$root"
{ grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' --include='*.h' --include='*.cpp' src || true; } |
    awk -v exceptions="$exceptions" '
BEGIN {
    # Layers, lowest first. Folders of one layer may include each other, except that the pipeline (sim)
    # reaches the network session beside it only through the engine'"'"'s NetHooks; the session hands what
    # it receives to the pipeline. The simulation (world up to sim and net) stands on the engine beside
    # the toolkit, never on it: ui is for the view, from mapview up. The launcher stands on the platform
    # alone, and only the programs include it.
    n = split("platform engine ui world railway economy sim|net mapview screens|detail_windows|editor app programs", layers, " ")
    for (i = 1; i <= n; i++) {
        m = split(layers[i], names, "|")
        for (j = 1; j <= m; j++) rank[names[j]] = i
    }
    while ((getline line < exceptions) > 0) {
        sub(/#.*/, "", line)
        gsub(/^[ \t]+|[ \t]+$/, "", line)
        if (line != "") listed[line] = 1
    }
    status = 0
}
function allowed(from, to) {
    if (from == to) return 1
    if (from == "launcher") return to == "platform"
    if (to == "launcher") return from == "programs"
    if (!(from in rank) || !(to in rank)) return 0
    if (to == "ui" && rank[from] > rank["ui"] && rank[from] < rank["mapview"]) return 0
    if (rank[to] < rank[from]) return 1
    return rank[to] == rank[from] && !(from == "sim" && to == "net")
}
{
    split($0, parts, ":")
    file = parts[1]
    lineno = parts[2]
    header = $0
    sub(/^[^"]*"/, "", header)
    sub(/".*$/, "", header)
    split(file, f, "/")
    from = f[2]
    split(header, h, "/")
    to = h[1]
    if (allowed(from, to)) next
    key = file " -> " header
    if (key in listed) { seen[key] = 1; next }
    printf "%s:%s: %s includes %s: %s is not below %s\n", file, lineno, from, header, to, from
    status = 1
}
END {
    for (key in listed)
        if (!(key in seen)) {
            printf "%s: \"%s\" no longer occurs: remove it from the list\n", exceptions, key
            status = 1
        }
    exit status
}'
