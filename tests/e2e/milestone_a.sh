#!/bin/bash
# Milestone A: the kit's coal world runs headless for two game years. The coal train earns (the
# company's lifetime freight line and the train's lifetime revenue are above 0); two runs end alike;
# a run saved after one year and run on from its file ends as the unbroken run; and the hash is the
# pinned one. The pin changes only on purpose: when a change is meant to alter the simulation, put the
# new hash into milestone_a.hash with the commit that changes it.
set -eu
sim=$1
kit=$2
golden=$(cat "$(dirname "$0")/milestone_a.hash")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kit_copy.sh"
writeKitInto "$dir" "$kit"
world="$dir/games/KITCOAL.GM2"
[ -s "$world" ] || { echo "the kit wrote no KITCOAL.GM2"; exit 1; }
one=$("$sim" --world "$world" --days 672 2>/dev/null)
two=$("$sim" --world "$world" --days 672 2>/dev/null)
[ "$one" = "$two" ] || { echo "two runs differ:"; echo "$one"; echo "$two"; exit 1; }
"$sim" --world "$world" --days 336 --save "$dir/half.GM2" >/dev/null 2>&1
rest=$("$sim" --world "$dir/half.GM2" --days 336 2>/dev/null)
[ "$one" = "$rest" ] || { echo "the resumed run differs:"; echo "$one"; echo "$rest"; exit 1; }
freight=$(echo "$one" | awk '$1 == "company" { print $5; exit }')
earned=$(echo "$one" | awk '$1 == "train" { print $4; exit }')
[ -n "$freight" ] && [ "$freight" -gt 0 ] || { echo "no freight revenue:"; echo "$one"; exit 1; }
[ -n "$earned" ] && [ "$earned" -gt 0 ] || { echo "the train earned nothing:"; echo "$one"; exit 1; }
hash=$(echo "$one" | awk '$1 == "hash" { print $2 }')
[ "$hash" = "$golden" ] || { echo "hash $hash, pinned $golden:"; echo "$one"; exit 1; }
echo "$one"
