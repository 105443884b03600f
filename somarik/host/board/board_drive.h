// The board's drive C: a read-only image built into the program from a
// folder at build time (board/drive_image.cmake writes it), listed and read
// through the DOS services of host/machine/dos_services.h and
// file_services.h. Writing is refused as on a write-protected disk.
//
// The image is a table of entries, the root first and every folder's entries
// after it in the order of their host names, each with its 8.3 name, and the
// bytes of the files one after another.
#pragma once

#include <cstdint>

namespace somarik::host {

constexpr uint16_t BOARD_DRIVE_NO_PARENT = 0xFFFF;

struct BoardDriveEntry {
    char name[13];  // upper case 8.3 name; "" for the root
    uint8_t attribute;  // DOS_ATTR_DIRECTORY, or DOS_ATTR_ARCHIVE for a file (the image writes no other bits)
    uint16_t parent;  // index of the folder it is in; BOARD_DRIVE_NO_PARENT for the root
    uint32_t offset;  // a file's first byte in board_drive_bytes
    uint32_t size;  // a file's length in bytes
};

// Defined by the image (a build without a drive folder has an image of an empty root).
extern const BoardDriveEntry board_drive_entries[];
extern const uint16_t board_drive_entry_count;
extern const uint8_t board_drive_bytes[];

// Forgets the open files and searches (a new run).
void board_drive_reset();

}  // namespace somarik::host
