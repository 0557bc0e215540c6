# The start both network runs share, sourced with their two arguments: kdx-sim and kdx-datakit, a
# folder of their own with the kit written in it, and every process they start (pushed on `pids`)
# stopped and the folder removed on exit.
sim=$1
kit=$2
dir=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$dir"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kit_copy.sh"
writeKitInto "$dir/kit" "$kit"
