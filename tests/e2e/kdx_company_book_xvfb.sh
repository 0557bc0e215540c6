#!/usr/bin/env bash
# The company book under a virtual display, driven by the test-only input script: Start opens the
# kit's map; the side list's company tab and the player's company row (chosen, then opened) open the
# book; page 0 of each of the five tabs is shot with Print Screen, then a page turn. The shots are the
# golden ones (company_book.sha256; KDX_E2E_UPDATE_GOLDEN=1 rewrites them after an intended change).
# Exit 77 (skipped) when no virtual display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
4000 click 770 710
12000 click 640 525
13000 click 640 555
14000 click 640 555
16000 key 44
17000 click 843 154
18000 key 44
19000 click 844 246
20000 key 44
21000 click 845 338
22000 key 44
23000 click 846 430
24000 key 44
25000 click 711 650
26000 key 44
27000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
shots="kdx24_001.pcx kdx24_002.pcx kdx24_003.pcx kdx24_004.pcx kdx24_005.pcx kdx24_006.pcx"
for s in $shots; do [ -f "$s" ] || fail "no shot $s"; done
[ "$(sha256sum kdx24_001.pcx | cut -d' ' -f1)" != "$(sha256sum kdx24_002.pcx | cut -d' ' -f1)" ] ||
    fail "the tabs did not change the book"
[ -n "${KDX_BOOK_SHOTS:-}" ] && cp $shots "$KDX_BOOK_SHOTS"
checkShots "$here/company_book.sha256" $shots
echo "the company book under a virtual display: passed"
