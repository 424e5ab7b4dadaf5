#!/usr/bin/env bash
# Fails on an include that goes the wrong way between the game's layers.
#
#   scripts/check-layers.sh               checks every #include line under src/
#   scripts/check-layers.sh --root DIR    checks DIR/src instead (a copy of the tree)
#   scripts/check-layers.sh --self-test   proves the check catches wrong-way includes
#
# Each file under src/ belongs to a layer by its folder; a layer may include its own headers
# and those of the layers it lists below, nothing else. An include is looked up the way the
# compiler does (beside the including file first, then from src/), so a relative include
# cannot slip past. SDL headers belong to the SDL backend alone. Every broken rule is printed
# as "file:line: what is wrong"; the exit status is 1 when there is one.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

exec python3 - "$here" "$@" <<'PYTHON'
import os
import re
import subprocess
import sys
import tempfile

# Folders (relative to src/, most specific first) and the layer each one holds.
LAYER_OF_FOLDER = [
    ("platform/headless", "platform/headless"),
    ("platform/sdl", "platform/sdl"),
    ("platform/core", "platform/core"),
    ("platform/media", "platform/media"),
    ("platform/input", "platform/input"),
    ("platform/services", "platform/services"),
    ("platform/store", "platform/store"),
    ("platform/objects", "platform/objects"),
    ("platform/ui", "platform/ui"),
    ("platform/view", "platform/view"),
    ("platform/time", "platform/time"),
    ("persistence/nrbf", "persistence/nrbf"),
    ("base", "base"),
    ("rules", "rules"),
    ("ai", "ai"),
    ("platform", "platform"),
    ("persistence", "persistence"),
    ("stageproof", "stageproof"),
    ("ui_util", "ui_util"),
    ("shell", "shell"),
    ("board", "board"),
    ("session", "session"),
    ("screens", "screens"),
    ("scenes", "scenes"),
    ("app", "app"),
    ("cli", "cli"),
]

# The desktop implementations of the application services are a library above the engine
# layer's service interfaces: only the app installs them.
DESKTOP_SERVICES = re.compile(r"^platform/services/Desktop[^/]*$")

# The engine layer's folders, from the bottom up; each may include the ones before it. A
# file directly in src/platform/ is above them all.
PLATFORM_FOLDERS = ["platform/core", "platform/media", "platform/input", "platform/services",
                    "platform/store", "platform/objects", "platform/ui", "platform/view",
                    "platform/time"]
PLATFORM = PLATFORM_FOLDERS + ["platform"]

# The includes up the engine's folders that are left, by including and included unit (a
# header with its source): the world makes and runs the tweens and the UI input, and the
# preference store reports through the current world.
UPWARD_INCLUDES = {
    ("platform/objects/World", "platform/time/Tween"),
    ("platform/objects/World", "platform/ui/UiInput"),
    ("platform/store/PreferenceStore", "platform/objects/World"),
}

GAME = ["shell", "persistence", "ui_util", "rules", "ai", *PLATFORM, "base"]

# What each layer may include besides itself.
ALLOWED = {
    "base": [],
    "rules": ["base"],
    "ai": ["rules", "base"],
    **{folder: PLATFORM_FOLDERS[:i] + ["base"] for i, folder in enumerate(PLATFORM_FOLDERS)},
    "platform": PLATFORM_FOLDERS + ["base"],
    "platform/headless": PLATFORM,
    "platform/sdl": PLATFORM + ["base"],
    "platform/services (desktop)": PLATFORM,
    "persistence/nrbf": ["base"],
    "persistence": ["persistence/nrbf", "rules", *PLATFORM, "base"],
    "ui_util": PLATFORM,
    "shell": [*PLATFORM, "persistence", "ui_util", "rules", "base"],
    # The board knows no session: whatever plays on it hears its events.
    "board": ["shell", "persistence", "rules", "ai", *PLATFORM, "base"],
    # The session makes the board of every game and hears its events.
    "session": GAME + ["board"],
    # The menus and screens sit on the game session: the settings screen acts on a game.
    "screens": GAME + ["board", "session"],
    # Scenes build everything of the game but know no backend and no program.
    "scenes": GAME + ["persistence/nrbf", "board", "session", "screens"],
    # The game's program puts it all together: the SDL backend, desktop services, scenes.
    # The headless backend is the tests' alone: the app's scripted input goes through the
    # SDL backend's window input.
    "app": GAME + ["persistence/nrbf", "board", "session", "screens", "scenes",
                   "platform/sdl", "platform/services (desktop)"],
    # The stages' proofs: the analysis engine on the catalogue the persistence layer reads.
    "stageproof": ["persistence", "rules", "ai", "base"],
    "cli": ["stageproof", "rules", "ai", "persistence", "persistence/nrbf", "base"],
}

