// One line of a note between the file's bytes (UTF-8) and the Shift-JIS text
// the screen shows, without losing what the screen cannot show.
//
// Reading a line: every character with a Shift-JIS code is shown as that
// code; a tab becomes the blanks up to the next multiple of NOTES_TAB_COLUMNS
// columns; every other character (one with no Shift-JIS code, a control
// character, bytes that are no UTF-8) is shown by a stand-in: a double-byte
// code of JIS X 0208 rows 9 to 12, which hold no character, so that the
// screen draws it as the hollow box of a missing glyph. The stand-ins of one
// line are numbered in order, so the shown text says which piece of the file
// each one stands for, and writing the shown text back puts every piece back
// exactly, wherever the editing moved it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <somarik/text/kept_text.h>

namespace notes {

// The library's kept text (<somarik/text/kept_text.h>) does the work.
constexpr size_t NOTES_TAB_COLUMNS = somarik::TXT_TAB_COLUMNS;
// Stand-ins of one line that stand for their own piece; the ones after them
// all show the last code (such a line is far wider than an edit can take).
constexpr size_t NOTES_STAND_INS = somarik::TXT_STAND_INS;

// The shown form of a line's bytes, cut after at most max_columns columns
// (a double-byte character takes two, never cut in half).
struct ShownLine {
    std::string text;  // Shift-JIS
    size_t columns = 0;  // columns the text takes
    bool complete = false;  // the whole line is in text
    size_t stand_ins = 0;  // stand-ins in text
};

ShownLine shown_from_bytes(std::string_view bytes, size_t max_columns);

// The bytes (UTF-8) of a shown text. A stand-in for a piece of original
// (the line's bytes as read) becomes that piece again; a stand-in with no
// piece behind it, and a code with no Unicode character, becomes U+FFFD.
std::string bytes_from_shown(std::string_view shown, std::string_view original);

// A shown text (as a changed line keeps it) cut after at most max_columns columns.
ShownLine shown_cut(std::string_view shown, size_t max_columns);

// Columns a shown text takes on the screen.
size_t shown_columns(std::string_view shown);

// The text without the blanks at its end (the room a fixed-length edit leaves).
std::string without_trailing_blanks(std::string_view text);

// The shown text with every stand-in numbered by more (for a text put after
// a line whose own original holds that many unshown pieces first).
std::string shown_stand_ins_moved(std::string_view shown, size_t by);

// Whether a Shift-JIS double-byte code (lead byte << 8 | trail byte) is a stand-in.
bool is_stand_in(uint16_t code);

}  // namespace notes
