#!/usr/bin/env python3
"""Every module's reset reaches the program's state registry: a function `void reset...()` declared
at the top of a header from the engine up to the app is named in the table of
src/app/state_registry.cpp, or called from the body of a reset or release the table reaches, or listed
in the allow list with the reason it stays out. Prints each reset left out, and each listed name that
is no longer declared or that the table now reaches (so that the list only shrinks); fails on either.
Resets reached only through a hook, or called by other code than a reset, are the list's to name.
    check_state_registry.py <repository root> <allow list>
The allow list: one or more names a line, then `# the reason`; a line without a reason fails."""
import pathlib
import re
import sys

REGISTRY = "src/app/state_registry.cpp"
TABLE = "kStateResets"
# The platform is set up afresh by plat::init; the launcher and the programs keep no module state.
FOLDERS = ["engine", "ui", "world", "railway", "economy", "sim", "net", "mapview", "screens",
           "detail_windows", "editor", "app"]

DECLARED = re.compile(r"^void\s+(reset[A-Z]\w*)\s*\(\s*(?:void)?\s*\)\s*;", re.M)
DEFINED = re.compile(r"^(?:static\s+|inline\s+)*void\s+(\w+)\s*\(\s*(?:void)?\s*\)\s*\{", re.M)
# A call by its bare name: no member call through . or ->, no qualified name.
CALL = re.compile(r"(?<![\w.>:])([A-Za-z_]\w*)\s*\(")
FOLLOWED = re.compile(r"(reset|release)[A-Z]")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"//[^\n]*", "", text)


def braced(text, start):
    """The text from the brace at start to its partner."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[start:i + 1]
    return text[start:]


def main(root, allow_path):
    root = pathlib.Path(root)
    declared = {}
    for folder in FOLDERS:
        for header in sorted((root / "src" / folder).rglob("*.h")):
            if header == (root / REGISTRY).with_suffix(".h"):
                continue  # the registry's own entry points
            for name in DECLARED.findall(strip_comments(header.read_text(errors="replace"))):
                declared.setdefault(name, header.relative_to(root).as_posix())

    bodies = {}
    for source in sorted((root / "src").rglob("*.cpp")):
        text = strip_comments(source.read_text(errors="replace"))
        for m in DEFINED.finditer(text):
            bodies.setdefault(m.group(1), []).append(braced(text, m.end() - 1))

    registry = root / REGISTRY
    if not registry.exists():
        print(f"{REGISTRY}: missing")
        return 1
    text = strip_comments(registry.read_text(errors="replace"))
    table = re.search(TABLE + r"\s*\[\s*\]\s*=\s*\{", text)
    if not table:
        print(f"{REGISTRY}: no table {TABLE}[] found")
        return 1
    entries = set(re.findall(r"\b([A-Za-z_]\w*)\b", braced(text, table.end() - 1)))

    reached, queue = set(), [n for n in entries if n in bodies or n in declared]
    while queue:
        name = queue.pop()
        if name in reached:
            continue
        reached.add(name)
        for body in bodies.get(name, []):
            queue += [c for c in CALL.findall(body) if FOLLOWED.match(c) and c not in reached]

    status = 0
    listed = {}
    for number, line in enumerate(pathlib.Path(allow_path).read_text().splitlines(), 1):
        names, _, reason = line.partition("#")
        names = names.split()
        if not names:
            continue
        if not reason.strip():
            print(f"{allow_path}:{number}: no reason given for {' '.join(names)}")
            status = 1
        for name in names:
            listed[name] = number

    for name, header in sorted(declared.items(), key=lambda item: (item[1], item[0])):
        if name not in reached and name not in listed:
            print(f"{header}: {name} is a module's reset the state registry ({REGISTRY}) never reaches: "
                  f"put it in the table, or in the allow list with the reason it stays out")
            status = 1
    for name, number in sorted(listed.items()):
        if name not in declared:
            print(f"{allow_path}:{number}: \"{name}\" is no longer declared: remove it from the list")
            status = 1
        elif name in reached:
            print(f"{allow_path}:{number}: \"{name}\" is reached by the registry now: remove it from the list")
            status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
