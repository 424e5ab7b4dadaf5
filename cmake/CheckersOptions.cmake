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
