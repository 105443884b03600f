// The five demonstration windows. Each procedure is both the menu command
// that opens its window and the window's own procedure: it creates the record
// on its first call, then runs the window's event loop until it is left or
// closed.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace somarik {

int16_t demo_message1(Event e);
int16_t demo_message2(Event e);
int16_t demo_message3(Event e);
int16_t demo_window_move(Event e);
int16_t demo_window_resize(Event e);

// The record of a demonstration window (null before its first call).
Window* demo_window_of(WindowProc proc);

void demo_reset_state();

}  // namespace somarik
