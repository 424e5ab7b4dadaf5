#!/usr/bin/env bash
# Finds circles of #include between the files of src/.
#
#   scripts/include-cycles.sh               fails on a circle through a folder kept free of them
#   scripts/include-cycles.sh --all         lists every circle of src/ and the figures per folder
#   scripts/include-cycles.sh --root DIR    looks at DIR/src instead (a copy of the tree)
#   scripts/include-cycles.sh --free A,B    keeps the folders A and B free instead of FREE
#   scripts/include-cycles.sh --self-test   proves the check finds circles and passes a clean tree
#
# A unit is a header with its source file (board/HintOverlay.h and board/HintOverlay.cpp are
# the unit board/HintOverlay): a unit includes another when any of its files does. A circle is
# a set of units each of which reaches every other by includes, so that none of them can be
# built, read or tested without the rest; a forward declaration is no include and makes none.
# Includes are looked up as the compiler does (beside the including file first, then from
# src/). Every circle through a folder of FREE is printed, its units and the includes inside
# it; the exit status is 1 when there is one.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

exec python3 - "$here" "$@" <<'PYTHON'
import os
import re
import subprocess
import sys
import tempfile

# Folders (relative to src/) that must stay free of circles: a circle with a unit in one of
# them fails the check. A folder joins once its last circle is broken.
FREE = [
    "ai",
    "app",
    "base",
    "board",
    "cli",
    "persistence",
    "platform/core",
    "platform/headless",
    "platform/input",
    "platform/media",
    "platform/sdl",
    "platform/services",
    "platform/view",
    "rules",
    "scenes",
    "screens",
    "shell",
    "ui_util",
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def unit_of(rel):
    return os.path.splitext(rel)[0]


def folder_of(unit):
    return os.path.dirname(unit)


def read_graph(src):
    """The units under `src` and, for each, the set of units it includes."""
    arrows = {}
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            unit = unit_of(os.path.relpath(path, src))
            targets = arrows.setdefault(unit, set())
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    found = None
                    beside = os.path.normpath(os.path.join(folder, m.group(1)))
                    rooted = os.path.normpath(os.path.join(src, m.group(1)))
                    if os.path.isfile(beside):
                        found = beside
                    elif os.path.isfile(rooted):
                        found = rooted
                    if found is None:
                        continue
                    other = unit_of(os.path.relpath(found, src))
                    if other != unit:
                        targets.add(other)
    for targets in list(arrows.values()):
        for t in targets:
            arrows.setdefault(t, set())
    return arrows


def circles(arrows):
    """The strongly connected sets of more than one unit (Tarjan's algorithm, iteratively)."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    found = []
    counter = 0
    for start in sorted(arrows):
        if start in index:
            continue
        work = [(start, iter(sorted(arrows[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, rest = work[-1]
            advanced = False
            for nxt in rest:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(arrows[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[unit] = min(low[unit], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                members = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    members.append(top)
                    if top == unit:
                        break
                if len(members) > 1:
                    found.append(sorted(members))
    return sorted(found)


def inner_arrows(arrows, members):
    inside = set(members)
    return sorted((u, v) for u in members for v in arrows[u] if v in inside)


def is_free(unit, free):
    folder = folder_of(unit)
    return any(folder == f or folder.startswith(f + "/") for f in free)


def describe(arrows, members):
    lines = [f"a circle of {len(members)} units: " + ", ".join(members)]
    for u, v in inner_arrows(arrows, members):
        lines.append(f"    {u} includes {v}")
    return lines


def figures(arrows, found):
    """Units, include arrows between units, circles and arrows inside circles, per folder."""
    rows = {}
    for unit, targets in arrows.items():
        row = rows.setdefault(folder_of(unit), [0, 0, 0, 0])
        row[0] += 1
        row[1] += sum(1 for t in targets if folder_of(t) == folder_of(unit))
    for members in found:
        touched = sorted({folder_of(u) for u in members})
        for folder in touched:
            rows[folder][2] += 1
        for u, v in inner_arrows(arrows, members):
            if folder_of(u) == folder_of(v):
                rows[folder_of(u)][3] += 1
    out = ["folder: units, arrows inside the folder, circles touching it, their arrows inside it"]
    for folder in sorted(rows):
        units, inside, count, circled = rows[folder]
        out.append(f"  {folder or '.'}: {units}, {inside}, {count}, {circled}")
    return out


def self_test(script):
    clean = {
        "src/board/Grid.h": "#pragma once\n",
        "src/board/Turns.h": '#pragma once\n#include "board/Grid.h"\nclass Views;\n',
        "src/board/Turns.cpp": '#include "board/Turns.h"\n',
        "src/board/Views.h": '#pragma once\n#include "board/Turns.h"\n',
        "src/board/Views.cpp": '#include "board/Views.h"\n#include <vector>\n',
        # A circle outside the folders kept free is no failure.
        "src/platform/World.h": '#pragma once\n#include "platform/Scene.h"\n',
        "src/platform/Scene.h": '#pragma once\n',
        "src/platform/Scene.cpp": '#include "platform/World.h"\n',
    }
    broken = {
        # The turn cycle's source reaching back up to the views that include its header.
        "src/board/Turns.cpp": '#include "board/Turns.h"\n#include "Views.h"\n',
    }
    failures = []
    with tempfile.TemporaryDirectory() as root:
        def write(tree):
            for rel, text in tree.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)

        def run(*args):
            return subprocess.run(["bash", script, "--root", root, "--free", "board", *args],
                                  capture_output=True, text=True)

        write(clean)
        ok = run()
        if ok.returncode != 0:
            failures.append("a tree with no circle in the free folders failed:\n" + ok.stdout)
        listed = run("--all")
        if "platform/Scene, platform/World" not in listed.stdout:
            failures.append("--all did not list the circle outside the free folders:\n"
                            + listed.stdout)
        write(broken)
        bad = run()
        if bad.returncode != 1:
            failures.append(f"a circle in a free folder gave exit status {bad.returncode}, not 1")
        for want in ["a circle of 2 units: board/Turns, board/Views",
                     "board/Turns includes board/Views", "board/Views includes board/Turns"]:
            if want not in bad.stdout:
                failures.append(f"not reported: {want}\n" + bad.stdout)
        if "platform" in bad.stdout:
            failures.append("a circle outside the free folders was reported:\n" + bad.stdout)
    if failures:
        print("include-cycles self-test FAILED:", file=sys.stderr)
        for f in failures:
            print("  " + f, file=sys.stderr)
        return 1
    print("include-cycles self-test: passed (a circle of two units found, a clean tree passed)")
    return 0


def main(argv):
    scripts = argv[0]
    args = argv[1:]
    script = os.path.join(scripts, "include-cycles.sh")
    root = os.path.dirname(scripts)
    if args == ["--self-test"]:
        return self_test(script)
    every = False
    free = FREE
    while args:
        if args[0] == "--all":
            every = True
            args = args[1:]
        elif args[0] == "--root" and len(args) >= 2:
            root = args[1]
            args = args[2:]
        elif args[0] == "--free" and len(args) >= 2:
            free = [f for f in args[1].split(",") if f]
            args = args[2:]
        else:
            print("usage: scripts/include-cycles.sh [--root DIR] [--free A,B] [--all] | "
                  "--self-test", file=sys.stderr)
            return 2
    src = os.path.join(root, "src")
    if not os.path.isdir(src):
        print(f"include-cycles: no folder {src}", file=sys.stderr)
        return 2
    arrows = read_graph(src)
    found = circles(arrows)
    if every:
        for members in found:
            print("\n".join(describe(arrows, members)))
        print("\n".join(figures(arrows, found)))
        return 0
    failing = [m for m in found if any(is_free(u, free) for u in m)]
    for members in failing:
        print("\n".join(describe(arrows, members)))
    if failing:
        print(f"include-cycles: {len(failing)} circle(s) of includes through folders kept free "
              "of them (FREE in scripts/include-cycles.sh)", file=sys.stderr)
        return 1
    return 0


sys.exit(main(sys.argv[1:]))
PYTHON
