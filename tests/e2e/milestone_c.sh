#!/bin/bash
# Milestone C: the kit's KITRIVALS world (three computer chairmen, an idle human, no company) runs
# headless for four game years. Three companies end up with trains and revenue, their prices off the
# founding price; two runs end alike; a run saved in mid-year and run on from its file ends as the
# unbroken run; and the hash is the pinned one, in whichever build runs this (make test's sanitised
# build, make bench's optimised one). The pin changes only on purpose, with the commit that changes the
# simulation:
#   bash tests/e2e/milestone_c.sh build/test/kdx-sim build/test/kdx-datakit --repin
set -eu
sim=$1
kit=$2
repin=${3:-}
pin="$(dirname "$0")/milestone_c.hash"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/kit_copy.sh"
writeKitInto "$dir" "$kit"
world="$dir/games/KITRIVALS.GM2"
[ -s "$world" ] || { echo "the kit wrote no KITRIVALS.GM2"; exit 1; }
days=1344 # four game years
one=$("$sim" --world "$world" --days $days 2>/dev/null)
two=$("$sim" --world "$world" --days $days 2>/dev/null)
[ "$one" = "$two" ] || { echo "two runs differ:"; diff <(echo "$one") <(echo "$two"); exit 1; }
"$sim" --world "$world" --days 840 --save "$dir/midyear.GM2" >/dev/null 2>&1 # the middle of the third year
rest=$("$sim" --world "$dir/midyear.GM2" --days $((days - 840)) 2>/dev/null)
[ "$one" = "$rest" ] || { echo "the resumed run differs:"; diff <(echo "$one") <(echo "$rest"); exit 1; }
companies=$(echo "$one" | awk '$1 == "company"' | wc -l)
[ "$companies" -eq 3 ] || { echo "$companies companies founded, not 3:"; echo "$one"; exit 1; }
# company <id> revenue <passengers> <freight> cash <cash> price <price> from <founding price> trains <n>
echo "$one" | awk '$1 == "company" && ($4 + $5 <= 0 || $13 <= 0 || $9 == $11) { bad = 1 } END { exit bad }' ||
    { echo "a company without revenue or trains, or priced as founded:"; echo "$one"; exit 1; }
hash=$(echo "$one" | awk '$1 == "hash" { print $2 }')
if [ "$repin" = "--repin" ]; then echo "$hash" >"$pin"; echo "pinned $hash"; exit 0; fi
golden=$(cat "$pin")
[ "$hash" = "$golden" ] || { echo "hash $hash, pinned $golden (re-pin on purpose: bash $0 <kdx-sim> <kdx-datakit> --repin):"; echo "$one"; exit 1; }
echo "$one" | grep -v '^train'
