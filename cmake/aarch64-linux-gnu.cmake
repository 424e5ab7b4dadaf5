# Cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu) and
# the arm64 packages of Debian's multiarch (libsqlite3-dev:arm64, libgtest-dev:arm64,
# libstdc++6:arm64), which install their libraries into /usr/lib/aarch64-linux-gnu beside
# the host's.
#
#   cmake -S . -B build-aarch64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCHECKERS_WITH_SDL=OFF
#
# The built test programs run through qemu-user, so `ctest` works as on the host.
# scripts/test-aarch64.sh installs what this needs and does all of it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(_triple aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${_triple}-gcc)
set(CMAKE_CXX_COMPILER ${_triple}-g++)
find_program(CMAKE_AR ${_triple}-ar)
find_program(CMAKE_RANLIB ${_triple}-ranlib)
find_program(CMAKE_STRIP ${_triple}-strip)

# Debian's multiarch layout: the target's libraries and arch-specific headers live in
# aarch64-linux-gnu folders under the host's own /usr, and the architecture-independent
# headers (tl-expected, CLI11) are shared. With the library architecture set, CMake looks
# for libraries and package files in the aarch64-linux-gnu folders and never in the host's
# own, so nothing built for x86-64 gets linked by mistake.
set(CMAKE_LIBRARY_ARCHITECTURE ${_triple})

# Built programs run under qemu-user: gtest_discover_tests lists the cases through it and
# ctest runs every test through it. They load the arm64 C and C++ runtime that multiarch
# installs (libc6:arm64, libstdc++6:arm64, under /lib/aarch64-linux-gnu), exactly as on an
# arm64 machine. Not the cross compiler's copy under /usr/aarch64-linux-gnu (qemu's -L): its
# dynamic loader is an older build than multiarch's C library, and threads started by that
# mix never run.
find_program(CHECKERS_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static)
if(CHECKERS_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CHECKERS_QEMU_AARCH64})
endif()