# The only layer whose files may include SDL's headers.
SDL_LAYERS = {"platform/sdl"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def unit_of(rel):
    """A header and its source are one unit: the path without its suffix."""
    return os.path.splitext(rel)[0]


def layer_of(rel):
    """The layer of a path relative to src/, or None when no folder rule covers it."""
    if DESKTOP_SERVICES.match(rel):
        return "platform/services (desktop)"
    for folder, layer in LAYER_OF_FOLDER:
        if rel == folder or rel.startswith(folder + "/"):
            return layer
    return None


def check(src):
    """Every broken rule under `src`, as "file:line: message" lines."""
    problems = []
    top = os.path.dirname(src)
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            shown = os.path.relpath(path, top)
            layer = layer_of(rel)
            if layer is None:
                problems.append(f"{shown}:1: the folder of this file has no layer rule "
                                "(add it to scripts/check-layers.sh)")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, start=1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    problem = check_include(src, path, layer, m.group(1), m.group(2))
                    if problem:
                        problems.append(f"{shown}:{number}: {problem}")
    return problems


def check_include(src, path, layer, bracket, name):
    folder = os.path.dirname(path)
    if name == "SDL.h" or name.startswith("SDL") or name.startswith("SDL2/"):
        if layer not in SDL_LAYERS:
            return (f'{layer} includes the SDL header <{name}>; only the SDL backend '
                    "(src/platform/sdl/) may")
        return None
    # The file is found as the compiler would: beside the including file (quoted includes
    # only), then from src/.
    target = None
    if bracket == '"':
        beside = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(beside):
            target = beside
    if target is None:
        rooted = os.path.normpath(os.path.join(src, name))
        if os.path.isfile(rooted):
            target = rooted
    if target is None:
        if bracket == "<":
            return None  # a system or package header
        return f'{layer} includes "{name}", which is no file of src/'
    # The layer of what it found must be the file's own or one it may include.
    rel = os.path.relpath(target, src)
    other = layer_of(rel)
    if other is None:
        return f'{layer} includes "{name}" from a folder with no layer rule'
    if other == layer or other in ALLOWED[layer]:
        return None
    if (unit_of(os.path.relpath(path, src)), unit_of(rel)) in UPWARD_INCLUDES:
        return None
    may = ", ".join(ALLOWED[layer]) or "nothing but itself"
    return f'{layer} may not include "{name}" ({other}); {layer} may include: {may}'


def self_test(script):
    """Runs the check on a small tree with known wrong-way includes, and on a clean one."""
    files = {
        "src/base/Result.h": "#pragma once\n",
        "src/rules/CheckersLogic.h": '#pragma once\n#include "base/Result.h"\n',
        "src/ai/MinimaxAgents.h": '#pragma once\n#include "rules/CheckersLogic.h"\n',
        "src/platform/World.h": "#pragma once\n",
        "src/platform/sdl/SdlBackend.h": '#pragma once\n#include "platform/World.h"\n',
        "src/platform/sdl/SdlBackend.cpp": "#include <SDL.h>\n",
        "src/shell/Boot.cpp": '#include "platform/World.h"\n#include "rules/CheckersLogic.h"\n',
        "src/platform/headless/HeadlessBackend.h": '#pragma once\n#include "platform/World.h"\n',
        "src/app/CheckersApp.cpp": '#include "platform/sdl/SdlBackend.h"\n',
        "src/board/CheckerBoard.h": '#pragma once\n#include "rules/CheckersLogic.h"\n',
        "src/session/GameManager.h": '#pragma once\n#include "board/CheckerBoard.h"\n',
        # An engine folder on one below it, and one of the includes up that are left.
        "src/platform/objects/Scene.h": '#pragma once\n#include "platform/core/Math.h"\n',
        "src/platform/core/Math.h": "#pragma once\n",
        "src/platform/time/Tween.h": '#pragma once\n#include "platform/objects/Scene.h"\n',
        "src/platform/objects/World.cpp": '#include "platform/time/Tween.h"\n',
    }
    wrong = {
        # The rules engine reaching up into the computer opponent.
        "src/rules/TurnGenerator.cpp": '#include "rules/CheckersLogic.h"\n'
                                       '#include "ai/MinimaxAgents.h"\n',
        # The same, by a path relative to the including file.
        "src/rules/Perft.cpp": '#include "../ai/MinimaxAgents.h"\n',
        # SDL above the platform layer.
        "src/shell/Miscs.cpp": "// Loads pictures.\n#include <SDL2/SDL.h>\n",
        # The engine layer reaching its SDL backend.
        "src/platform/Scene.cpp": '#include "sdl/SdlBackend.h"\n',
        # A folder nobody gave a rule.
        "src/widgets/Knob.cpp": "\n",
        # The game's program on the tests' backend.
        "src/app/InputScript.cpp": '#include "platform/headless/HeadlessBackend.h"\n',
        # The board reaching up into the session that plays on it.
        "src/board/CheckerBoard.cpp": '#include "board/CheckerBoard.h"\n'
                                      '#include "session/GameManager.h"\n',
        # The engine's maths reaching up into its scenes, and a scene into the tweens.
        "src/platform/core/Math.cpp": '#include "platform/objects/Scene.h"\n',
        "src/platform/objects/Scene.cpp": '#include "platform/time/Tween.h"\n',
    }
    expected = [
        'src/rules/TurnGenerator.cpp:2: rules may not include "ai/MinimaxAgents.h" (ai)',
        'src/rules/Perft.cpp:1: rules may not include "../ai/MinimaxAgents.h" (ai)',
        "src/shell/Miscs.cpp:2: shell includes the SDL header <SDL2/SDL.h>",
        'src/platform/Scene.cpp:1: platform may not include "sdl/SdlBackend.h" (platform/sdl)',
        "src/widgets/Knob.cpp:1: the folder of this file has no layer rule",
        'src/app/InputScript.cpp:1: app may not include "platform/headless/HeadlessBackend.h" '
        "(platform/headless)",
        'src/board/CheckerBoard.cpp:2: board may not include "session/GameManager.h" (session)',
        'src/platform/core/Math.cpp:1: platform/core may not include '
        '"platform/objects/Scene.h" (platform/objects)',
        'src/platform/objects/Scene.cpp:1: platform/objects may not include '
        '"platform/time/Tween.h" (platform/time)',
    ]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        def write(tree):
            for rel, text in tree.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)

        def run():
            return subprocess.run(["bash", script, "--root", root], capture_output=True,
                                  text=True)

        write(files)
        clean = run()
        if clean.returncode != 0:
            failures.append("a tree with only allowed includes failed:\n" + clean.stdout)

        write(wrong)
        broken = run()
        if broken.returncode != 1:
            failures.append(f"wrong-way includes gave exit status {broken.returncode}, not 1")
        lines = broken.stdout.splitlines()
        for want in expected:
            if not any(line.startswith(want) for line in lines):
                failures.append(f"not reported: {want}")
        if len(lines) != len(expected):
            failures.append(f"{len(lines)} lines reported, {len(expected)} expected:\n"
                            + broken.stdout)
    if failures:
        print("check-layers self-test FAILED:", file=sys.stderr)
        for f in failures:
            print("  " + f, file=sys.stderr)
        return 1
    print(f"check-layers self-test: passed ({len(expected)} wrong-way includes caught, "
          "a clean tree passed)")
    return 0


def main(argv):
    scripts = argv[0]
    args = argv[1:]
    script = os.path.join(scripts, "check-layers.sh")
    root = os.path.dirname(scripts)
    if args == ["--self-test"]:
        return self_test(script)
    if len(args) == 2 and args[0] == "--root":
        root = args[1]
    elif args:
        print("usage: scripts/check-layers.sh [--root DIR | --self-test]", file=sys.stderr)
        return 2
    src = os.path.join(root, "src")
    if not os.path.isdir(src):
        print(f"check-layers: no folder {src}", file=sys.stderr)
        return 2
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) go the wrong way", file=sys.stderr)
        return 1
    return 0


sys.exit(main(sys.argv[1:]))
PYTHON
