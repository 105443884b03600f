// The gallery's clock window: the time of day, drawn again once a second by
// a timer while the window runs. Its procedure follows the window protocol.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>
#include <somarik/win/window.h>

namespace somarik {

int16_t gallery_clock_window(Event e);
// The window's record, made on its first call (null before).
const Window* gallery_clock_record();

void gallery_clock_reset_state();

}  // namespace somarik
