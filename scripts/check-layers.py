#!/usr/bin/python3
"""Checks that every #include under src/ follows the layer table in src/layers.txt.

usage: check-layers.py [SRC_DIR]      (default: the src/ folder beside this script's folder)

Prints one line per wrong-way include, FILE:LINE: what is wrong, and exits with 1 when there
is any, 2 when the table itself is unusable.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")


class TableError(Exception):
    pass


def read_table(path):
    """Returns (order, uses, only, exceptions, windows) from the table file."""
    order, uses, only, exceptions, windows = [], {}, {}, set(), set()
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            head, sep, tail = line.partition(":")
            if not sep:
                raise TableError(f"{path}:{number}: expected 'NAME: ...'")
            head, names = head.strip(), tail.split()
            if head == "windows":
                windows.update(names)
            elif head.startswith("only "):
                only[head[5:].strip()] = set(names)
            elif head.startswith("exception "):
                if len(names) != 1:
                    raise TableError(f"{path}:{number}: an exception names one header")
                exceptions.add((head[10:].strip(), names[0]))
            else:
                if head in uses:
                    raise TableError(f"{path}:{number}: {head} is listed twice")
                for name in names:
                    if name not in uses:
                        raise TableError(
                            f"{path}:{number}: {head} may only use modules listed above it, not {name}")
                order.append(head)
                uses[head] = set(names)
    unknown = windows - set(order)
    if unknown:
        raise TableError(f"{path}: windows: {' '.join(sorted(unknown))} not in the table")
    return order, uses, only, exceptions, windows


def folder_of(rel):
    """'organiser/ui/X.cpp' -> ('organiser', True); 'core/X.h' -> ('core', False)."""
    parts = rel.split("/")
    return parts[0], len(parts) > 2


def check(src):
    table = os.path.join(src, "layers.txt")
    try:
        order, uses, only, exceptions, windows = read_table(table)
    except (OSError, TableError) as e:
        print(f"check-layers: {e}")
        return 2
    modules = set(order)
    problems, used_exceptions = [], set()

    for entry in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, entry)) and entry not in modules:
            problems.append(f"{table}: the folder src/{entry} is not in the table")

    for root, _dirs, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            module, in_ui = folder_of(rel)
            in_ui = in_ui or module in windows
            if module not in modules:
                continue  # reported once as a folder above
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or "/" not in m.group(1):
                        continue
                    header = m.group(1)
                    target, target_ui = folder_of(header)
                    if not os.path.isdir(os.path.join(src, target)):
                        continue  # a system or library header
                    why = rule_broken(os.path.dirname(rel), module, in_ui, target, target_ui,
                                      header, uses, only)
                    if why is None:
                        continue
                    if (rel, header) in exceptions:
                        used_exceptions.add((rel, header))
                        continue
                    problems.append(f"{path}:{number}: {why}")

    for rel, header in sorted(exceptions - used_exceptions):
        print(f"check-layers: note: the exception {rel}: {header} is no longer needed; "
              f"remove it from {table}")
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the layers of {table}")
        return 1
    return 0


def rule_broken(where, module, in_ui, target, target_ui, header, uses, only):
    """Why an include in the folder `where` breaks the table, or None when it is allowed."""
    if target not in uses:
        return f"{where} includes {header}, from src/{target}, which is not in the table"
    if target != module and target not in uses[module]:
        allowed = " ".join(sorted(uses[module])) or "nothing"
        return f"{where} may not include {header}: {module} may use {allowed}"
    if target_ui and not in_ui:
        return f"{where} is logic and may not include the window header {header}"
    if header in only and target != module and module not in only[header]:
        return f"{where} may not include {header}: only {' '.join(sorted(only[header]))} may"
    return None


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(here), "src")
    return check(src)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
