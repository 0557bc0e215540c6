# Sourced by the programs' runs under a virtual display: skips (exit 77) when no virtual display can
# start, writes the data kit's folder into a temporary $dir/game (removed on exit; copied first to
# KEEP_DIR when that is set) and enters it, with the environment every such run needs. Needs DATAKIT.
command -v xvfb-run >/dev/null || { echo "xvfb-run not installed: skipped"; exit 77; }
xvfb-run -a true >/dev/null 2>&1 || { echo "Xvfb cannot start: skipped"; exit 77; }

dir=$(mktemp -d)
trap '[ -n "${KEEP_DIR:-}" ] && cp -r "$dir" "$KEEP_DIR"; rm -rf "$dir"' EXIT
mkdir -p "$dir/game" && "$DATAKIT" "$dir/game" >/dev/null || { echo "data kit failed"; exit 1; }
# Libraries under SDL on X keep allocations for the life of the process.
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../support/lsan_x11.supp
export SDL_AUDIODRIVER=dummy
cd "$dir/game"
