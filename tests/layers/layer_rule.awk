# The layer rule every layer check reads: which source folder may reach which.
# Layers, lowest first. Folders of one layer may reach each other, except that the pipeline (sim)
# reaches the network session beside it only through the engine's NetHooks; the session hands what it
# receives to the pipeline. The simulation (world up to sim and net) stands on the engine beside the
# toolkit, never on it: ui is for the view, from mapview up. The launcher stands on the platform alone,
# and only the programs reach it.
BEGIN {
    layerCount = split("platform engine ui world railway economy sim|net mapview screens|detail_windows|editor app programs", layers, " ")
    for (layerIndex = 1; layerIndex <= layerCount; layerIndex++) {
        folderCount = split(layers[layerIndex], layerFolders, "|")
        for (folderIndex = 1; folderIndex <= folderCount; folderIndex++) rank[layerFolders[folderIndex]] = layerIndex
    }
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
# The folder a source or object path lies in: the one after src/; empty outside src.
function sourceFolder(path,    rest) {
    if (!match(path, /(^|\/)src\/[^\/]+\//)) return ""
    rest = substr(path, RSTART, RLENGTH)
    sub(/^\/?src\//, "", rest)
    sub(/\/$/, "", rest)
    return rest
}
# An allow list's lines: comments after #, blank lines skipped. Fills listed[line].
function readList(file, listed,    line) {
    while ((getline line < file) > 0) {
        sub(/#.*/, "", line)
        gsub(/^[ \t]+|[ \t]+$/, "", line)
        if (line != "") listed[line] = 1
    }
    close(file)
}
# Prints each listed line no longer seen, so that a list only shrinks; answers whether there was one.
function staleEntries(file, listed, seen, message,    key, found) {
    found = 0
    for (key in listed)
        if (!(key in seen)) {
            printf "%s: \"%s\" %s\n", file, key, message
            found = 1
        }
    return found
}
