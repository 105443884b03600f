// " Edit " > " Copy " and " Paste ": the current line onto the clipboard,
// and the clipboard's lines into the note after the current line.
#pragma once

#include <cstdint>

#include <somarik/input/event.h>

namespace notes {

int16_t notes_copy_line(somarik::Event e);
int16_t notes_paste_lines(somarik::Event e);

}  // namespace notes
