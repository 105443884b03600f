// A small program on the 640x200 screen for the file selector's scenes: a
// " File " menu with Open..., Save As... and Quit, and one window whose list
// shows what each command chose, with a check box beside it in the window's
// focus ring. Each command's dialog gives the keyboard back to the window.
#pragma once

#include <somarik/ctl/button.h>
#include <somarik/ctl/focus.h>
#include <somarik/ctl/list.h>
#include <somarik/win/window.h>

namespace somarik::dlgtest {

struct ShortScreenProgram {
    Window* window;
    ListBox chosen;  // one row for each answer, the last one selected
    Button* check;
    FocusRing focus;  // the list, then the check box
};

extern ShortScreenProgram short_program;

// The program's entry, for testing::run_in_process.
int short_screen_main();

}  // namespace somarik::dlgtest
