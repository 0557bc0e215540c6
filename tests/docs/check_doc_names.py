#!/usr/bin/env python3
"""Fails when a doc cites a code name, a member, a test or a source path that no longer exists.

In backticks, a name is an identifier that reads as code: it has an underscore, a capital after a small
letter, a scope (`::`), a member (`.` or `->`) or call brackets. Each of its parts must occur as a whole
word somewhere in src, tests, tools, bench or fuzz (test names are words of the files that register
them). A source file named alone (`world_screens.cpp`) must exist somewhere in those folders. A path
under src/, tests/, tools/, docs/, bench/ or fuzz/ must exist wherever the doc writes it, in backticks or
in prose. Everything else in backticks (texts, numbers, the game's data files) is left alone.

Names a doc cites on purpose as gone or as a pattern are listed in cited_names_allowed.txt beside this
script (or the file given by --allowed). The list is not code: its names do not count as existing, and
an entry no doc cites as missing any more fails, so the list only shrinks.

    check_doc_names.py <root> [--allowed <list>] <doc>...
"""
import os
import re
import sys

args = sys.argv[1:]
root = args.pop(0)
allowed_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cited_names_allowed.txt")
if args[:1] == ["--allowed"]:
    allowed_file = args[1]
    args = args[2:]
docs = args

TOPS = ("src", "tests", "tools", "bench", "fuzz")
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".c", ".sh", ".py", ".awk", ".txt", ".cmake")
# The check's own folder: its list names what is gone, and its self-test's fixtures are not the code.
OWN = os.path.join(root, "tests", "docs")

words = set()
files = set()
for top in TOPS:
    for folder, _, names in os.walk(os.path.join(root, top)):
        if os.path.abspath(folder).startswith(os.path.abspath(OWN)):
            continue
        for name in names:
            files.add(name)
            words.add(os.path.splitext(name)[0])
            if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt":
                with open(os.path.join(folder, name), errors="replace") as f:
                    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))

with open(allowed_file) as f:
    allowed = {line.split("#")[0].strip() for line in f} - {""}

ident = r"[A-Za-z_][A-Za-z0-9_]*"
name_re = re.compile(rf"^(?:{ident}::)*{ident}(?:(?:\.|->){ident})*(?:\(\))?$")
path_re = re.compile(r"^(?:src|tests|tools|docs|bench|fuzz)/[A-Za-z0-9_./*-]+$")
prose_path_re = re.compile(r"(?<![A-Za-z0-9_./-])((?:src|tests|tools|docs|bench|fuzz)/[A-Za-z0-9_./*-]*[A-Za-z0-9_*])")
source_file_re = re.compile(r"^[A-Za-z0-9_-]+(?:\.[A-Za-z0-9_-]+)*\.(?:cpp|h|hpp|c|sh|py|awk|cmake)$")


def path_exists(token):
    if "*" in token:
        return True
    base = os.path.join(root, token.rstrip("/"))
    # A module may be named without its suffix (src/world/view_marks for its .h and .cpp).
    return os.path.exists(base) or os.path.exists(os.path.splitext(base)[0] + ".h")


def name_exists(token):
    """None when the token is not a code name; else whether every part of it exists."""
    if not name_re.match(token):
        return None
    if "." in token:
        # A data file's name (`kdx24_NNN.pcx`, `PALT0000.PAL`) is no member: a member or test case is
        # written in code's own cases (`g_scenario.noExpiry`, `WorldTest.SomeCase`, `x.some_field`).
        last = token.rstrip("()").split(".")[-1]
        if not (re.search(r"[a-z][A-Z]|^[A-Z][a-z]", last) or "_" in last):
            return None
    member = "." in token or "->" in token
    codeish = member or "::" in token or token.endswith("()") or "_" in token.strip("_") or re.search(r"[a-z][A-Z]", token)
    if not codeish or token.isupper():
        return None
    parts = [p for p in re.split(r"::|\.|->|\(\)", token) if p]
    return all(part in words for part in parts)


missing = []
used = set()
for doc in docs:
    with open(os.path.join(root, doc)) as f:
        for lineno, line in enumerate(f, 1):
            cited = set()
            for token in re.findall(r"`([^`\n]+)`", line):
                token = token.strip()
                if path_re.match(token):
                    cited.add(token)
                    ok = path_exists(token)
                elif source_file_re.match(token):
                    ok = token in files
                else:
                    ok = name_exists(token)
                    if ok is None:
                        continue
                if ok:
                    continue
                if token in allowed:
                    used.add(token)
                    continue
                missing.append(f"{doc}:{lineno}: {token}")
            for token in prose_path_re.findall(line):
                if token in cited or path_exists(token):
                    continue
                if token in allowed:
                    used.add(token)
                    continue
                missing.append(f"{doc}:{lineno}: {token}")
for m in missing:
    print(m)
stale = sorted(allowed - used)
for entry in stale:
    print(f"{allowed_file}: {entry} is cited nowhere as missing: remove it from the list")
print(f"{len(missing)} cited names missing, {len(stale)} stale allowed names")
sys.exit(1 if missing or stale else 0)
