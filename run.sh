#!/usr/bin/env bash
# Sets up this machine (missing Debian packages), builds the game into build/ and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
  exec build/checkers "$@"
fi
# No display to open a window on: watch two computer levels play in the terminal instead.
echo "No display found; showing a computer match in the terminal (build/checkers needs a display)."
exec build/checkers-cli match --black 3 --white 1 --show
