#!/bin/bash
# The kit's scenario maps in kdx-sim: each map's world hash after loading is the pinned one, and
# KITBENCH run for one game year (336 days) ends alike twice, and alike when saved halfway and run on
# from its file; that year's hash is pinned too. The pins in kit_worlds.hash change only on purpose
# (a change to a world's build or to the simulation, such as the computer companies' turn starting to
# act on KITBENCH's computer chairmen). To take the new values after such a change:
#   bash tests/e2e/kit_worlds.sh build/test/kdx-sim build/test/kdx-datakit --repin
set -eu
sim=$(realpath "$1")
kit=$2
repin=${3:-}
pins="$(dirname "$0")/kit_worlds.hash"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kit_copy.sh"
writeKitInto "$dir" "$kit"
hashOf() { echo "$1" | awk '$1 == "hash" { print $2 }'; }
declare -A got
for map in KITBENCH KITVALE KITTOWNS KITERA1 KITSMALL KITPLAY KITCOURSE KITCOMMON KITDELTA KITBRAES; do
    world="$dir/maps/$map.MP2"
    [ -s "$world" ] || { echo "the kit wrote no $map.MP2"; exit 1; }
    got[$map]=$(hashOf "$("$sim" --world "$world" --days 0 2>/dev/null)")
done
bench="$dir/maps/KITBENCH.MP2"
one=$("$sim" --world "$bench" --days 336 2>/dev/null)
two=$("$sim" --world "$bench" --days 336 2>/dev/null)
[ "$one" = "$two" ] || { echo "two runs of KITBENCH differ:"; diff <(echo "$one") <(echo "$two"); exit 1; }
"$sim" --world "$bench" --days 168 --save "$dir/half.GM2" >/dev/null 2>&1
rest=$("$sim" --world "$dir/half.GM2" --days 168 2>/dev/null)
[ "$one" = "$rest" ] || { echo "the resumed KITBENCH run differs:"; diff <(echo "$one") <(echo "$rest"); exit 1; }
got[KITBENCH-year]=$(hashOf "$one")
# Run in the kit's folder, kdx-sim saves a world with its colour preview (117 x 117 u16 at 903), drawn
# from the packs of ./data as the game draws it.
(cd "$dir" && "$sim" --world maps/KITVALE.MP2 --days 0 --save games/SIMVALE.GM2 >/dev/null 2>&1)
drawn=$(od -An -v -tu2 -j903 -N27378 "$dir/games/SIMVALE.GM2" | tr -s ' ' '\n' | grep -c '[1-9]' || true)
[ "$drawn" -gt 12000 ] || { echo "kdx-sim's save has no colour preview ($drawn pixels drawn)"; exit 1; }
if [ "$repin" = "--repin" ]; then
    : >"$pins"
    for key in KITBENCH KITVALE KITTOWNS KITERA1 KITSMALL KITPLAY KITCOURSE KITCOMMON KITDELTA KITBRAES KITBENCH-year; do echo "$key ${got[$key]}" >>"$pins"; done
    cat "$pins"
    exit 0
fi
bad=0
while read -r key pinned; do
    [ "${got[$key]:-}" = "$pinned" ] || { echo "$key: hash ${got[$key]:-none}, pinned $pinned"; bad=1; }
done <"$pins"
[ "$bad" = 0 ] || { echo "re-pin on purpose: bash $0 <kdx-sim> <kdx-datakit> --repin"; exit 1; }
echo "kit worlds: pinned hashes hold; KITBENCH's year runs alike twice and across a save"
