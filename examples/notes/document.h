// The note being edited: its text, the file it came from (or was last saved
// to), and whether it has changed since.
#pragma once

#include <cstddef>
#include <string>

#include "notes/note.h"

namespace notes {

struct Document {
    Note note;
    std::string path;  // a DOS path without trailing blanks; "" before the first open or save
    bool changed = false;
};

extern Document notes_doc;

// The file's name without its folders ("NOTES.TXT"), or "Untitled".
std::string document_name(const Document& doc);

// The text window's title: " NOTES.TXT ", with a star after the name while
// there are changes to save (" NOTES.TXT * ").
std::string document_title(const Document& doc);

// Whether two DOS paths name the same file: DOS names match in either case.
bool same_dos_path(const std::string& a, const std::string& b);

void document_reset_state();

}  // namespace notes
