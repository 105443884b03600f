// Writing an image file whole or not at all: the bytes go into a new file
// beside it (a hidden temporary name in the same folder), every step checked
// up to and including the close, and only then is it renamed into place. So a
// full disk or a failing device leaves no half-written file behind and never
// replaces a good file with a broken one, and nothing already at the place is
// ever opened: a named pipe or a device there is refused at once instead of
// blocking the program.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace somarik::host {

// Whether a file may be written at path: its folder exists, and what is there
// already (following symbolic links) is a regular file, or nothing. False
// with what is wrong in *error ("there is no folder F", "not a regular file").
bool image_file_place_ok(const std::string& path, std::string* error);

// Writes bytes as the file at path (through a symbolic link, to the file it
// names). An existing file keeps its permissions. False with what went wrong
// in *error; nothing is left behind then and an existing file is untouched.
bool write_image_file(const std::string& path, std::span<const uint8_t> bytes, std::string* error);

}  // namespace somarik::host
