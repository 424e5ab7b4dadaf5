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

build_and_test() {  # preset, build targets ("all" for everything), extra ctest arguments...
  local preset=$1 target=$2; shift 2
  echo "== $preset"
  cmake --preset "$preset" -DCHECKERS_WERROR=$werror >/dev/null
  # shellcheck disable=SC2086 # several targets are separate words
  cmake --build --preset "$preset" -j "$jobs" --target $target
  ctest --preset "$preset" -j "$jobs" "$@"
}

build_and_test default all
if [[ "${CI:-}" == "true" ]]; then
  build_and_test asan all
  # Only the computer opponent runs on a second thread: its own tests, the board's, and the
  # whole games played against it.
  build_and_test tsan "checkers_tests_ai checkers_tests_board" -R '^Threads|WholeGame'
  # A minute of the save-file reader on generated input (clang++ and libFuzzer); a crash,
  # hang, leak or sanitizer report fails the run.
  fuzz/run.sh 60
fi
