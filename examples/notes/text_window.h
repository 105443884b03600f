// The text window: the note's lines, one a row, edited at a caret. What is
// typed goes in at the caret (Ins toggles typing over, shown in the title and
// by the caret's shape); Enter splits the line, Backspace and Delete take out
// a character or, at a line's start or end, join two lines. The cursor keys,
// Home, End, PgUp, PgDn, Ctrl+Home and Ctrl+End move the caret, a character
// at a time (a double-byte one whole), and the view follows it up and down
// and sideways; the vertical scroll bar moves the view. A move redraws only
// what changes: rows that scroll are moved on the screen and only the rows
// that come into view are drawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace notes {

struct TextView {
    somarik::Window* window = nullptr;  // made on the procedure's first call
    size_t top = 0;  // the line in the first row
    size_t current = 0;  // the caret's line
    size_t column = 0;  // the caret's column in the line's shown text, a character's start
    size_t left = 0;  // the first column shown
    bool overtype = false;  // typing goes over the character at the caret
    uint8_t lead = 0;  // the lead byte of a double-byte character typed, waiting for its trail byte
    bool running = false;  // its loop is running: the caret is shown
};

extern TextView notes_view;

// The window's procedure: the window protocol of the library, and the
// command that shows the note.
int16_t text_window_proc(somarik::Event e);

// The view at the note's start, for a note just opened or cleared.
void text_window_reset_view();
// The last line current and in view, for a line just added at the end.
void text_window_show_end();
// A text window on the screen (not the one running) draws itself again.
void text_window_refresh();

// The scroll bar's value is 16 bits: up to 32,767 positions of the view it
// is the first line shown; past that it is the position scaled to 0..32,767.
int16_t text_bar_value(size_t top, size_t top_max);
size_t text_top_for_bar(int16_t value, size_t top_max);

void text_window_reset_state();

}  // namespace notes
