#!/usr/bin/env bash
# Sets up this machine (missing Debian packages), builds the game into build/ and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
# Until the game window exists, watch two computer levels play each other.
exec build/checkers-cli match --black 3 --white 1 --show "$@"
