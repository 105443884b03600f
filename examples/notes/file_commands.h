// The " File " and " Edit " commands that act on the note as a whole: Open...,
// Save, Save As..., Quit, Clear. They read and write the drives' files
// through the file service and write no file but the one the user names
// (Save writes the file the note came from, Save As... the one chosen). Each
// asks before it throws away changes not saved, and says in a notice why a
// file could not be opened or saved.
#pragma once

#include <cstdint>
#include <string>

#include <somarik/input/event.h>

namespace notes {

int16_t notes_open(somarik::Event e);
int16_t notes_save(somarik::Event e);
int16_t notes_save_as(somarik::Event e);
int16_t notes_quit(somarik::Event e);
// Empties the note (the file it came from stays its file).
int16_t notes_clear(somarik::Event e);

// Opens the file at a DOS path in place of the note, asking first when the
// note has changes not saved. True when it was opened.
bool notes_open_path(const std::string& path);

}  // namespace notes
