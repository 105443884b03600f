# Writes the board's drive image (somarik/host/board/board_drive.h) as C++
# source, from a folder:
#   cmake -DDIR=<folder or empty> -DOUT=<file.cpp> -P drive_image.cmake
# Every name in the folder must be a DOS 8.3 name (the board has no aliases);
# names are made upper case (two that differ only in case are refused), and
# names starting with a dot are left out (an empty folder holds one, for git).
# Files are marked as ordinary (archive) files: the drive refuses every write,
# whatever the attribute says.
cmake_minimum_required(VERSION 3.20)

set(entries "    {\"\", 0x10, 0xFFFF, 0, 0},\n")
set(bytes "")
set(count 1)
set(offset 0)

function(add_folder folder parent)
  file(GLOB names RELATIVE ${folder} ${folder}/*)
  list(SORT names)
  set(subfolders)
  set(seen)
  foreach(name ${names})
    if(name MATCHES "^\\.")
      continue()  # hidden: a folder's placeholder for git, never listed
    endif()
    string(TOUPPER "${name}" dos)
    if(NOT dos MATCHES "^[A-Z0-9_!#$%&'()@^`{}~-]+(\\.[A-Z0-9_!#$%&'()@^`{}~-]+)?$")
      message(FATAL_ERROR "drive image: ${folder}/${name}: not a DOS name")
    endif()
    string(REGEX REPLACE "\\..*" "" base "${dos}")
    string(REGEX MATCH "\\..*" ext "${dos}")
    string(LENGTH "${base}" base_length)
    string(LENGTH "${ext}" ext_length)
    if(base_length GREATER 8 OR ext_length GREATER 4)
      message(FATAL_ERROR "drive image: ${folder}/${name}: not an 8.3 name")
    endif()
    if(dos IN_LIST seen)
      message(FATAL_ERROR "drive image: ${folder}/${name}: a second name that differs only in case")
    endif()
    list(APPEND seen "${dos}")
    if(IS_DIRECTORY ${folder}/${name})
      string(APPEND entries "    {\"${dos}\", 0x10, ${parent}, 0, 0},\n")
      list(APPEND subfolders "${count}:${name}")
    else()
      file(SIZE ${folder}/${name} size)
      file(READ ${folder}/${name} hex HEX)
      string(REGEX REPLACE "(..)" "0x\\1," hex "${hex}")
      string(APPEND bytes "${hex}\n")
      string(APPEND entries "    {\"${dos}\", 0x20, ${parent}, ${offset}, ${size}},\n")
      math(EXPR offset "${offset} + ${size}")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
  set(entries "${entries}" PARENT_SCOPE)
  set(bytes "${bytes}" PARENT_SCOPE)
  set(offset ${offset} PARENT_SCOPE)
  set(count ${count} PARENT_SCOPE)
  foreach(sub ${subfolders})
    string(REGEX REPLACE ":.*" "" index "${sub}")
    string(REGEX REPLACE "^[0-9]+:" "" name "${sub}")
    add_folder(${folder}/${name} ${index})
    set(entries "${entries}" PARENT_SCOPE)
    set(bytes "${bytes}" PARENT_SCOPE)
    set(offset ${offset} PARENT_SCOPE)
    set(count ${count} PARENT_SCOPE)
  endforeach()
endfunction()

if(DIR)
  if(NOT IS_DIRECTORY ${DIR})
    message(FATAL_ERROR "drive image: ${DIR} is no folder")
  endif()
  add_folder(${DIR} 0)
endif()
if(count GREATER 65000)
  message(FATAL_ERROR "drive image: ${DIR} has too many entries")
endif()

file(WRITE ${OUT}.new "// The board's drive C:, written by board/drive_image.cmake from ${DIR}.
#include <somarik/host/board/board_drive.h>

namespace somarik::host {

const BoardDriveEntry board_drive_entries[] = {
${entries}};
const uint16_t board_drive_entry_count = ${count};
const uint8_t board_drive_bytes[] = {
${bytes}0};

}  // namespace somarik::host
")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
