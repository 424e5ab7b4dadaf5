#!/usr/bin/env bash
# Sets up this machine (missing Debian packages), builds what the game needs into build/ (the
# game, its pictures and sounds, its manual pages, and checkers-cli for a machine without a
# display; `cd build && cpack` then packs them) and starts it. The tests and benchmarks are
# ./test.sh's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
echo "== Checking the Debian packages the game needs"
scripts/setup.sh
echo "== Configuring the build in build/"
cmake --preset default >/dev/null
echo "== Building the game, its pictures and sounds (a few minutes the first time)"
cmake --build --preset default --target checkers checkers_assets checkers-cli checkers_docs
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
  echo "== Starting the game (build/checkers $*)"
  exec build/checkers "$@"
fi
# No display to open a window on: watch two computer levels play in the terminal instead.
echo "== No display found: showing a computer match in the terminal (build/checkers needs a display)"
exec build/checkers-cli match --black 3 --white 1 --show
