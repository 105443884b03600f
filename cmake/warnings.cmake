# The warning flags of every target: the desktop build, the board build and,
# through the installed package's config, programs built on their own.
set(SOMARIK_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
# GCC 12 at -O3 reports overlapping copies inside std::string's own
# concatenation that cannot happen (the report is about its library's code,
# not ours); later versions no longer make it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SOMARIK_WARNINGS -Wno-restrict)
endif()
