#!/usr/bin/env bash
# The layer rule over where a name is declared: a function, variable or class member an object defines
# must be declared in a header its own folder may reach from below, never in a lower layer's header. A
# lower header that declares what a higher layer defines lets the lower layer call up with no include
# the include check would see. Fails on "declaring folder -> defining folder: name"; listed names pass,
# a listed name no longer found fails, so the list only shrinks. A class whose members a higher folder
# defines is named once, as "Class::*".
#   check_declarations.sh <allow list> <source root> <object file>...
# Declarations are read from the headers under <source root>/src as clang-format lays them out: a
# class or a file-scope function or extern variable starts its line; members are indented.
set -euo pipefail
list=$1
root=$2
shift 2
rule=$(cd "$(dirname "$0")" && pwd)/layer_rule.awk

{
    # "header<TAB>line" for every line that can start a declaration at file scope, with the lines a
    # declaration's parameters run on to joined to it; one pass over every header.
    (cd "$root" && find src -name '*.h' | sort | xargs -r awk '
        function open(text, o, c) { o = gsub(/\(/, "(", text); c = gsub(/\)/, ")", text); return o - c }
        FNR == 1 { pending = "" }
        pending != "" { sub(/^[ \t]+/, " "); pending = pending $0; if (open(pending) <= 0) { print FILENAME "\t" pending; pending = "" }; next }
        /^[A-Za-z_]/ { if (open($0) > 0) pending = $0; else print FILENAME "\t" $0 }')
    echo "--- objects"
    # Global definitions only: T, D, B, R. Weak ones (inline functions, templates) are defined where
    # they are declared.
    nm -A -C --defined-only "$@" | awk '$2 ~ /^[TDBR]$/ || $3 ~ /^[TDBR]$/'
} | awk -v list="$list" -f "$rule" -f <(
    cat <<'AWK'
# How many parameters the list that starts after an opening parenthesis holds: commas outside nested
# brackets, up to the closing parenthesis. An overload in another layer is another name.
function arity(text,    depth, commas, i, ch, any) {
    depth = commas = any = 0
    for (i = 1; i <= length(text); i++) {
        ch = substr(text, i, 1)
        if (depth == 0 && ch == ")") break
        if (ch == "(" || ch == "<" || ch == "[") depth++
        else if (ch == ")" || ch == ">" || ch == "]") depth--
        else if (ch == "," && depth == 0) commas++
        if (ch != " ") any = 1
    }
    if (!any || text ~ /^ *void *\)/) return 0
    return commas + 1
}
BEGIN {
    readList(list, listed)
    status = 0
    phase = "headers"
}
/^--- objects$/ { phase = "objects"; next }
phase == "headers" {
    tab = index($0, "\t")
    folder = sourceFolder(substr($0, 1, tab - 1))
    line = substr($0, tab + 1)
    if (folder == "") next
    if (match(line, /^(struct|class) [A-Za-z_][A-Za-z0-9_]*( final)? *(:[^;{]*)?\{/)) {
        name = line
        sub(/^(struct|class) /, "", name)
        sub(/[^A-Za-z0-9_].*/, "", name)
        declaredIn[name] = declaredIn[name] " " folder
        classes[name] = 1
        next
    }
    if (line ~ /^(return|using|typedef|template|static_assert|namespace|inline|constexpr|static|#)/) next
    if (match(line, /^extern [^(]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\[[^]]*\])* *(\{[^}]*\})? *;/)) {
        name = substr(line, RSTART, RLENGTH)
        sub(/ *(\[[^]]*\])* *(\{[^}]*\})? *;$/, "", name)
        sub(/.*[ *&]/, "", name)
        declaredIn[name] = declaredIn[name] " " folder
        next
    }
    if (line ~ /\{ *$/ || line ~ /\) *\{/) next # a definition in the header
    if (match(line, /^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\(/)) {
        name = substr(line, RSTART, RLENGTH - 1)
        sub(/.*[ *&]/, "", name)
        name = name "/" arity(substr(line, RSTART + RLENGTH))
        declaredIn[name] = declaredIn[name] " " folder
    }
    next
}
{
    if (!match($0, /\.o:/)) next
    rest = substr($0, RSTART + RLENGTH)
    folder = sourceFolder(substr($0, 1, RSTART + 1))
    if (folder == "") next
    sub(/^[0-9a-f]* *[TDBR] /, "", rest)
    owner = rest
    if (match(owner, /^[A-Za-z_][A-Za-z0-9_]*::/)) {
        # A member: the class's own definition is its declaration. One line names all of a class's
        # members a folder defines.
        owner = substr(owner, 1, RLENGTH - 2)
        if (!(owner in classes)) next
        rest = owner "::*"
    } else {
        sub(/[^A-Za-z0-9_].*/, "", owner)
        if (owner in classes) next # a constructor's or table's name is the class's
        if (substr(rest, length(owner) + 1, 1) == "(") owner = owner "/" arity(substr(rest, length(owner) + 2))
    }
    if (!(owner in declaredIn)) next
    count = split(declaredIn[owner], folders, " ")
    for (i = 1; i <= count; i++) {
        if (allowed(folders[i], folder)) continue
        key = folders[i] " -> " folder ": " rest
        if (key in reported) continue
        reported[key] = 1
        if (key in listed) { seen[key] = 1; continue }
        print key
        status = 1
    }
}
END {
    if (staleEntries(list, listed, seen, "is no longer found: remove it from the list")) status = 1
    exit status
}
AWK
)
