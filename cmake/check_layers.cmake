# The library's layers point one way: a file may include its own folder and the
# folders below it, never one above. Run as a test:
#   cmake -DSOURCE_DIR=<repository root> -P cmake/check_layers.cmake
# and it fails naming every include that points up. The order is the one
# docs/architecture.md draws; the two change together.
#
# Each entry is a folder under somarik/, lowest first; folders joined by "|"
# share a layer.
set(LAYERS
  host/fonts
  host/machine
  gfx
  text
  input
  menu
  win
  ctl
  dlg
  host/picture
  host/headless
  host/run
  "host/sdl|host/web|host/board")

# Files of somarik/ itself and of somarik/host/ that sit outside the folders:
# the list of the parts' resets and somarik_reset() include nothing of the
# layers and sit below them all; the program's main belongs to host/run (the
# runner defines it); the umbrella header includes everything and sits on top.
set(FILE_LAYER_somarik/reset_parts_internal.h 0)
set(FILE_LAYER_somarik/reset.h 0)
set(FILE_LAYER_somarik/reset.cpp 0)
set(FILE_LAYER_somarik/host/main.h -)  # filled in below: host/run's layer
set(FILE_LAYER_somarik/somarik.h 99)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: give -DSOURCE_DIR=<repository root>")
endif()

set(rank 1)
foreach(entry ${LAYERS})
  string(REPLACE "|" ";" folders "${entry}")
  foreach(folder ${folders})
    set(LAYER_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
set(FILE_LAYER_somarik/host/main.h ${LAYER_host/run})

# The layer of a file under somarik/ (a path from the repository root), or ""
# when no layer holds it.
function(layer_of path out)
  if(DEFINED FILE_LAYER_${path})
    set(${out} ${FILE_LAYER_${path}} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir ${path} DIRECTORY)
  string(REGEX REPLACE "^somarik/" "" folder "${dir}")
  if(DEFINED LAYER_${folder})
    set(${out} ${LAYER_${folder}} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/somarik/*.h ${SOURCE_DIR}/somarik/*.cpp)
set(faults "")
foreach(source ${sources})
  layer_of(${source} own)
  if(own STREQUAL "")
    string(APPEND faults "  ${source}: in no layer (add its folder to cmake/check_layers.cmake)\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*<somarik/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*<([^>]*)>.*" "\\1" target "${line}")
    layer_of(${target} theirs)
    if(theirs STREQUAL "")
      string(APPEND faults "  ${source}: includes ${target}, which is in no layer\n")
    elseif(theirs GREATER own)
      string(APPEND faults "  ${source}: includes ${target}, a layer above its own\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "check_layers: includes that point up the layers:\n${faults}")
endif()
list(LENGTH sources count)
message(STATUS "check_layers: ${count} files, every include points down or sideways")
