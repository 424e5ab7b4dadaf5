#!/usr/bin/env bash
# Builds everything of the game that does not need SDL2 for 64-bit ARM Linux with Debian's
# cross compiler, into build-aarch64/, and runs its test suites under qemu-user: the rules,
# the computer opponent, the save files and preferences, the engine layer, the shell, the
# board and its session, the screens, the scenes and checkers-cli. The game itself, the
# asset generator and their tests need SDL2 and are left out (-DCHECKERS_WITH_SDL=OFF).
#
# Installs what it needs and lacks (Debian's cross compiler, qemu-user, and the arm64
# libraries through Debian's multiarch), with apt-get as root or through sudo. When this
# machine cannot have them (no such package, no network, no root) it says why, prints
# "skipped" and exits 0; a failing build or test exits non-zero.
#
# Cost: about 7 CPU-minutes to build from scratch (1 when little changed) and 2 to run the
# suites (some 985 tests), so about 4.5 minutes on 2 cores; the first run's installs add
# about half a minute. Each run prints its own figures.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build="build-aarch64"
jobs=$(nproc)
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON

skip() {
  echo "aarch64: skipped: $*"
  exit 0
}

if [[ "$(dpkg --print-architecture 2>/dev/null || true)" == "arm64" ]]; then
  skip "this machine is arm64 itself: ./test.sh builds and tests for it natively"
fi
command -v apt-get >/dev/null 2>&1 || skip "no apt-get on this machine to install the cross tools"

# What the cross build needs: the host's tools and shared headers, and the target's
# libraries (libc6:arm64 comes with them).
host_packages=(g++-aarch64-linux-gnu cmake ninja-build libexpected-dev libcli11-dev)
arm64_packages=(libsqlite3-dev:arm64 libgtest-dev:arm64 libstdc++6:arm64)
if ! command -v qemu-aarch64 >/dev/null 2>&1 && ! command -v qemu-aarch64-static >/dev/null 2>&1; then
  host_packages+=(qemu-user)
fi

installed() { [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" == "install ok installed" ]]; }

missing=()
for pkg in "${host_packages[@]}" "${arm64_packages[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
need_arch=false
dpkg --print-foreign-architectures | grep -qx arm64 || need_arch=true

if [[ ${#missing[@]} -gt 0 || $need_arch == true ]]; then
  if [[ $(id -u) -eq 0 ]]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo)
  else
    skip "missing ${missing[*]:-the arm64 architecture} and no root to install them"
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt_quick=(-o Acquire::Retries=0 -o Acquire::http::Timeout=20 -o Acquire::https::Timeout=20)
  if [[ $need_arch == true ]]; then
    echo "aarch64: adding the arm64 architecture to dpkg"
    "${as_root[@]}" dpkg --add-architecture arm64
  fi
  echo "aarch64: installing ${missing[*]}"
  "${as_root[@]}" apt-get "${apt_quick[@]}" update -qq ||
    skip "apt-get update failed (no network?); missing ${missing[*]}"
  for pkg in "${missing[@]}"; do
    candidate=$(apt-cache policy "$pkg" 2>/dev/null | awk '/Candidate:/ {print $2}')
    [[ -n "$candidate" && "$candidate" != "(none)" ]] || skip "no package $pkg for this machine"
  done
  # Download first: a failing download means the packages cannot be had here, a failing
  # install afterwards is a real error.
  "${as_root[@]}" apt-get "${apt_quick[@]}" install -y -qq --download-only --no-install-recommends \
    "${missing[@]}" || skip "could not download ${missing[*]} (no network?)"
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

TIMEFORMAT="aarch64 %lR wall, %lU user + %lS system CPU"

# The native build's optimisation (-O2, the hot files -O3) without its debug information,
# which would cost a third more compile time; the tests then exercise the same code. The test
# suites compile in batches of files (the batched build), as in the sanitizer builds.
echo "== aarch64: configure and build ($build/)"
time {
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCHECKERS_WITH_SDL=OFF -DCHECKERS_BUILD_BENCH=OFF -DCHECKERS_BATCHED_TESTS=ON \
    -DCHECKERS_WERROR=$werror >/dev/null
  grep -q '^CHECKERS_QEMU_AARCH64:FILEPATH=/' "$build/CMakeCache.txt" ||
    { echo "aarch64: error: the toolchain found no qemu-aarch64" >&2; exit 1; }
  cmake --build "$build" -j "$jobs"
}

# Under qemu-user a started program shares no memory with its parent until it executes
# (qemu turns vfork into fork), so posix_spawn cannot report that the program does not exist:
# the tests that check that report are left to the native run.
emulator_only_fails='^ServiceWebPageOpenerTest\.(FailuresAreLoggedAndNeverThrown|TheCallerHearsOnceOfAPageThatIsNotShown)$'

echo "== aarch64: tests under qemu"
time ctest --test-dir "$build" -j "$jobs" --timeout 120 --output-on-failure \
  -E "$emulator_only_fails"
