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
source "$(dirname "$0")/net_runs.sh"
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
