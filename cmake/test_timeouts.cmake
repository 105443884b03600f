# Fails naming every test of the build in DIR that has no timeout: a test
# without one that hangs holds the whole run instead of failing by name.
#   cmake -DCTEST=ctest -DDIR=build -P cmake/test_timeouts.cmake
execute_process(COMMAND ${CTEST} --test-dir ${DIR} --show-only=json-v1
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests: ${err}")
endif()
string(JSON count LENGTH "${listing}" tests)
# A test has at most one TIMEOUT property: as many as there are tests means
# every one has it. Only otherwise are the tests looked at one by one.
string(REGEX MATCHALL "\"name\" : \"TIMEOUT\"" timeouts "${listing}")
list(LENGTH timeouts timed)
if(timed EQUAL count)
  message(STATUS "all ${count} tests have a timeout")
  return()
endif()
set(untimed "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
  if(none OR NOT properties MATCHES "\"TIMEOUT\"")
    list(APPEND untimed ${name})
  endif()
endforeach()
if(untimed)
  list(LENGTH untimed n)
  message(FATAL_ERROR "${n} of ${count} tests have no timeout: ${untimed}")
endif()
message(STATUS "all ${count} tests have a timeout")
