// The tools window: the list of recent files (a double press or Enter on one
// opens it) and a text field whose line is added at the end of the note.
// Every control works from the keyboard: Tab and Shift+Tab walk them, Up and
// Down walk the list, Enter opens the selected file; typing (kanji too) or Enter edits the line,
// and Enter ends the edit and adds the line.
#pragma once

#include <cstdint>

#include <somarik/ctl/focus.h>
#include <somarik/ctl/listview.h>
#include <somarik/ctl/textfield.h>
#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace notes {

// Characters of the line the text field edits.
constexpr uint16_t TOOLS_LINE_CHARS = 44;

struct Tools {
    somarik::Window* window = nullptr;  // made on the procedure's first call
    somarik::ListView recent{};  // its rows are the recent files, asked for as shown
    somarik::TextField line{};
    char line_text[TOOLS_LINE_CHARS + 1] = {};  // blanks are room to type
    somarik::FocusRing focus{};  // the list, then the field
    bool running = false;  // its loop is running
};

extern Tools notes_tools;

int16_t tools_window_proc(somarik::Event e);

// " Add line ": the tools window with its line being edited.
int16_t notes_add_line(somarik::Event e);

// The recent files changed: the list shows them, the latest selected.
void tools_window_recent_changed();

void tools_window_reset_state();

}  // namespace notes
