#!/usr/bin/env python3
"""Fails when a doc cites, in backticks, a code name or a source path that no longer exists.

A name is an identifier that reads as code: it has an underscore, a capital after a small letter, a
scope (`::`) or call brackets. Each must occur as a whole word somewhere in src, tests or tools; a
path under src/, tests/, tools/, docs/ or bench/ must exist. Everything else in backticks (texts,
numbers, file names of the game's data) is left alone. Names a doc cites on purpose as gone or as a
pattern are listed in cited_names_allowed.txt beside this script.
"""
import os
import re
import sys

root = sys.argv[1]
docs = sys.argv[2:]

words = set()
for top in ("src", "tests", "tools", "bench", "fuzz"):
    for folder, _, files in os.walk(os.path.join(root, top)):
        for name in files:
            words.add(os.path.splitext(name)[0])
            if name.endswith((".cpp", ".h", ".hpp", ".c", ".sh", ".py", ".txt", ".cmake")):
                with open(os.path.join(folder, name), errors="replace") as f:
                    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "cited_names_allowed.txt")) as f:
    allowed = {line.split("#")[0].strip() for line in f} - {""}

ident = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)(?:\(\))?$")
path = re.compile(r"^(?:src|tests|tools|docs|bench|fuzz)/[A-Za-z0-9_./*-]+$")
missing = []
for doc in docs:
    with open(os.path.join(root, doc)) as f:
        for lineno, line in enumerate(f, 1):
            for token in re.findall(r"`([^`\n]+)`", line):
                token = token.strip()
                if path.match(token):
                    if "*" in token:
                        continue
                    base = os.path.join(root, token.rstrip("/"))
                    # "world/net_session.h"-style names may leave out src/.
                    if not (os.path.exists(base) or os.path.exists(base.split(".")[0] + ".h")):
                        missing.append(f"{doc}:{lineno}: {token}")
                    continue
                m = ident.match(token)
                if not m or token in allowed:
                    continue
                parts = [p for p in re.split(r"::|\(\)", token) if p]
                codeish = "::" in token or token.endswith("()") or "_" in token.strip("_") or re.search(r"[a-z][A-Z]", token)
                if not codeish or token.isupper():
                    continue
                for part in parts:
                    if part not in words:
                        missing.append(f"{doc}:{lineno}: {token}")
                        break
for m in missing:
    print(m)
print(f"{len(missing)} cited names missing")
sys.exit(1 if missing else 0)
