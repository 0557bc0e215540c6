# What the layer checks' self-tests share: a case's answer judged against the one expected. Uses the
# test's $tmp/out (the check's output) and counts into $failures.
#   judge <check's status> pass|fail <the case, for the message> <pattern a refusal must print>
judge() {
    local status=$1 expected=$2 what=$3 pattern=$4
    if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
        echo "FAIL: $what was refused:"; cat "$tmp/out"; failures=$((failures + 1))
    elif [ "$expected" = fail ] && { [ "$status" -eq 0 ] || ! grep -qE "$pattern" "$tmp/out"; }; then
        echo "FAIL: $what was not refused as /$pattern/"; cat "$tmp/out"; failures=$((failures + 1))
    fi
}
