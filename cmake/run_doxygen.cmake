# Runs doxygen on the reference's Doxyfile and fails, printing what it said,
# when it warned about anything.
#
#   cmake -DDOXYGEN=<doxygen or empty> -DDOXYFILE=<file> -DWARNINGS=<log> -P run_doxygen.cmake
#
# Without doxygen it says so and ends without checking (the suite's test takes
# that message as its skip).
cmake_minimum_required(VERSION 3.20)

if(NOT DOXYGEN)
  message("doxygen is not installed: the API reference is not checked (make docs installs it)")
  return()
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
