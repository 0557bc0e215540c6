#!/usr/bin/env bash
# The help box under a virtual display, driven by the test-only input script: Start opens the kit's
# map; a right press on the toolbar's turn button opens the help box beside the pointer (the button has
# no help topic, so it shows text 450) and Print Screen shoots it; the right button's release closes
# it and a second shot shows the map again. Both shots are the golden ones (help_box.sha256;
# KDX_E2E_UPDATE_GOLDEN=1 rewrites them after an intended change). Exit 77 (skipped) when no virtual
# display can start.
set -u
KDX=$1
DATAKIT=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/kit_under_xvfb.sh"
inputScript <<'SCRIPT'
road to map
12000 rdown 45 467
13000 key 44
14000 rup 45 467
15000 key 44
16000 close
SCRIPT
runUnderXvfb 900 "$KDX"
[ "$code" -eq 0 ] || fail "exit code $code"
for s in kdx24_001.pcx kdx24_002.pcx; do [ -f "$s" ] || fail "no shot $s"; done
[ "$(sha256sum kdx24_001.pcx | cut -d' ' -f1)" != "$(sha256sum kdx24_002.pcx | cut -d' ' -f1)" ] ||
    fail "the help box did not show, or did not close"
[ -n "${KDX_HELP_SHOTS:-}" ] && cp kdx24_001.pcx kdx24_002.pcx "$KDX_HELP_SHOTS"
checkShots "$here/help_box.sha256" kdx24_001.pcx kdx24_002.pcx
echo "the help box under a virtual display: passed"
