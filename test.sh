#!/usr/bin/env bash
# Sets up this machine (missing Debian packages), builds everything and runs every test.
# Every run first checks that no include goes the wrong way between the layers and that no
# circle of includes runs through a folder kept free of them. With CI=true
# the build treats warnings as errors, the tree must be formatted and clean under clang-tidy
# (rules, ai, persistence), and the suite runs twice more: under AddressSanitizer +
# UndefinedBehaviorSanitizer, and its threading tests under ThreadSanitizer.
#
#   ./test.sh            the above
#   ./test.sh --aarch64  only the cross build for 64-bit ARM and its tests under qemu
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
if [[ "${1:-}" == "--aarch64" ]]; then
  exec scripts/test-aarch64.sh
fi
scripts/setup.sh

jobs=$(nproc)
werror=OFF
# CI compiles the default build's test files in batches, as the sanitizer builds do, to keep
# within its processor budget; a run outside CI compiles each file on its own, so a test
# file that leans on another's includes still fails somewhere.
batched=OFF
[[ "${CI:-}" == "true" ]] && werror=ON && batched=ON

build_and_test() {  # preset, build targets ("all" for everything), extra ctest arguments...
  local preset=$1 target=$2; shift 2
  echo "== $preset"
  local options=(-DCHECKERS_WERROR=$werror)
  [[ "$preset" == default ]] && options+=(-DCHECKERS_BATCHED_TESTS=$batched)
  cmake --preset "$preset" "${options[@]}" >/dev/null
  # shellcheck disable=SC2086 # several targets are separate words
  cmake --build --preset "$preset" -j "$jobs" --target $target
  ctest --preset "$preset" -j "$jobs" "$@"
}

echo "== layers"
scripts/check-layers.sh --self-test
scripts/check-layers.sh
scripts/include-cycles.sh --self-test
scripts/include-cycles.sh

build_and_test default all
if [[ "${CI:-}" == "true" ]]; then
  # Formatting of the whole tree, and clang-tidy over the default build's compile commands.
  echo "== lint"
  scripts/lint.sh build
  build_and_test asan all
  # Only the computer opponent and the coach run on a second thread: their own tests, the
  # board's, and the whole games played against the computer.
  build_and_test tsan "checkers_tests_ai checkers_tests_board checkers_tests_session" \
    -R '^Threads|WholeGame|MoveCoach'
  # A minute of the save-file reader on generated input (clang++ and libFuzzer); a crash,
  # hang, leak or sanitizer report fails the run.
  fuzz/run.sh 60
  # The engine and game logic built for 64-bit ARM and tested under qemu; it says
  # "skipped" and passes when the machine cannot get the cross packages.
  scripts/test-aarch64.sh
fi
