#!/usr/bin/env python3
"""The cited-names check on a small tree of its own: each case is one doc line, an allow list, and the
answer the check must give (with the token it must name on a refusal)."""
import os
import subprocess
import sys
import tempfile

check = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_doc_names.py")

CASES = [
    # doc line, allow list, expected missing token or None for a pass
    ("calls `loadWorld()` and `Train::depart`", "", None),
    ("calls `loadWorldAgain()`", "", "loadWorldAgain()"),
    ("calls `Train::arrive`", "", "Train::arrive"),
    ("reads `g_state.clockPass` and `g_state->clockPass`", "", None),
    ("reads `g_state.lostField`", "", "g_state.lostField"),
    ("reads `train->lost_field`", "", "train->lost_field"),
    ("runs `WorldTest.TrainsDepart`", "", None),
    ("runs `WorldTest.TrainsVanish`", "", "WorldTest.TrainsVanish"),
    ("in `world.cpp` beside `world.h`", "", None),
    ("in `gone_file.cpp`", "", "gone_file.cpp"),
    ("saves `kdx24_NNN.pcx` and `PALT0000.PAL`, plays `nexts61m.raw`", "", None),
    ("see `src/world/world.cpp` and src/world/world", "", None),
    ("see `src/world/gone.cpp`", "", "src/world/gone.cpp"),
    ("see src/world/gone.cpp, in prose.", "", "src/world/gone.cpp"),
    ("see the tests in tests/e2e/*.sha256.", "", None),
    ("plain words, `Some text`, `42`, `KITPLAY`", "", None),
    # Listed names pass; the list itself is not code.
    ("the old `lostCall()` is gone", "lostCall()  # gone", None),
    ("`onlyInTheList` is gone", "onlyInTheList", None),
]


def run(root, doc_line, allowed):
    with open(os.path.join(root, "docs", "a.md"), "w") as f:
        f.write("# A doc\n" + doc_line + "\n")
    listed = os.path.join(root, "tests", "docs", "allowed.txt")
    with open(listed, "w") as f:
        f.write(allowed + "\n")
    result = subprocess.run([sys.executable, check, root, "--allowed", listed, "docs/a.md"], capture_output=True, text=True)
    return result.returncode, result.stdout


failures = 0
with tempfile.TemporaryDirectory() as root:
    for folder in ("src/world", "tests/game", "tests/docs", "docs"):
        os.makedirs(os.path.join(root, folder))
    with open(os.path.join(root, "src/world/world.h"), "w") as f:
        f.write("struct Train { static void depart(); };\nstruct State { int clockPass; };\nvoid loadWorld();\n")
    with open(os.path.join(root, "src/world/world.cpp"), "w") as f:
        f.write('#include "world/world.h"\nState g_state;\n')
    with open(os.path.join(root, "tests/game/world_test.cpp"), "w") as f:
        f.write("TEST(WorldTest, TrainsDepart) {}\n")
    # A name that only the check's own folder holds does not exist.
    with open(os.path.join(root, "tests/docs/fixture.py"), "w") as f:
        f.write("onlyInTheList = lostField = 1\n")

    for line, allowed, expected in CASES:
        status, out = run(root, line, allowed)
        if expected is None and status != 0:
            print(f"FAIL: {line!r} was refused:\n{out}")
            failures += 1
        elif expected is not None and (status == 0 or f"docs/a.md:2: {expected}\n" not in out):
            print(f"FAIL: {line!r} did not name {expected!r}:\n{out}")
            failures += 1

    # An entry no doc cites as missing (never cited, or existing again) fails.
    for allowed in ("lostCall", "loadWorld"):
        status, out = run(root, "calls `loadWorld()`", allowed)
        if status == 0 or f"{allowed} is cited nowhere as missing" not in out:
            print(f"FAIL: the stale entry {allowed!r} passed:\n{out}")
            failures += 1

if failures == 0:
    print("cited-names check: every case answered as expected")
sys.exit(1 if failures else 0)
