// A note's file on the drives, through the machine's file service: read
// whole (up to NOTE_BYTES_MAX), written whole by a safe save (the old file
// stays as it was unless every byte of the new one is on the disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "notes/note.h"

namespace notes {

// Not a result of the file service: the file is larger than a note takes.
constexpr int16_t NOTE_FILE_TOO_LARGE = -1;

// Reads the file a DOS path names into *bytes: DOS_FILE_OK, a file
// service's error, or NOTE_FILE_TOO_LARGE when it has more than limit bytes
// (*bytes is then undefined).
int16_t note_file_read(const char* path, std::string* bytes, size_t limit = NOTE_BYTES_MAX);

// Writes bytes as the file's new content: mode DOS_FILE_WRITE (the file
// must exist) or DOS_FILE_CREATE. DOS_FILE_OK only when all of it was saved.
int16_t note_file_write(const char* path, uint8_t mode, const std::string& bytes);

// What a result means, for the user: "too large", or the file service's text.
const char* note_file_result_text(int16_t result);

}  // namespace notes
