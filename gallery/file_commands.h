// The " File " menu's Open... and Save As...: each runs the file selector and
// shows what was chosen (or that nothing was) in a notice. Open... also opens
// the chosen file through the machine's file service, and says why when that
// fails ("Not allowed: C:\PRIVATE.TXT"); the gallery reads nothing from it
// and writes no files.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/input/event.h>

namespace somarik {

// Longest text a notice shows whole in the normal style: its box grows as far
// as the 640-pixel screen, keeping 12 pixels inside each side (616 / 8).
constexpr size_t GALLERY_NOTICE_MAX = 77;

int16_t gallery_open_file(Event e);
int16_t gallery_save_file(Event e);

// The notice for a chosen path: prefix, then the path without its trailing
// blanks. When that is longer than GALLERY_NOTICE_MAX characters, the path's
// beginning gives way to "..." so that the file's name stays in view. out
// holds size bytes; a smaller out cuts the text to fit it the same way.
void gallery_notice_text(const char* prefix, const char* path, char* out, size_t size);

// The name Save As... proposes: the last one saved, at first "GALLERY.TXT".
const char* gallery_save_name();

void gallery_files_reset_state();

}  // namespace somarik
