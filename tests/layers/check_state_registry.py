#!/usr/bin/env python3
"""Every module's reset reaches the program's state registry: a function `void reset...()` declared
at the top of a header from the engine up to the app is named in the table of
src/app/state_registry.cpp, or called from the body of a reset or release the table reaches, or listed
in the allow list with the reason it stays out. Prints each reset left out, and each listed name that
is no longer declared or that the table now reaches (so that the list only shrinks); fails on either.
Resets reached only through a hook, or called by other code than a reset, are the list's to name.

A window module (a .cpp of src/screens, src/detail_windows or src/editor) keeps its mutable state as
the members of one struct: the only mutable variable it defines at file scope (in any namespace, the
anonymous one too) is one instance of a type whose name ends in State, so that its reset is one
assignment of a fresh struct. Constants and function-local statics are not counted. Any other such
variable fails unless the allow list names it with its file, and a listed one no longer defined fails.
    check_state_registry.py <repository root> <allow list>
The allow list: one or more reset names a line, or a file and its variables (`src/screens/a.cpp:
g_hooks`), then `# the reason`; a line without a reason fails."""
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
# The folders whose modules keep their state in one struct.
STATE_FOLDERS = ["screens", "detail_windows", "editor"]


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r"//[^\n]*", "", text)


def strip_source(text):
    """Comments, strings, characters and preprocessor lines blanked, the lines kept."""
    text = re.sub(r'R"(\w*)\((.*?)\)\1"', lambda m: '""' + "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"'(?:\\.|[^'\\\n])+'", "' '", text)
    text = strip_comments(text)
    return re.sub(r"^[ \t]*#[^\n]*(?:\\\n[^\n]*)*", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.M)


def outside_brackets(text):
    """The text outside any parenthesis, bracket or brace."""
    out, depth = [], 0
    for c in text:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def is_function_head(head):
    head = " ".join(head.split())
    head = re.sub(r"(\s*\b(const|noexcept|override|final|mutable)\b|\s*->\s*[\w:<>*&, ]+)*$", "", head)
    if head.startswith("[") or re.search(r"=\s*\[", head) or not head.endswith(")"):
        return False
    return "=" not in outside_brackets(head)


def file_scope_statements(text):
    """(line, statement) for each statement outside every brace but a namespace's; a brace's contents
    are given as {}. A function's body ends its definition; any other brace goes on to a semicolon."""
    out, parts, line, i = [], [], None, 0
    while i < len(text):
        c = text[i]
        if c == "{":
            head = "".join(parts)
            if re.search(r"(\bnamespace\b[\w\s:]*|\bextern\s*\"\"\s*)$", head):
                parts, line = [], None
                i += 1
                continue
            end = i + len(braced(text, i))
            parts.append("{}")
            i = end
            if is_function_head(head):
                parts, line = [], None
            continue
        if c == "}":  # a namespace's end
            parts, line = [], None
        elif c == ";":
            statement = " ".join("".join(parts).split())
            if statement:
                out.append((line, statement))
            parts, line = [], None
        else:
            if line is None and not c.isspace():
                line = text.count("\n", 0, i) + 1
            parts.append(c)
        i += 1
    return out


TYPE_DEFINITION = re.compile(r"^(?:typedef\s+)?(?:enum(?:\s+class|\s+struct)?|struct|class|union)\b[^=]*?\{\}")


