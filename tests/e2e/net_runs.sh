# The lockstep runs' helpers, sourced after net_processes.sh: start a session of kdx-sim processes
# and check that they ended on one hash.
# Each run its own port range, so that runs of several test processes do not meet (KDX_NET_RUNS_PORT
# sets the first, for loops run side by side).
base=${KDX_NET_RUNS_PORT:-$((40000 + ($$ % 1000) * 16))}

# The damage KDX_NET_IMPAIR ("loss,dup,reorder,lag,jitter[,seed]") asks for, on machine $1: with a seed
# given, from a seed of the machine's own, the seed plus 100 for each machine after the host.
impairFor() {
    [ -n "${KDX_NET_IMPAIR:-}" ] || return 0
    local loss dup reorder lag jitter seed
    IFS=, read -r loss dup reorder lag jitter seed <<<"$KDX_NET_IMPAIR"
    if [ -z "$seed" ]; then echo "KDX_NET_IMPAIR=$KDX_NET_IMPAIR"; return 0; fi
    echo "KDX_NET_IMPAIR=$loss,$dup,$reorder,$lag,$jitter,$((seed + 100 * $1))"
}

# run <name> <world> <days> <machines> [client-1 options]: starts the host and the clients, waits.
run() {
    local name=$1 world=$2 days=$3 n=$4 first=${5:-}
    pids=()
    # shellcheck disable=SC2046
    env $(impairFor 0) KDX_NET_PORT=$base "$sim" --world "$world" --days "$days" --host "$name" --seats "$n" --seed 77 \
        >"$dir/$name.0" 2>"$dir/$name.0.err" &
    pids+=($!)
    for ((i = 1; i < n; i++)); do
        local extra=""
        [ $i -eq 1 ] && extra=$first
        # shellcheck disable=SC2086,SC2046
        env $(impairFor "$i") KDX_NET_PORT=$base "$sim" --world "$world" --days "$days" --join 127.0.0.1 $extra \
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

