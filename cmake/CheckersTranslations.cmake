# The game's texts in other languages, through gettext. po/checkers.pot holds every message
# of the game's sources (target `checkers-pot` remakes it; the test `TranslationsPotCurrent`
# fails when it is stale), po/<language>.po one language each (po/LINGUAS lists them). The
# build compiles each into locale/<language>/LC_MESSAGES/checkers.mo beside the programs,
# where the game finds them, and installs them under share/locale.
include(GNUInstallDirs)
find_program(CHECKERS_XGETTEXT xgettext REQUIRED)
find_program(CHECKERS_MSGFMT msgfmt REQUIRED)
find_program(CHECKERS_MSGMERGE msgmerge REQUIRED)

set(CHECKERS_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(STRINGS ${CHECKERS_PO_DIR}/LINGUAS CHECKERS_LANGUAGES REGEX "^[a-zA-Z_]+$")

# The sources whose texts the game shows: every layer of the game but the rules engine,
# the computer and the command-line tool, which speak English only.
file(GLOB_RECURSE CHECKERS_TRANSLATED_SOURCES RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/*.cpp ${PROJECT_SOURCE_DIR}/src/platform/*.h
  ${PROJECT_SOURCE_DIR}/src/ui_util/*.cpp ${PROJECT_SOURCE_DIR}/src/ui_util/*.h
  ${PROJECT_SOURCE_DIR}/src/shell/*.cpp ${PROJECT_SOURCE_DIR}/src/shell/*.h
  ${PROJECT_SOURCE_DIR}/src/board/*.cpp ${PROJECT_SOURCE_DIR}/src/board/*.h
  ${PROJECT_SOURCE_DIR}/src/session/*.cpp ${PROJECT_SOURCE_DIR}/src/session/*.h
  ${PROJECT_SOURCE_DIR}/src/screens/*.cpp ${PROJECT_SOURCE_DIR}/src/screens/*.h
  ${PROJECT_SOURCE_DIR}/src/scenes/*.cpp ${PROJECT_SOURCE_DIR}/src/scenes/*.h
  ${PROJECT_SOURCE_DIR}/src/persistence/*.cpp ${PROJECT_SOURCE_DIR}/src/persistence/*.h)
list(SORT CHECKERS_TRANSLATED_SOURCES)
set(CHECKERS_XGETTEXT_ARGS --from-code=UTF-8 --language=C++ --sort-by-file --add-comments=TRANSLATORS:
  --package-name=checkers --msgid-bugs-address=packages@checkers.example.com
  --keyword=tr --keyword=trc:1c,2 --keyword=trn:1,2 --keyword=trMark --keyword=trMarkIn:1c,2
  --flag=trn:1:c-format --flag=trn:2:c-format)

add_custom_target(checkers-pot
  COMMAND ${CHECKERS_XGETTEXT} ${CHECKERS_XGETTEXT_ARGS} -o ${CHECKERS_PO_DIR}/checkers.pot
          ${CHECKERS_TRANSLATED_SOURCES}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "Collecting the game's messages into po/checkers.pot")
# Brings every language's catalogue up to the messages of po/checkers.pot.
set(_merges)
foreach(_language IN LISTS CHECKERS_LANGUAGES)
  list(APPEND _merges COMMAND ${CHECKERS_MSGMERGE} --quiet --update --backup=none
       --no-fuzzy-matching ${CHECKERS_PO_DIR}/${_language}.po ${CHECKERS_PO_DIR}/checkers.pot)
endforeach()
add_custom_target(checkers-po-update ${_merges} DEPENDS checkers-pot
  COMMENT "Merging po/checkers.pot into every language")

set(_catalogues)
foreach(_language IN LISTS CHECKERS_LANGUAGES)
  set(_mo ${CMAKE_BINARY_DIR}/locale/${_language}/LC_MESSAGES/checkers.mo)
  add_custom_command(OUTPUT ${_mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${_language}/LC_MESSAGES
    COMMAND ${CHECKERS_MSGFMT} --check -o ${_mo} ${CHECKERS_PO_DIR}/${_language}.po
    DEPENDS ${CHECKERS_PO_DIR}/${_language}.po
    COMMENT "Compiling the ${_language} catalogue")
  list(APPEND _catalogues ${_mo})
endforeach()
add_custom_target(checkers-catalogues ALL DEPENDS ${_catalogues})
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION ${CMAKE_INSTALL_DATADIR}/locale)

# The catalogues are the same on every architecture: a cross build leaves their checks to the
# native one (under an emulator the tools would be started as foreign programs).
if(CHECKERS_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME TranslationsPotCurrent
    COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${CHECKERS_XGETTEXT} "-DARGS=${CHECKERS_XGETTEXT_ARGS}"
            "-DSOURCES=${CHECKERS_TRANSLATED_SOURCES}" -DPOT=${CHECKERS_PO_DIR}/checkers.pot
            -DOUT=${CMAKE_BINARY_DIR}/checkers-current.pot
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckPotCurrent.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(TranslationsPotCurrent PROPERTIES LABELS translations)
endif()

if(CHECKERS_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME TranslationsCataloguesComplete
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-catalogues.py
            ${CHECKERS_PO_DIR} ${CHECKERS_MSGFMT})
  set_tests_properties(TranslationsCataloguesComplete PROPERTIES LABELS translations)
endif()
