#!/bin/bash
# Three kdx-sim machines in lockstep over a network losing 30 % of their datagrams, run again and
# again (20 times unless a count is given): every run must start and end on one hash. Too long for
# the suite; run by hand when the session or the lockstep changes.
#   net_lockstep_loss_loop.sh <kdx-sim> <kdx-datakit> [runs] [days]
set -eu
source "$(dirname "$0")/net_processes.sh"
source "$(dirname "$0")/net_runs.sh"
runs=${3:-20}
days=${4:-168}
world="$dir/kit/maps/KITRIVALS.MP2"
for ((r = 1; r <= runs; r++)); do
    KDX_NET_IMPAIR=300,0,0,0,0,$r run "loss$r" "$world" "$days" 3
    oneHash "loss$r" 3
done
echo "$runs runs at 30 % loss, each on one hash"
