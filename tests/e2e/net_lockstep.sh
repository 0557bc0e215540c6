#!/bin/bash
# Machines in lockstep: kdx-sim processes host and join one session over UDP on loopback, start one
# world through the set-up commands as the set-up screen does, and play it on the real clock; each
# prints its hash after the last day and the hashes must be one, with no desync report. The world is
# the kit's computer rivals' world as a map (maps/KITRIVALS.MP2), whose limits admit a human in each of
# its four chairmen's seats (the saved game seats only its one human player). Three machines for two
# game years over a clean network; four for one year with KDX_NET_IMPAIR losing 10 % of the datagrams
# and lagging them 200 ms. Then a client whose figures are changed outside commands (--corrupt) is
# reported by the host (text 2320 with the player-figure bit, 4) and every machine runs the reseed,
# command 43.
#   net_lockstep.sh <kdx-sim> <kdx-datakit>
set -eu
source "$(dirname "$0")/net_processes.sh"
# Each run its own port range, so that runs of several test processes do not meet.
base=$((40000 + ($$ % 1000) * 16))

# run <name> <world> <days> <machines> [client-1 options]: starts the host and the clients, waits.
run() {
    local name=$1 world=$2 days=$3 n=$4 first=${5:-}
    pids=()
    KDX_NET_PORT=$base "$sim" --world "$world" --days "$days" --host "$name" --seats "$n" --seed 77 \
        >"$dir/$name.0" 2>"$dir/$name.0.err" &
    pids+=($!)
    for ((i = 1; i < n; i++)); do
        local extra=""
        [ $i -eq 1 ] && extra=$first
        # shellcheck disable=SC2086
        KDX_NET_PORT=$base "$sim" --world "$world" --days "$days" --join 127.0.0.1 $extra \
            >"$dir/$name.$i" 2>"$dir/$name.$i.err" &
        pids+=($!)
    done
    local bad=0
    for p in "${pids[@]}"; do wait "$p" || bad=1; done
    pids=()
    base=$((base + 16))
    if [ $bad -ne 0 ]; then
        echo "$name: a machine failed"
        for ((i = 0; i < n; i++)); do echo "--- machine $i"; cat "$dir/$name.$i" "$dir/$name.$i.err"; done
        return 1
    fi
}
hashes() { cat "$dir/$1".[0-9] | awk '$1 == "hash" { print $2 }' | sort -u; }
oneHash() {
    local name=$1 n=$2
    local count
    count=$(cat "$dir/$name".[0-9] | awk '$1 == "hash"' | wc -l)
    [ "$count" -eq "$n" ] || { echo "$name: $count of $n machines printed a hash"; return 1; }
    [ "$(cat "$dir/$name".[0-9] | awk '$1 == "start" { print $3 }' | sort -u | wc -l)" -eq 1 ] ||
        { echo "$name: the machines started apart:"; grep -H "start hash" "$dir/$name".[0-9]; return 1; }
    [ "$(hashes "$name" | wc -l)" -eq 1 ] || { echo "$name: hashes differ:"; grep -H hash "$dir/$name".[0-9]; return 1; }
    ! grep -q "^report" "$dir/$name".[0-9] || { echo "$name: a desync was reported:"; grep -H "^report" "$dir/$name".[0-9]; return 1; }
    echo "$name: $n machines, hash $(hashes "$name") (${SECONDS} s into the run)"
}

world="$dir/kit/maps/KITRIVALS.MP2"
run clean "$world" 672 3
oneHash clean 3

KDX_NET_IMPAIR=100,0,0,200,0 run impaired "$world" 336 4
oneHash impaired 4

# Six months: the reseed the report posts runs at the host's next release, about two seconds of play
# (some fifty days at speed 10) after the month's report that finds the change.
run corrupt "$world" 168 3 "--corrupt 20"
grep -q "^report 2320: .* - 4$" "$dir/corrupt.0" || { echo "the host reported no desync of the player figure:"; cat "$dir/corrupt.0"; exit 1; }
for i in 0 1 2; do
    grep -q "^command 43 " "$dir/corrupt.$i" || { echo "machine $i ran no command 43:"; cat "$dir/corrupt.$i"; exit 1; }
done
echo "corrupt: reported ($(grep -m1 '^report' "$dir/corrupt.0")), command 43 on every machine (${SECONDS} s)"
