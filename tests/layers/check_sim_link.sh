#!/usr/bin/env bash
# kdx-sim runs a world with the simulation alone: its binary holds no code of the view, the screens,
# the detail windows, the editor, the program's start-up or the toolkit. Fails naming what the link
# brought in: an entry point of each upper library, and (where the build keeps debug lines) every
# function whose source lies in an upper folder.
#   check_sim_link.sh <kdx-sim binary>
set -euo pipefail
binary=$1
upper=(
    "installMapViewHooks()"     # mapview
    "setScreenMode(int, int)"   # screens
    "openFoundCompanyWindow("   # detail_windows
    "installEditorWindowHooks()" # editor
    "initGame()"                # app
    "initUi()"                  # ui
)
# The folders the layer rule keeps out of the simulation's reach, but programs, where kdx-sim's own
# start lies.
upperFolders=$(awk -f "$(dirname "$0")/layer_rule.awk" -f <(cat <<'AWK'
BEGIN {
    simulation = "world railway economy sim net"
    count = split(simulation, simFolders, " ")
    for (folder in rank) {
        if (folder == "programs") continue
        reached = 0
        for (i = 1; i <= count; i++) if (allowed(simFolders[i], folder)) reached = 1
        if (!reached) printf "%s%s", (n++ ? "|" : ""), folder
    }
}
AWK
))
defined=$(nm -C --defined-only "$binary")
status=0
for name in "${upper[@]}"; do
    if grep -qF " $name" <<<"$defined"; then
        echo "kdx-sim links $name"
        status=1
    fi
done
if nm -l --defined-only "$binary" | grep -E "/src/($upperFolders)/" | head -20 | grep .; then
    status=1
fi
exit $status
