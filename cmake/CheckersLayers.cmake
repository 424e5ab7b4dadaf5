# The layers' include roots. Every header of the game is included as "layer/Header.h" (for
# example "rules/CheckersLogic.h"), yet no target hands all of src/ to what links it: each
# library gets an include root of its own in the build folder, holding links to its own
# headers only, at the same "layer/Header.h" paths. A file that includes a header of a layer
# its target does not link therefore fails to compile; scripts/check-layers.sh checks the
# direction of every include line on top of that.
#
# The roots end in "src" so that tools filtering on the tree's src/ folder (clang-tidy's
# header filter) treat the linked headers as the tree's own.
set(CHECKERS_LAYER_HEADERS_DIR ${CMAKE_BINARY_DIR}/layer-headers)

# checkers_layer_headers(<target> <glob relative to src/>... [EXCLUDE <regex>])
#
# Makes the headers matched by the globs the public headers of <target> (INTERFACE for a
# header-only library). The globs are checked again at every build, so a header added to
# the folder joins at once, and the link of a header that went is removed.
function(checkers_layer_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "")
  set(_src ${PROJECT_SOURCE_DIR}/src)
  set(_root ${CHECKERS_LAYER_HEADERS_DIR}/${target}/src)

  set(_headers)
  foreach(_glob IN LISTS arg_UNPARSED_ARGUMENTS)
    file(GLOB _found CONFIGURE_DEPENDS ${_src}/${_glob})
    list(APPEND _headers ${_found})
  endforeach()
  if(arg_EXCLUDE)
    list(FILTER _headers EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()

  # Step 1: a link for every header, at its path below src/.
  set(_links)
  foreach(_header IN LISTS _headers)
    file(RELATIVE_PATH _relative ${_src} ${_header})
    set(_link ${_root}/${_relative})
    get_filename_component(_folder ${_link} DIRECTORY)
    file(MAKE_DIRECTORY ${_folder})
    file(CREATE_LINK ${_header} ${_link} SYMBOLIC)
    list(APPEND _links ${_link})
  endforeach()

  # Step 2: links left from headers that were removed or renamed go (only the links: the
  # root holds no folder links, so nothing of the source tree is reached).
  file(GLOB_RECURSE _existing LIST_DIRECTORIES false ${_root}/*)
  foreach(_old IN LISTS _existing)
    if(NOT _old IN_LIST _links)
      file(REMOVE ${_old})
    endif()
  endforeach()

  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  elseif(_type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()
