# SOMARIK for other projects: the targets a program links, and the rules that
# install them.
#
#   cmake --install <build> --prefix <prefix>
#
# puts the public headers under <prefix>/include/somarik/, each in its folder
# (#include <somarik/win/window.h>, or all of them: <somarik/somarik.h>), the
# static libraries under <prefix>/lib, and a CMake package under
# <prefix>/lib/cmake/somarik, so that find_package(somarik REQUIRED) gives
#
#   somarik::somarik  the window system
#   somarik::main     the window system and, when built, the window host: for
#                     programs whose main calls somarik_main (<somarik/host/main.h>)
#   somarik::sdl      the SDL window host, when it was built
#
# A project that adds this tree with add_subdirectory links the same names.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SOMARIK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/somarik)

# ---- the targets
set_target_properties(somarik_main PROPERTIES EXPORT_NAME main)
add_library(somarik::somarik ALIAS somarik)
add_library(somarik::main ALIAS somarik_main)
set(SOMARIK_EXPORTED_TARGETS somarik somarik_main)
set(SOMARIK_LIBRARY_TARGETS somarik)
set(SOMARIK_PACKAGE_HAS_SDL FALSE)
# What the package's users must find too: the libraries the build linked.
if(TARGET PNG::PNG)
  set(SOMARIK_PACKAGE_HAS_PNG TRUE)
else()
  set(SOMARIK_PACKAGE_HAS_PNG FALSE)
endif()
if(TARGET ZLIB::ZLIB)
  set(SOMARIK_PACKAGE_HAS_ZLIB TRUE)
else()
  set(SOMARIK_PACKAGE_HAS_ZLIB FALSE)
endif()
if(TARGET somarik_sdl)
  set_target_properties(somarik_sdl PROPERTIES EXPORT_NAME sdl)
  add_library(somarik::sdl ALIAS somarik_sdl)
  list(APPEND SOMARIK_EXPORTED_TARGETS somarik_sdl)
  list(APPEND SOMARIK_LIBRARY_TARGETS somarik_sdl)
  set(SOMARIK_PACKAGE_HAS_SDL TRUE)
endif()

# Builds only what is installed: cmake --build <build> --target somarik_libraries.
add_custom_target(somarik_libraries)
add_dependencies(somarik_libraries ${SOMARIK_LIBRARY_TARGETS})

# In the tree the headers are found from the repository root (somarik/win/window.h
# is <somarik/win/window.h>); installed, under include/.
target_include_directories(somarik PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# A library built with the sanitizers needs their run-time in every program.
if(SOMARIK_SANITIZE)
  target_link_options(somarik INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

# ---- the headers: the public ones alone, each in its folder. The rule: a
# header is public when the umbrella <somarik/somarik.h> includes it, and a
# header of the library that is not public carries the _internal suffix (the
# hosts' own rooms, host/run, host/sdl ..., are internal as a whole, bar the
# machine's services the umbrella names). Configure fails when the two
# disagree, so the installed set never needs a list of its own.
file(STRINGS ${PROJECT_SOURCE_DIR}/somarik/somarik.h umbrella_includes REGEX "^#include <somarik/.+>")
set(SOMARIK_PUBLIC_HEADERS somarik/somarik.h)
foreach(line ${umbrella_includes})
  string(REGEX REPLACE "^#include <(somarik/[^>]+)>.*" "\\1" header "${line}")
  if(header MATCHES "_internal\\.h$")
    message(FATAL_ERROR "somarik/somarik.h includes the internal header ${header}")
  endif()
  list(APPEND SOMARIK_PUBLIC_HEADERS ${header})
endforeach()
file(GLOB_RECURSE library_headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/somarik/*.h)
foreach(header ${library_headers})
  if(header MATCHES "_internal\\.h$" OR header MATCHES "^somarik/host/" OR header IN_LIST SOMARIK_PUBLIC_HEADERS)
    continue()
  endif()
  message(FATAL_ERROR "${header} is neither included by somarik/somarik.h nor named *_internal.h: "
                      "a public header belongs in the umbrella, an internal one carries the suffix")
endforeach()
foreach(header ${SOMARIK_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
endforeach()

# ---- the libraries and the package
install(TARGETS ${SOMARIK_EXPORTED_TARGETS} EXPORT somarikTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT somarikTargets NAMESPACE somarik:: DESTINATION ${SOMARIK_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/somarikConfig.cmake.in
  ${PROJECT_BINARY_DIR}/somarikConfig.cmake INSTALL_DESTINATION ${SOMARIK_INSTALL_CMAKEDIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/somarikConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/somarikConfig.cmake ${PROJECT_BINARY_DIR}/somarikConfigVersion.cmake
  DESTINATION ${SOMARIK_INSTALL_CMAKEDIR})

# ---- the package's tests: a fresh build of the library installed into a
# temporary prefix, then programs built against it as another project would;
# and the tree added to another project with add_subdirectory.
if(SOMARIK_TESTS)
  set(package_test_args
    -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/package-test
    -DGENERATOR=${CMAKE_GENERATOR} -DCXX=${CMAKE_CXX_COMPILER} -DC=${CMAKE_C_COMPILER})
  foreach(step install hello headers gallery notes subdirectory)
    add_test(NAME package_${step}
      COMMAND ${CMAKE_COMMAND} -DSTEP=${step} ${package_test_args} -P ${CMAKE_CURRENT_LIST_DIR}/package_test.cmake)
    set_tests_properties(package_${step} PROPERTIES LABELS package TIMEOUT 900)
    if(step STREQUAL "install")
      set_tests_properties(package_${step} PROPERTIES FIXTURES_SETUP somarik_package)
    else()
      set_tests_properties(package_${step} PROPERTIES FIXTURES_REQUIRED somarik_package)
    endif()
  endforeach()
endif()
