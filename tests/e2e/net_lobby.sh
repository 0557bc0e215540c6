#!/bin/bash
# A lobby's start: two kdx-sim processes started with "/A" and KDX_LOBBY on loopback, one hosting, one
# joining, each in its own game folder. The host chooses the kit's KITRIVALS map, held under another
# file name, which the joiner's folder lacks: the joiner must receive it from the host, byte for byte,
# before both enter the game, where the set-up line of both named the scenario as its header does, and
# they start with one world hash and still share one after a fortnight of play.
#   net_lobby.sh <kdx-sim> <kdx-datakit>
set -eu
source "$(dirname "$0")/net_processes.sh"
kitSeconds=$SECONDS
# The host's file is named apart from the scenario it holds.
mv "$dir/kit/maps/KITRIVALS.MP2" "$dir/kit/maps/rivals.MP2"
# The joiner's folder holds another map, not the chosen one.
mkdir -p "$dir/joiner/maps" "$dir/joiner/games"
cp "$dir/kit/maps/KITSMALL.MP2" "$dir/joiner/maps/"
# Each run its own port range of 16, so that runs of several test processes do not meet; above the
# lockstep run's ranges (40000 to 56031).
export KDX_NET_PORT=$((57000 + ($$ % 500) * 16))

show() {
    for f in host joiner; do echo "--- $f"; cat "$dir/$f.out" "$dir/$f.err"; done
}
KDX_LOBBY="host;127.0.0.1;Lobby game;Host" "$sim" --lobby /A1 --world "$dir/kit/maps/rivals.MP2" \
    --seats 2 --seed 77 --days 14 >"$dir/host.out" 2>"$dir/host.err" &
host=$!
pids+=("$host")
# The joiner's lobby finds the session at the address once: it is started when the host hosts.
until grep -q "^kdx-sim: hosting" "$dir/host.err"; do
    kill -0 "$host" 2>/dev/null || { echo "the host stopped before hosting"; show; exit 1; }
    sleep 0.1
done
KDX_LOBBY="join;127.0.0.1;;Joiner" "$sim" --lobby /A1 --folder "$dir/joiner" --days 14 \
    >"$dir/joiner.out" 2>"$dir/joiner.err" &
joiner=$!
pids+=("$joiner")
bad=0
wait "$host" || bad=1
wait "$joiner" || bad=1
pids=()
[ $bad -eq 0 ] || { echo "a machine failed"; show; exit 1; }

grep -q "^kdx-sim: joined as player" "$dir/joiner.err" || { echo "the joiner did not join through the lobby"; show; exit 1; }
# The received map lands under the older extension when no file of the newer one is there.
received=$(ls "$dir/joiner/maps/" | grep -i '^KITRIVALS\.' || true)
[ "$(echo "$received" | grep -c .)" -eq 1 ] || { echo "the joiner holds no single received map: $received"; show; exit 1; }
cmp "$dir/kit/maps/rivals.MP2" "$dir/joiner/maps/$received" || { echo "the received map differs from the host's"; exit 1; }
for f in host joiner; do
    grep -qx "set-up line KITRIVALS" "$dir/$f.out" ||
        { echo "the $f's set-up line does not name the scenario KITRIVALS"; show; exit 1; }
done
for what in "start hash" hash; do
    values=$(cat "$dir/host.out" "$dir/joiner.out" | awk -v w="$what" 'index($0, w " ") == 1 { print $NF }')
    [ "$(echo "$values" | grep -c .)" -eq 2 ] || { echo "not both machines printed their $what"; show; exit 1; }
    [ "$(echo "$values" | sort -u | wc -l)" -eq 1 ] || { echo "the machines' ${what}es differ"; show; exit 1; }
done
echo "lobby start: map received as maps/$received, $(grep "^start hash" "$dir/host.out"), $(grep "^hash" "$dir/host.out") (kit ${kitSeconds} s, start and play $((SECONDS - kitSeconds)) s)"
