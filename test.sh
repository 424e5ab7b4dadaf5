#!/usr/bin/env bash
# Sets up this machine (missing Debian packages), builds everything and runs every test.
# With CI=true the build treats warnings as errors and the suite runs twice more: under
# AddressSanitizer + UndefinedBehaviorSanitizer, and its threading tests under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/setup.sh

jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

build_and_test() {  # preset, extra ctest arguments...
  local preset=$1; shift
  echo "== $preset"
  cmake --preset "$preset" -DCHECKERS_WERROR=$werror >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" "$@"
}

build_and_test default
if [[ "${CI:-}" == "true" ]]; then
  build_and_test asan
  build_and_test tsan -R '^Threads'
fi
