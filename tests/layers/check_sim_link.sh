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
defined=$(nm -C --defined-only "$binary")
status=0
for name in "${upper[@]}"; do
    if grep -qF " $name" <<<"$defined"; then
        echo "kdx-sim links $name"
        status=1
    fi
done
if nm -l --defined-only "$binary" | grep -E '/src/(mapview|screens|detail_windows|editor|app|ui)/' | head -20 | grep .; then
    status=1
fi
exit $status
