# Runs doxygen on the reference's Doxyfile and fails, printing what it said,
# when it warned about anything.
#
#   cmake -DDOXYGEN=<doxygen or empty> -DDOXYFILE=<file> -DWARNINGS=<log> -P run_doxygen.cmake
#
# Exits with 77 (the suite's skip code) when there is no doxygen.
cmake_minimum_required(VERSION 3.20)

if(NOT DOXYGEN)
  message("doxygen is not installed: the API reference is not checked (make docs installs it)")
  cmake_language(EXIT 77)
endif()
file(REMOVE ${WARNINGS})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(warnings "")
if(EXISTS ${WARNINGS})
  file(READ ${WARNINGS} warnings)
endif()
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "doxygen failed (status ${status}):\n${warnings}${err}")
endif()
message(STATUS "the API reference is complete")
