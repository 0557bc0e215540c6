#!/bin/bash
# kdx-sim machines (three unless a number is given) in lockstep over a network losing 30 % of their
# datagrams, run again and again (20 times unless a count is given): every run must start and end on
# one hash. Each machine damages its traffic from a seed of its own, the run's number plus 100 for each
# machine after the host. Too long for the suite; run by hand when the session or the lockstep changes.
#   net_lockstep_loss_loop.sh <kdx-sim> <kdx-datakit> [runs] [days] [machines] [first run]
# (several loops at once each take their own runs, and so their own seeds and ports).
set -eu
source "$(dirname "$0")/net_processes.sh"
source "$(dirname "$0")/net_runs.sh"
runs=${3:-20}
days=${4:-168}
machines=${5:-3}
first=${6:-1}
world="$dir/kit/maps/KITRIVALS.MP2"
for ((r = first; r < first + runs; r++)); do
    KDX_NET_IMPAIR=300,0,0,0,0,$r run "loss$r" "$world" "$days" "$machines"
    oneHash "loss$r" "$machines"
done
echo "$runs runs of $machines machines at 30 % loss, each on one hash"
