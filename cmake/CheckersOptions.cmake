# Compiler settings shared by every target of the game: warnings, and the sanitizer
# passes that CI runs.
add_library(checkers_options INTERFACE)
add_library(checkers::options ALIAS checkers_options)
target_compile_options(checkers_options INTERFACE -Wall -Wextra -Wpedantic)
if(CHECKERS_WERROR)
  target_compile_options(checkers_options INTERFACE -Werror)
endif()

if(CHECKERS_SANITIZE)
  if(CHECKERS_SANITIZE STREQUAL "thread")
    set(_flags -fsanitize=thread)
  else()
    set(_flags -fsanitize=${CHECKERS_SANITIZE} -fno-sanitize-recover=all)
  endif()
  target_compile_options(checkers_options INTERFACE ${_flags} -fno-omit-frame-pointer)
  target_link_options(checkers_options INTERFACE ${_flags})
endif()

# Debian's hardening, as its packages are built: fortified string and memory functions,
# strong stack protectors, format-string checks, a read-only relocation table resolved at
# start (relro, bindnow) and position-independent executables. The flags come from
# dpkg-buildflags where it is installed (with every hardening feature asked for), without
# its optimisation, debug and path-mapping flags, which stay the build type's. Off for the
# sanitizer builds, whose own checks the fortified functions would hide; the fortified
# functions need optimisation, so a Debug build goes without them.
option(CHECKERS_HARDENING "Build with Debian's hardening flags" ON)
set(CHECKERS_HARDENED OFF)
if(CHECKERS_HARDENING AND NOT CHECKERS_SANITIZE)
  set(CHECKERS_HARDENED ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  find_program(CHECKERS_DPKG_BUILDFLAGS dpkg-buildflags)
  if(CHECKERS_DPKG_BUILDFLAGS)
    foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${CHECKERS_DPKG_BUILDFLAGS} --get ${_kind}
        OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE _status)
      if(NOT _status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${_kind} failed")
      endif()
      separate_arguments(_flags UNIX_COMMAND "${_flags}")
      list(FILTER _flags EXCLUDE REGEX "^-g[0-9]*$|^-O[0-9s]*$|^-f(file|debug|macro)-prefix-map=")
      set(_hardening_${_kind} ${_flags})
    endforeach()
  else()
    set(_hardening_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(_hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(_hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()
  foreach(_flag IN LISTS _hardening_CPPFLAGS)
    if(_flag MATCHES "^-D_FORTIFY_SOURCE")
      target_compile_options(checkers_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:${_flag}>)
    else()
      target_compile_options(checkers_options INTERFACE ${_flag})
    endif()
  endforeach()
  target_compile_options(checkers_options INTERFACE ${_hardening_CXXFLAGS})
  target_link_options(checkers_options INTERFACE ${_hardening_LDFLAGS})
endif()
