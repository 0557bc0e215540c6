#!/usr/bin/env bash
# kdx-datakit makes the folder it is given, parents included, and refuses one it can't make before
# doing any work (no pack is written anywhere); so does its contact-sheet command.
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

"$DATAKIT" "$tmp/new/deeper" || fail "a new nested folder was refused"
[ -d "$tmp/new/deeper/DATA" ] || fail "no DATA folder in the new folder"
echo "datakit folder: ok"
