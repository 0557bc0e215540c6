#!/usr/bin/env bash
# The company book's money as the chairman meets it, under a virtual display: Start opens the kit's map,
# whose local player chairs a company; the side list's company tab and a double click on its row open
# the book, whose overview turns to its next pages; tabs 1 to 4 are turned to; on the finance tab the
# bond link's offer is accepted and the bond shows in the list, then the dividend is raised twice in its
# dialog and the page shows the new dividend. Print Screen shoots each step; every shot must differ from
# the one before, and the pinned ones match. Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
# Shots: 1 the overview; 2 its next pages; 3-6 tabs 1 to 4; 7 the bond's offer; 8 the bond listed;
# 9 the dividend dialog raised twice; 10 the finance page after it.
inputScript <<'SCRIPT'
road to map
12000 click 669 527
13000 click 600 560
13100 click 600 560
15000 key 44
15500 click 685 590
17000 key 44
17500 click 842 251
19000 key 44
19500 click 842 343
21000 key 44
21500 click 842 435
23000 key 44
23500 click 842 523
25000 key 44
25500 click 686 227
27000 key 44
27500 key 13
29000 key 44
29500 click 686 284
31000 click 684 304
31500 click 684 304
32500 key 44
33000 click 486 536
34500 key 44
35500 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
numberedShots 10 "${KDX_FINANCE_SHOTS:-}"
checkEachShotNew "${shots[@]}"
checkShots "$here/company_finance.sha256" "${shots[@]}"
echo "the company book's bond and dividend under a virtual display: passed"
