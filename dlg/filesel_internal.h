// What the files of the file selector share among themselves: the listing of
// one directory, the layout, and small text helpers.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/dlg/filesel.h>

namespace somarik {

// ---- layout, in absolute screen coordinates
constexpr int16_t FS_BOX_LEFT = 180;
constexpr int16_t FS_BOX_TOP = 72;
constexpr int16_t FS_BOX_RIGHT = 420;
constexpr int16_t FS_BOX_BOTTOM_OPEN = 292;
constexpr int16_t FS_BOX_BOTTOM_SAVE = 322;
constexpr int16_t FS_LIST_X = 200;
constexpr int16_t FS_LIST_Y = 102;
constexpr int16_t FS_NAME_X = 208;  // the name box's text
constexpr int16_t FS_NAME_Y = 288;

// Results of the list loop besides 0 (cancel) and 1 to n (the chosen entry).
constexpr int16_t FS_LIST_AGAIN = -1;  // the drive changed
constexpr int16_t FS_NAME_ENTERED = -2;  // the save name was committed

constexpr int16_t FS_TEXT_NORMAL = 0;
constexpr int16_t FS_TEXT_INVERSE = 4;

// One listing: n entries of up to 63 characters, each with its type. The
// blocks are the dialog's own heap blocks, or, when there was no memory for
// them, a small static placeholder listing.
struct FileListing {
    int16_t n;
    char** entries;  // n + 1 texts (the last one empty)
    uint8_t* types;  // the DOS attribute byte of each entry
    int16_t empty;  // 1: only placeholder rows, no entry to choose
    // The heap blocks behind entries and types (null for the static listing).
    char* text_block;
    char** entry_block;
    uint8_t* type_block;
};

// Searches the dialog's directory and fills the listing: directories first,
// then the pattern's files, in the order DOS gives them; placeholder rows when
// there is neither (or no memory). Every entry is padded to 14 characters.
void fs_listing_build(FileListing* listing, const char* pattern);
void fs_listing_free(FileListing* listing);

// The rows a listing shows without memory for its blocks.
extern const char* const FS_NO_MEMORY_TEXT;

// Copies at most size - 1 bytes of src and a zero into dst (size > 0).
void fs_copy(char* dst, size_t size, const char* src);
// Joins the dialog's drive, directory and name into out (FS_PATH_MAX + 1
// bytes). A joined path too long for it loses trailing blanks of the name
// first; 0, with out emptied, when the name's other characters do not fit.
int16_t fs_join_path(char* out, const char* name);

void fs_buttons_reset();

}  // namespace somarik
