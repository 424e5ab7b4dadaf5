# Installing and packaging: `cmake --install` lays out the usual tree (bin/, the assets
# under share/checkers/, a desktop entry and its icon), and `cpack` turns the same tree into
# a Debian package whose dependencies are declared, so installing it pulls them in.
include(GNUInstallDirs)

install(TARGETS checkers-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(CHECKERS_WITH_SDL)
  install(TARGETS checkers RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The game looks for its assets beside itself, then in ../share/checkers/assets: the place
  # they get here, relative to bin/, wherever the tree is installed or unpacked.
  # The game's icons are drawn into assets/icon/hicolor/ in the icon theme's own layout and
  # go to the theme, not among the assets: the game finds its window icon there too.
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/
    DESTINATION ${CMAKE_INSTALL_DATADIR}/checkers/assets
    PATTERN .assetgen-files EXCLUDE
    PATTERN icon EXCLUDE)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/icon/hicolor
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/data/checkers.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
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
set(CPACK_PACKAGE_CONTACT "The checkers developers <checkers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Checkers against the computer or a friend")
set(CPACK_PACKAGE_DESCRIPTION "A casual checkers game against the computer or a second \
player on one screen, on three board sizes. Includes checkers-cli, the rules engine and the \
computer opponent from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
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
    CHECKERS_VERSION="${PROJECT_VERSION}")
  add_dependencies(checkers_tests_app checkers-cli)
endif()
