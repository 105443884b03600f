// The gallery's " Greeting... " command: a dialog run by the dialog runner,
// with a text field, a check box and OK and cancel, whose answer a notice
// then shows.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>

namespace somarik {

int16_t gallery_greeting(Event e);

// The name the dialog keeps between runs, as typed last (blank-padded).
const char* gallery_greeting_name();

void gallery_greeting_reset_state();

}  // namespace somarik
