# Installing and packaging: `cmake --install` lays out the usual tree under GNUInstallDirs'
# folders (the programs, the assets under share/checkers/, the icons, the desktop entry and
# AppStream metadata, the manual pages, the copyright and the changelog), and `cpack` turns
# the same tree into a Debian package whose dependencies are declared, so installing it
# pulls them in.
include(GNUInstallDirs)

# Debian keeps games in /usr/games (and /usr/local/games); OFF installs into bin/ instead.
option(CHECKERS_INSTALL_GAMES "Install the programs into games/ rather than bin/" ON)
set(CHECKERS_INSTALL_GAMESDIR games CACHE PATH "Where the programs go with CHECKERS_INSTALL_GAMES")
if(CHECKERS_INSTALL_GAMES)
  set(_programs_dir ${CHECKERS_INSTALL_GAMESDIR})
else()
  set(_programs_dir ${CMAKE_INSTALL_BINDIR})
endif()
# The desktop entry and the metadata name the game's ids, the metadata its version.
set(CHECKERS_APP_ID com.example.checkers)
set(CHECKERS_MAINTAINER "Checkers packaging team <packages@checkers.example.com>")
set(CHECKERS_HOMEPAGE "https://checkers.example.com/")

# The changelog's latest entry is the package's version: the two move together.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog _latest LIMIT_COUNT 1)
if(NOT _latest MATCHES "^checkers \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog begins with '${_latest}', not version ${PROJECT_VERSION}")
endif()

# The installed programs are stripped, as the package's are, and lose the compiler's notes
# that stripping leaves: the debug information stays in the build. OFF strips only when
# asked (`cmake --install --strip`, and CPack always asks).
option(CHECKERS_INSTALL_STRIPPED "Strip the programs a plain cmake --install installs" ON)
if(CHECKERS_INSTALL_STRIPPED)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)
    set(CMAKE_INSTALL_DO_STRIP 1)
  endif()")
endif()
install(TARGETS checkers-cli RUNTIME DESTINATION ${_programs_dir})
if(CHECKERS_WITH_SDL)
  install(TARGETS checkers RUNTIME DESTINATION ${_programs_dir})
endif()
if(CMAKE_OBJCOPY)
  set(_installed checkers-cli)
  if(CHECKERS_WITH_SDL)
    list(APPEND _installed checkers)
  endif()
  foreach(_program IN LISTS _installed)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_programs_dir}/${_program}\")
      endif()")
  endforeach()
endif()

# Manual pages: the version filled in, compressed as Debian keeps them (no name or time
# stamp in the gzip header, so the same source gives the same bytes).
find_program(CHECKERS_GZIP gzip REQUIRED)
set(_manuals)
foreach(_page checkers.6 checkers-cli.6)
  set(VERSION ${PROJECT_VERSION})
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${_page} ${CMAKE_BINARY_DIR}/man/${_page} @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${_page}.gz
    COMMAND ${CHECKERS_GZIP} -9n -c ${_page} > ${_page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${_page}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    COMMENT "Compressing the manual page ${_page}")
  list(APPEND _manuals ${CMAKE_BINARY_DIR}/man/${_page}.gz)
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${CHECKERS_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/debian/changelog >
          ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(checkers_docs ALL DEPENDS ${_manuals} ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(CHECKERS_WITH_SDL)
  # The game looks for its assets beside itself, then in ../share/checkers/assets: the place
  # they get here, relative to the programs' folder, wherever the tree is installed or
  # unpacked. The icons are drawn into assets/icon/hicolor/ in the icon theme's own layout
  # and go to the theme, not among the assets: the game finds its window icon there too.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/checkers/assets
    PATTERN .assetgen-files EXCLUDE
    PATTERN icon EXCLUDE)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/icon/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/data/checkers.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/data/${CHECKERS_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
else()
  # Without the game the asset folder holds the stage catalogue alone, where checkers-cli
  # looks for it.
  install(FILES ${CMAKE_BINARY_DIR}/assets/stages.txt
    DESTINATION ${CMAKE_INSTALL_DATADIR}/checkers/assets)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME checkers)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The checkers developers")
# A role address of the project, at the domain of its web pages, not a person's.
set(CPACK_PACKAGE_CONTACT "${CHECKERS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual draughts game against the computer or a friend")
# The extended description as Debian shows it: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
A game of checkers, also called draughts, in a window shaped like a
phone's screen: play the red pieces against the computer at one of four
difficulties (Easy, Medium, Hard and Expert), or take turns with a friend
on the same screen.

It plays on boards of 6 x 6, 8 x 8 and 10 x 10 squares, under American or
International rules or rules of your own (compulsory captures, the longest
capture only, men capturing backwards, flying kings), and keeps a saved
game for each difficulty, best times and 300 stages. Hints, a coach that
shows the best turn, a high-contrast board and play by keyboard alone are
there too.

The package also holds checkers-cli, the game's rules engine and computer
opponent on the command line.]=])
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CHECKERS_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# xz, as Debian packs its own: the programs and the sounds shrink to a third (the pictures are
# compressed already).
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries come from dpkg-shlibdeps where it works; the font is no library, so
# it is always named (the SDL backend opens DejaVu Sans from fonts-dejavu-core's folder).
find_program(CHECKERS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CHECKERS_DPKG_SHLIBDEPS AND NOT CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libsqlite3-0, libsdl2-2.0-0, libsdl2-image-2.0-0, "
    "libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, fonts-dejavu-core")
  string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
include(CPack)

# The package test builds the package with this build's own CPack configuration and runs
# the programs from it.
if(TARGET checkers_tests_app)
  target_compile_definitions(checkers_tests_app PRIVATE
    CHECKERS_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}"
    CHECKERS_CPACK_CONFIG="${CMAKE_BINARY_DIR}/CPackConfig.cmake"
    CHECKERS_PACKAGED_CLI_PATH="$<TARGET_FILE:checkers-cli>"
    CHECKERS_PROGRAMS_DIR="${_programs_dir}"
    CHECKERS_APP_ID="${CHECKERS_APP_ID}"
    CHECKERS_PACKAGE_HARDENED=$<BOOL:${CHECKERS_HARDENED}>
    CHECKERS_VERSION="${PROJECT_VERSION}")
  add_dependencies(checkers_tests_app checkers-cli checkers_docs)
endif()
