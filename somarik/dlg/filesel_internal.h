// What the files of the file selector share among themselves: the listing of
// one directory, the layout, and small text helpers.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/dlg/filesel.h>
#include <somarik/host/machine/machine.h>

namespace somarik {

// The name box's working copy.
extern char fs_name_edit[FS_NAME_SIZE];  // the name box's working copy

// ---- the dialog's building blocks
// Takes drive, drive count and directory from DOS, once.
void dlg_file_init();
// The common body of both entry points; name, dir and drive are written only
// for result 1.
int16_t dlg_file_run(const char* title, const char* pattern, char* name, char* dir, char* drive, int16_t save);
// The list loop over n entries at (x, y) under header, as many rows shown as
// the screen's layout has. 0 cancel, 1 to n the chosen entry, -1 list again
// (the drive changed), -2 the save name was entered.
int16_t dlg_file_list(int16_t x, int16_t y, char* const* entries, const uint8_t* types, int16_t n,
                      const char* header, int16_t drive_count, int16_t save);
// Makes drive d (0 = A) the dialog's drive at its root, unless d is beyond
// the drive count or already the dialog's drive. Returns the drive count.
int16_t dlg_file_set_drive(int16_t d);
// Makes path ("C:\DOC", with drive, without trailing backslash) the dialog's
// directory. 0, with nothing changed, when it has no drive or its text with
// the trailing backslash would pass 63 characters.
int16_t dlg_file_set_dir(const char* path);
// The dialog's drive and directory without the trailing backslash ("C:\DOC",
// "C:" for a root) into out (limit + 1 bytes). 0, with out unchanged, when
// the text with its trailing backslash is longer than limit.
int16_t dlg_file_dir_text(char* out, int16_t limit);
// Starts a listing search for pattern in the dialog's directory (names and
// types only: a file's read-only bit is not looked up).
int16_t dlg_file_find_first(const char* pattern, host::DosFind* find, uint8_t attribute);
// Appends blanks up to width characters (text holds width + 1 bytes); a
// longer text is not changed.
void dlg_file_pad(char* text, int16_t width);

// ---- the button handlers
int16_t dlg_file_ok_click(Event e, Button* b);  // press: flash, post Enter
int16_t dlg_file_cancel_click(Event e, Button* b);  // press: flash, post Escape
int16_t dlg_file_pgup_click(Event e, Button* b);  // press or held: flash, post Page Up
int16_t dlg_file_pgdn_click(Event e, Button* b);  // press or held: flash, post Page Down
int16_t dlg_file_drive_click(Event e, Button* b);  // press: flash, post CMD_NEXT_DRIVE
// The name box: edits fs_name_edit; Enter commits it to fs_name and posts
// CMD_NAME_DONE.
int16_t dlg_file_name_edit(Event e, Button* b);

// Results of the list loop besides 0 (cancel) and 1 to n (the chosen entry).
constexpr int16_t FS_LIST_AGAIN = -1;  // the drive changed
constexpr int16_t FS_NAME_ENTERED = -2;  // the save name was committed


// Where a list's rows come from, however they are kept: n rows, the padded
// text of each (FS_TEXT_SIZE bytes with the zero) and its type.
struct FsRowSource {
    const void* data;  // handed to text and type
    int16_t n;
    void (*text)(const void* data, int16_t i, char* out);
    uint8_t (*type)(const void* data, int16_t i);
};

// The list loop of dlg_file_list over rows from any source.
int16_t fs_run_list(int16_t x, int16_t y, const FsRowSource& source, const char* header, int16_t drive_count,
                    int16_t save);

// One listing, kept compact so that folders of tens of thousands of entries
// fit the heap: FS_ROW_BYTES a row in one heap block, the entry's 8.3 name in
// its 11-character form (name and extension, each padded with blanks) and its
// type. A listing without entries, or without memory for them, is two
// placeholder rows that need no block.
constexpr size_t FS_ROW_NAME_BYTES = 11;
constexpr size_t FS_ROW_BYTES = FS_ROW_NAME_BYTES + 1;
struct FileListing {
    int16_t n;
    bool in_subdirectory;  // the first two rows are its "." and ".." entries
    uint8_t* block;  // the heap block of the n packed rows; null for the placeholder rows
    const char* placeholder;  // the first placeholder row's text
};

// Only placeholder rows, no entry to choose.
inline bool fs_listing_empty(const FileListing& listing) { return listing.block == nullptr; }

// Searches the dialog's directory and fills the listing: directories first,
// then the pattern's files, in the order DOS gives them; placeholder rows when
// there is neither (or no memory).
void fs_listing_build(FileListing* listing, const char* pattern);
void fs_listing_free(FileListing* listing);
// Row i as listed, padded to 14 characters ("README.TXT    ", "DOC\          ",
// ".\  this dir  "), into out (FS_TEXT_SIZE bytes).
void fs_listing_text(const FileListing& listing, int16_t i, char* out);
uint8_t fs_listing_type(const FileListing& listing, int16_t i);
FsRowSource fs_listing_source(const FileListing& listing);

// The rows a listing shows without memory for its blocks.
extern const char* const FS_NO_MEMORY_TEXT;

// Copies at most size - 1 bytes of src and a zero into dst (size > 0).
void fs_copy(char* dst, size_t size, const char* src);
// Joins the dialog's drive, directory and name into out (FS_PATH_MAX + 1
// bytes). A joined path too long for it loses trailing blanks of the name
// first; 0, with out emptied, when the name's other characters do not fit.
int16_t fs_join_path(char* out, const char* name);

void dlg_filesel_buttons_reset_state();

}  // namespace somarik
