#!/usr/bin/env bash
# The layer rule over what the objects need rather than what they include: an object of a folder that
# needs a name (a function, a variable, a class's table) which only folders it may not reach define
# fails, as "from -> to: name". Declaring a higher layer's function in a lower header passes the include
# check; the linker joins the two, and this check sees it. Listed names pass; a listed name no longer
# needed fails, so the list only shrinks: remove its line with the call.
#   check_symbols.sh <allow list> <object file>...
set -euo pipefail
list=$1
shift
rule=$(cd "$(dirname "$0")" && pwd)/layer_rule.awk

# nm -A prints "object:address type name" for a definition and "object: U name" for a need; -C gives
# the names as the source writes them.
nm -A -C "$@" | awk -v list="$list" -f "$rule" -f <(cat <<'AWK'
BEGIN {
    readList(list, listed)
    status = 0
}
{
    if (!match($0, /\.o:/)) next
    rest = substr($0, RSTART + RLENGTH)
    folder = sourceFolder(substr($0, 1, RSTART + 1))
    if (folder == "") next
    sub(/^[0-9a-f]* */, "", rest)
    type = substr(rest, 1, 1)
    name = substr(rest, 3)
    if (type == "U") {
        needs[folder SUBSEP name] = 1
    } else if (type ~ /[TDBRWVGSiu]/) {
        # Global definitions only; a lower-case type is local to its object.
        if (!((name SUBSEP folder) in definedIn)) {
            definedIn[name SUBSEP folder] = 1
            definers[name] = definers[name] " " folder
        }
    }
}
END {
    for (need in needs) {
        split(need, parts, SUBSEP)
        from = parts[1]
        name = parts[2]
        if (!(name in definers)) continue
        count = split(definers[name], folders, " ")
        reachable = 0
        lowest = ""
        for (i = 1; i <= count; i++) {
            if (allowed(from, folders[i])) reachable = 1
            if (lowest == "" || rank[folders[i]] < rank[lowest]) lowest = folders[i]
        }
        if (reachable) continue
        key = from " -> " lowest ": " name
        if (key in listed) { seen[key] = 1; continue }
        print key
        status = 1
    }
    if (staleEntries(list, listed, seen, "is no longer needed: remove it from the list")) status = 1
    exit status
}
AWK
)
