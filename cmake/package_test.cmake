# The package's tests, one step per run:
#
#   cmake -DSTEP=<step> -DSOURCE=<tree> -DWORK=<folder> -DGENERATOR=<generator>
#         -DCXX=<compiler> -DC=<compiler> -P package_test.cmake
#
#   install  a fresh Release build of the tree in WORK/build (no tests, no
#            sanitizers), its libraries built and installed into WORK/prefix
#   hello    examples/hello built against WORK/prefix, run headless with its
#            tour script: it must quit by itself with exit status 0
#   headers  every installed header compiled on its own against WORK/prefix
#   gallery  a copy of gallery/ outside the tree (so that only the installed
#            headers can be found) built against WORK/prefix and run headless
#   notes    the same for examples/notes, run headless on a drive folder of
#            its own: it opens a note there and quits, the note untouched
#   subdirectory  a project that adds the tree with add_subdirectory and
#            builds examples/hello in it, run headless like the installed one
cmake_minimum_required(VERSION 3.20)

foreach(var STEP SOURCE WORK GENERATOR CXX C)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "package_test.cmake needs -D${var}=...")
  endif()
endforeach()
set(PREFIX ${WORK}/prefix)
cmake_host_system_information(RESULT JOBS QUERY NUMBER_OF_LOGICAL_CORES)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
endfunction()

function(expect_files)
  foreach(f ${ARGN})
    if(NOT EXISTS ${PREFIX}/${f})
      message(FATAL_ERROR "the install left out ${f}")
    endif()
  endforeach()
endfunction()

