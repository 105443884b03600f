# The API reference: Doxygen over the public headers (SOMARIK_PUBLIC_HEADERS
# of cmake/install.cmake), every warning an error.
#
#   cmake --build <build> --target docs   ->  <build>/docs/api/html/index.html
#
# (`make docs` installs doxygen first.) Without doxygen the target says so and
# fails; the suite's test of the reference is skipped then.
find_program(SOMARIK_DOXYGEN doxygen)

set(SOMARIK_DOCS_OUT ${PROJECT_BINARY_DIR}/docs/api)
set(SOMARIK_DOCS_INPUT)
foreach(header ${SOMARIK_PUBLIC_HEADERS})
  string(APPEND SOMARIK_DOCS_INPUT " ${PROJECT_SOURCE_DIR}/${header}")
endforeach()
# The front page: what the library is, its headers by subsystem, the way in.
configure_file(${PROJECT_SOURCE_DIR}/docs/api/mainpage.md.in ${SOMARIK_DOCS_OUT}/mainpage.md @ONLY)
string(APPEND SOMARIK_DOCS_INPUT " ${SOMARIK_DOCS_OUT}/mainpage.md")
configure_file(${PROJECT_SOURCE_DIR}/docs/api/Doxyfile.in ${SOMARIK_DOCS_OUT}/Doxyfile @ONLY)
# One run of doxygen over it, for the target and the suite's test alike.
set(SOMARIK_DOCS_RUN ${CMAKE_COMMAND} -DDOXYGEN=${SOMARIK_DOXYGEN} -DDOXYFILE=${SOMARIK_DOCS_OUT}/Doxyfile
    -DWARNINGS=${SOMARIK_DOCS_OUT}/warnings.txt -P ${PROJECT_SOURCE_DIR}/cmake/run_doxygen.cmake)

if(SOMARIK_DOXYGEN)
  add_custom_target(docs
    COMMAND ${SOMARIK_DOCS_RUN}
    COMMENT "The API reference: ${SOMARIK_DOCS_OUT}/html/index.html"
    VERBATIM)
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "doxygen is not installed: make docs installs it (scripts/deps.sh docs)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

# The suite builds the reference too, when doxygen is there: a public call
# without its comment fails the test. Without doxygen the test is skipped.
if(SOMARIK_TESTS)
  add_test(NAME api_reference COMMAND ${SOMARIK_DOCS_RUN})
  set_tests_properties(api_reference PROPERTIES LABELS docs TIMEOUT 300
    SKIP_REGULAR_EXPRESSION "doxygen is not installed")
endif()
