/// @file
/// The file selector: a modal dialog that lists the subdirectories and the
/// files matching a pattern in one directory of one drive, walks the tree,
/// switches drives, and returns the chosen name with its drive, directory and
/// full path. The save variant adds a name box that the user may edit or fill
/// by picking a file.
///
/// The dialog keeps its own drive and directory, taken once from the process's
/// current ones and kept from one use to the next; it never changes the
/// process's current drive or directory. Its layout is fixed in absolute
/// screen coordinates, one for each screen: on the 640x400 screen it reaches
/// down to y = 322, on the 640x200 screen it fits below the menu bar.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/ctl/button.h>
#include <somarik/gfx/context.h>

namespace somarik {

// ---- sizes of texts (terminating zero included where it says SIZE)
constexpr size_t FS_DRIVE_STR_SIZE = 7;  ///< "C:"
constexpr size_t FS_DIR_STR_SIZE = 66;  ///< "\\DOC\\SUB\\"
constexpr size_t FS_NAME_SIZE = 19;  ///< a save name of up to 18 characters
constexpr size_t FS_TEXT_SIZE = 64;  ///< one listing entry, and the chosen text
constexpr int16_t FS_DIR_TEXT_MAX = 63;  ///< drive + directory, trailing backslash counted
constexpr int16_t FS_PATH_MAX = 79;  ///< a joined path
constexpr int16_t FS_NAME_WIDTH = 14;  ///< entries and returned names are padded to this
constexpr int16_t FS_NAME_MAX = 18;  ///< longest save name

// The smallest buffers a caller passes (terminating zero included).
constexpr size_t FS_OUT_NAME_SIZE = 19;  ///< the smallest name buffer a caller passes, its zero included
constexpr size_t FS_OUT_DRIVE_SIZE = 4;  ///< the smallest drive buffer
constexpr size_t FS_OUT_DIR_SIZE = 66;  ///< the smallest directory buffer
constexpr size_t FS_OUT_PATH_SIZE = 80;  ///< the smallest path buffer

// ---- listing entry types: the DOS attribute byte of the entry
constexpr uint8_t FS_TYPE_DIRECTORY = 0x10;  ///< a listing entry that is a directory
/// A row that stands for no entry at all ("* NO files *" and the blank row):
/// never a DOS attribute byte.
constexpr uint8_t FS_TYPE_PLACEHOLDER = 0xFF;

// ---- the dialog's persistent state
extern int16_t fs_ready;  ///< 1 until the state below has been taken from DOS
extern int16_t fs_drive;  ///< the dialog's drive, 0 = A; -1 before the first use
extern int16_t fs_drive_count;  ///< logical drives, as DOS reported them
extern char fs_drive_str[FS_DRIVE_STR_SIZE];  ///< drive letter and colon
extern char fs_dir_str[FS_DIR_STR_SIZE];  ///< leading and trailing backslash; "\\" for a root
extern char fs_name[FS_NAME_SIZE];  ///< the committed save name, shown in the name box

// ---- the six buttons, drawn and offered events in this order
constexpr int FS_BUTTON_OK = 0;  ///< "  OK  ": Enter
constexpr int FS_BUTTON_CANCEL = 1;  ///< "cancel": Escape
constexpr int FS_BUTTON_PGUP = 2;  ///< " PgUp ": the list a page up
constexpr int FS_BUTTON_PGDN = 3;  ///< " PgDn ": the list a page down
constexpr int FS_BUTTON_DRIVE = 4;  ///< "drive ": the next drive
constexpr int FS_BUTTON_NAME = 5;  ///< hidden; covers the name box, offered only when saving
constexpr int FS_BUTTONS = 6;  ///< buttons of the dialog
extern Button fs_buttons[FS_BUTTONS];  ///< the dialog's buttons, by the FS_BUTTON_... indices

// ---- the layout, in absolute screen coordinates
/// Where the dialog puts its parts. Both layouts hold the same controls, in
/// the same order, answering the same keys.
struct FsLayout {
    Rect box;  ///< the open variant's box; the save variant's reaches down to save_bottom
    int16_t save_bottom;  ///< the save variant's box bottom, below the name box
    int16_t title_y;  ///< the title's top; it is centred over the box's width
    int16_t list_x;  ///< the directory text's left edge; the list lies below it
    int16_t list_y;  ///< the directory text's top
    int16_t rows;  ///< list rows shown at a time; a page moves rows - 1
    Rect name_frame;  ///< the save variant's name box
    int16_t name_x;  ///< the left edge of the name box's text
    int16_t name_y;  ///< the top of the name box's text
    int16_t button_x[FS_BUTTONS];  ///< each button's left edge, by the FS_BUTTON_... indices
    int16_t button_y[FS_BUTTONS];  ///< each button's top edge
};
/// The layout of the 640x400 screen: a box of 240 pixels from (180, 72), a
/// list of eight rows, the buttons in one column right of it, the name box
/// below both.
extern const FsLayout FS_LAYOUT_TALL;
/// The layout of the 640x200 screen: a box of 300 pixels from (170, 18),
/// just below the menu bar, a list of five rows, the buttons in two columns
/// right of it (OK, cancel, drive; PgUp, PgDn), the name box below the list,
/// the save variant's box ending at y = 198.
extern const FsLayout FS_LAYOUT_SHORT;
/// The layout the dialog takes on the screen as it is open now: the tall one
/// where the screen holds it, else the short one.
const FsLayout* dlg_file_layout();

// ---- entry points
/// Lets the user choose a file matching pattern ("*.*"). 1 with the outputs
/// written (name padded with blanks to 14, drive "C:\\", directory "C:\\DOC\\",
/// path drive + directory + name), 0 when cancelled with nothing written.
/// Buffers: name 19 bytes, drive 4, directory 66, path 80 at least; a null
/// output is skipped.
int16_t dlg_file_open(const char* title, const char* pattern, char* name, char* drive, char* dir, char* path);
/// As dlg_file_open, with a name box below the list. name comes in as the
/// proposed name (at most 18 characters; a shorter one is padded with blanks
/// to 14, a null one keeps the last proposal) and goes out as the chosen file
/// or the name entered in the box.
int16_t dlg_file_save(const char* title, const char* pattern, char* name, char* drive, char* dir, char* path);

}  // namespace somarik