# Configures and builds the project in source_dir against the installed
# package, and makes sure that it was the installed package it found.
function(build_consumer source_dir build_dir)
  file(REMOVE_RECURSE ${build_dir})
  run("configuring ${source_dir}" ${CMAKE_COMMAND} -S ${source_dir} -B ${build_dir} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${PREFIX})
  file(STRINGS ${build_dir}/CMakeCache.txt found REGEX "^somarik_DIR:")
  string(FIND "${found}" "=${PREFIX}/" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${source_dir} found SOMARIK somewhere else: ${found}")
  endif()
  run("building ${source_dir}" ${CMAKE_COMMAND} --build ${build_dir} -j ${JOBS})
endfunction()

# Runs a program headless with a script; its status and standard error come back.
function(run_headless program script folder status_var err_var)
  execute_process(COMMAND ${program} --headless --script ${script} WORKING_DIRECTORY ${folder}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  set(${status_var} "${status}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
endfunction()

# hello's tour, with its two screenshots: the bar alone, then the window open over it.
function(run_hello_tour program folder)
  run_headless(${program} ${SOURCE}/examples/hello/tour.script ${folder} status err)
  expect_quit("hello" "${status}" "${err}")
  foreach(shot hello-bar.pbm hello-window.pbm)
    if(NOT EXISTS ${folder}/${shot})
      message(FATAL_ERROR "hello's tour did not write ${shot}")
    endif()
  endforeach()
  file(SHA256 ${folder}/hello-bar.pbm bar)
  file(SHA256 ${folder}/hello-window.pbm window)
  if(bar STREQUAL window)
    message(FATAL_ERROR "hello's window did not appear: the screen did not change")
  endif()
endfunction()

# A program that quits by itself with status 0 and gives its screen back says
# nothing more; a script that ran out first, or any other end, says so.
function(expect_quit what status err)
  if(NOT status EQUAL 0 OR err MATCHES "input script ended" OR err MATCHES "the program ended")
    message(FATAL_ERROR "${what} did not quit by itself with status 0 (status ${status}):\n${err}")
  endif()
endfunction()

if(STEP STREQUAL "install")
  file(REMOVE_RECURSE ${WORK})
  run("configuring the library" ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${C}
      -DSOMARIK_TESTS=OFF -DSOMARIK_BENCH=OFF -DSOMARIK_SANITIZE=OFF)
  run("building the library" ${CMAKE_COMMAND} --build ${WORK}/build --target somarik_libraries -j ${JOBS})
  run("installing the library" ${CMAKE_COMMAND} --install ${WORK}/build --prefix ${PREFIX})
  expect_files(lib/libsomarik.a lib/cmake/somarik/somarikConfig.cmake
    lib/cmake/somarik/somarikConfigVersion.cmake lib/cmake/somarik/somarikTargets.cmake
    include/somarik/somarik.h include/somarik/reset.h include/somarik/win/window.h
    include/somarik/gfx/device.h include/somarik/host/main.h include/somarik/dlg/dialog.h)
  # Only the public headers: none of the library's insides.
  foreach(internal reset_parts_internal.h somarik/reset.h win/window_internal.h win/geometry_internal.h gfx/device_internal.h
          gfx/screen_internal.h text/writer_internal.h input/event_internal.h ctl/glyphs_internal.h dlg/filesel_internal.h
          host/machine/feed.h host/run/runner.h host/machine/machine_core.h host/machine/devices.h
          host/machine/dbcs_services.h host/sdl/sdl_host.h)
    if(EXISTS ${PREFIX}/include/somarik/${internal})
      message(FATAL_ERROR "the install put the internal header ${internal} in the package")
    endif()
  endforeach()
  file(GLOB_RECURSE installed ${PREFIX}/include/somarik/*.h)
  foreach(header ${installed})
    file(STRINGS ${header} hits REGEX "_reset_state|device_reset|win_stack_add|win_show|gfx_init_device|txt_cell_fits|dlg_file_run|mouse_reset|kbd_read_key|InputFeed|struct Machine|class Machine")
    if(hits)
      message(FATAL_ERROR "${header} shows the library's insides: ${hits}")
    endif()
  endforeach()
  # <somarik/somarik.h> is every other installed header in one include.
  file(READ ${PREFIX}/include/somarik/somarik.h umbrella)
  foreach(header ${installed})
    file(RELATIVE_PATH name ${PREFIX}/include ${header})
    string(FIND "${umbrella}" "#include <${name}>" at)
    if(at EQUAL -1 AND NOT name STREQUAL "somarik/somarik.h")
      message(FATAL_ERROR "somarik/somarik.h does not include <${name}>")
    endif()
  endforeach()

elseif(STEP STREQUAL "hello")
  build_consumer(${SOURCE}/examples/hello ${WORK}/hello)
  run_hello_tour(${WORK}/hello/hello ${WORK}/hello)

elseif(STEP STREQUAL "headers")
  set(project ${WORK}/headers)
  file(REMOVE_RECURSE ${project})
  file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include/somarik ${PREFIX}/include/somarik/*.h)
  list(LENGTH headers count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no headers installed")
  endif()
  set(sources)
  foreach(h ${headers})
    string(MAKE_C_IDENTIFIER ${h} id)
    # Twice: the second include must add nothing.
    file(WRITE ${project}/${id}.cpp "#include <somarik/${h}>\n#include <somarik/${h}>\n")
    list(APPEND sources ${id}.cpp)
  endforeach()
  file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(somarik_headers LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(somarik REQUIRED)
add_library(every_header OBJECT ${sources})
target_link_libraries(every_header PRIVATE somarik::main)
")
  build_consumer(${project} ${project}/build)

elseif(STEP STREQUAL "gallery")
  set(copy ${WORK}/gallery-copy)
  file(REMOVE_RECURSE ${copy})
  file(COPY ${SOURCE}/gallery DESTINATION ${copy})
  build_consumer(${copy}/gallery ${WORK}/gallery)
  # Leave the controls window, then Quit from " File " and confirm.
  file(WRITE ${WORK}/gallery/quit.script "key Esc\nkey Right\nkey Down\nkey Up\nkey Enter\nkey Enter\n")
  run_headless(${WORK}/gallery/somarik-gallery ${WORK}/gallery/quit.script ${WORK}/gallery status err)
  expect_quit("somarik-gallery" "${status}" "${err}")

elseif(STEP STREQUAL "notes")
  set(copy ${WORK}/notes-copy)
  file(REMOVE_RECURSE ${copy})
  file(COPY ${SOURCE}/examples/notes DESTINATION ${copy})
  build_consumer(${copy}/notes ${WORK}/notes)
  set(drive ${WORK}/notes/drive)
  file(REMOVE_RECURSE ${drive})
  file(WRITE ${drive}/NOTE.TXT "a note\n")
  # File > Open... with the note selected, then File > Quit and confirm.
  file(WRITE ${WORK}/notes/quit.script
    "key Esc\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Esc\nkey Down\nkey Up\nkey Enter\nkey Enter\n")
  execute_process(COMMAND ${WORK}/notes/somarik-notes --headless --drive C=${drive} --script ${WORK}/notes/quit.script
    WORKING_DIRECTORY ${WORK}/notes RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  expect_quit("somarik-notes" "${status}" "${err}")
  file(READ ${drive}/NOTE.TXT note)
  if(NOT note STREQUAL "a note\n")
    message(FATAL_ERROR "somarik-notes changed the note it only opened: ${note}")
  endif()

elseif(STEP STREQUAL "subdirectory")
  set(project ${WORK}/outer)
  file(REMOVE_RECURSE ${project})
  file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(outer LANGUAGES C CXX)
add_subdirectory(${SOURCE} somarik)
add_executable(hello ${SOURCE}/examples/hello/hello.cpp)
target_link_libraries(hello PRIVATE somarik::main)
")
  run("configuring a project around the tree" ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${C}
      -DSOMARIK_TESTS=OFF -DSOMARIK_BENCH=OFF -DSOMARIK_SANITIZE=OFF)
  run("building hello in it" ${CMAKE_COMMAND} --build ${project}/build --target hello -j ${JOBS})
  run_hello_tour(${project}/build/hello ${project}/build)

else()
  message(FATAL_ERROR "unknown STEP ${STEP}")
endif()