def mutable_variables(statement):
    """(name, type) of each mutable variable a file-scope statement defines; type is the last name
    of the declared type, or "" for a pointer, an array or a function pointer."""
    s = statement
    if re.match(r"^(using|typedef|template|static_assert|namespace|friend)\b", s):
        return []
    if re.match(r"^extern\b", s) and "=" not in outside_brackets(s):
        return []  # a declaration of a variable defined elsewhere
    kind = TYPE_DEFINITION.match(s)
    if kind:
        s = s[kind.end():].strip()
        if not s:
            return []  # a type's definition alone
    elif re.match(r"^(enum|struct|class|union)\b[\s\w:]*$", s):
        return []  # a forward declaration
    if re.search(r"\bconstexpr\b", outside_brackets(s)):
        return []
    declarators, depth, current = [], 0, ""
    for c in s:
        depth += {"(": 1, "[": 1, "{": 1, "<": 1, ")": -1, "]": -1, "}": -1, ">": -1}.get(c, 0)
        if c == "," and depth == 0:
            declarators.append(current)
            current = ""
        else:
            current += c
    declarators.append(current)
    first = declarators[0]
    pointer = re.search(r"\(\s*\*\s*(const\s+)?(\w+)\s*\)\s*\(", first)
    if pointer:
        return [] if pointer.group(1) else [(pointer.group(2), "")]
    if "=" not in outside_brackets(first) and "{" not in first and re.search(r"\)\s*(const|noexcept)?\s*$", first):
        return []  # a function's declaration
    head = re.match(r"^(.*?)([A-Za-z_]\w*)\s*$", outside_brackets(re.split(r"=|\{", first, 1)[0]).strip())
    if not head:
        return []
    base = kind.group(0) if kind else head.group(1)
    found = []
    for n, declarator in enumerate(declarators):
        before = re.split(r"=|\{", declarator, 1)[0]
        name = re.search(r"([*&\s]*)([A-Za-z_]\w*)\s*$", outside_brackets(before).strip())
        if not name:
            continue
        declared = (head.group(1) if not kind else "") + (name.group(1) if n else "")
        if "*" in declared:
            if re.search(r"\*\s*const\s*$", declared):
                continue
        elif re.search(r"\bconst\b", base if kind else declared):
            continue
        if kind:
            words = re.findall(r"(?:struct|class|union)\s+(\w+)", base)
        else:
            words = re.findall(r"[A-Za-z_]\w*", declared)
        plain = "*" not in declared and "[" not in before
        found.append((name.group(2), words[-1] if words and plain else ""))
    return found


def state_variable_faults(root, allowed):
    """Each mutable file-scope variable of a window module beyond its one State instance and the
    allowed ones, as (file, line, message); and the allowed ones no module defines any longer."""
    faults, seen = [], set()
    for folder in STATE_FOLDERS:
        for source in sorted((root / "src" / folder).rglob("*.cpp")):
            rel = source.relative_to(root).as_posix()
            instance = None
            for line, statement in file_scope_statements(strip_source(source.read_text(errors="replace"))):
                for name, kind in mutable_variables(statement):
                    if (rel, name) in allowed:
                        seen.add((rel, name))
                    elif kind.endswith("State") and instance is None:
                        instance = name
                    elif kind.endswith("State"):
                        faults.append((rel, line, f"{name} is a second State instance beside {instance}: "
                                                  f"one struct holds the module's state"))
                    else:
                        faults.append((rel, line, f"{name} is mutable state outside the module's State "
                                                  f"struct: make it a member, or list it with its reason"))
    return faults, seen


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
    listed, variables = {}, {}
    for number, line in enumerate(pathlib.Path(allow_path).read_text().splitlines(), 1):
        names, _, reason = line.partition("#")
        names = names.split()
        if not names:
            continue
        if not reason.strip():
            print(f"{allow_path}:{number}: no reason given for {' '.join(names)}")
            status = 1
        if names[0].endswith(".cpp:"):
            for name in names[1:]:
                variables[(names[0][:-1], name)] = number
            continue
        for name in names:
            listed[name] = number

    faults, seen = state_variable_faults(root, variables)
    for rel, line, message in faults:
        print(f"{rel}:{line}: {message} ({allow_path})")
        status = 1
    for (rel, name), number in sorted(variables.items()):
        if (rel, name) not in seen:
            print(f"{allow_path}:{number}: \"{name}\" is no longer a variable of {rel}: remove it from the list")
            status = 1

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
