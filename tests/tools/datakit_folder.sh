#!/usr/bin/env bash
# kdx-datakit makes the folder it is given, parents included, and refuses one it can't make before
# doing any work (no pack is written anywhere); so does its contact-sheet command. A word starting with
# '-' is refused with the usage, not made into a folder.
set -u
DATAKIT=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

: > "$tmp/plain"
"$DATAKIT" "$tmp/plain/kit" 2> "$tmp/err" && fail "a folder under a file was accepted"
grep -q "cannot make the folder" "$tmp/err" || fail "no refusal message: $(cat "$tmp/err")"
[ -z "$(find "$tmp" -name '*.names')" ] || fail "packs written before the refusal"
"$DATAKIT" --sheet "$tmp/plain/sheets" 2> "$tmp/err" && fail "a sheet folder under a file was accepted"
grep -q "cannot make the folder" "$tmp/err" || fail "no refusal message for the sheets: $(cat "$tmp/err")"

# An option word is never taken for a folder: a mistyped --help writes nothing.
for word in --help -h; do
    (cd "$tmp" && "$DATAKIT" "$word" 2> "$tmp/err") && fail "$word was taken as a folder"
    grep -q "usage:" "$tmp/err" || fail "no usage for $word: $(cat "$tmp/err")"
    (cd "$tmp" && "$DATAKIT" --sheet "$word" 2> /dev/null) && fail "--sheet $word was taken as a folder"
    [ ! -e "$tmp/$word" ] || fail "a folder named $word was made"
done

"$DATAKIT" "$tmp/new/deeper" || fail "a new nested folder was refused"
[ -d "$tmp/new/deeper/DATA" ] || fail "no DATA folder in the new folder"
echo "datakit folder: ok"
