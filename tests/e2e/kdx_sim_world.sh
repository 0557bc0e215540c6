#!/bin/bash
# kdx-sim runs a saved world: the same file run twice ends alike, a file saved after a run and read
# back is the world the run ended with, a run resumed from its halfway file ends alike, a missing file
# is refused, and an empty world runs 10,000 years, past the wrap of the 32-bit minute counter.
set -eu
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$sim" --size 64 --days 0 --save "$dir/start.GM2" >/dev/null 2>&1
[ -s "$dir/start.GM2" ] || { echo "nothing saved"; exit 1; }
one=$("$sim" --world "$dir/start.GM2" --days 30 --save "$dir/end.GM2" 2>/dev/null)
two=$("$sim" --world "$dir/start.GM2" --days 30 2>/dev/null)
[ "$one" = "$two" ] || { echo "two runs differ: $one / $two"; exit 1; }
back=$("$sim" --world "$dir/end.GM2" --days 0 2>/dev/null)
[ "$(echo "$one" | head -1)" = "$(echo "$back" | head -1)" ] || { echo "saved date differs: $one / $back"; exit 1; }
again=$("$sim" --world "$dir/end.GM2" --days 0 --save "$dir/end2.GM2" 2>/dev/null)
reread=$("$sim" --world "$dir/end2.GM2" --days 0 2>/dev/null)
[ "$again" = "$reread" ] || { echo "save and read back differ: $again / $reread"; exit 1; }
# A run saved halfway and run on from its file ends as the unbroken run: the file keeps the random stream.
whole=$("$sim" --world "$dir/start.GM2" --days 40 2>/dev/null)
"$sim" --world "$dir/start.GM2" --days 20 --save "$dir/half.GM2" >/dev/null 2>&1
rest=$("$sim" --world "$dir/half.GM2" --days 20 2>/dev/null)
[ "$whole" = "$rest" ] || { echo "resumed run differs: $whole / $rest"; exit 1; }
if "$sim" --world "$dir/missing.GM2" --days 1 >/dev/null 2>&1; then echo "a missing world was run"; exit 1; fi
long=$("$sim" --size 384 --days 3360000 --step 1440 2>/dev/null)
echo "$long" | grep -q "^date 11830-01-01 00:00" || { echo "10,000 years did not end on 11830-01-01: $long"; exit 1; }
echo ok
