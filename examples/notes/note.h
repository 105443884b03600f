// The text of a note: its lines as the file had them, the lines the user
// changed or added, and how the file ends its lines.
//
// A line keeps the file's bytes until it is changed, so a note saved without
// changes gives back the file byte for byte, whatever it held (CR LF or LF
// line ends, no line end after the last line, a byte-order mark, bytes that
// are no UTF-8). A changed line is kept as the Shift-JIS text the user gave
// it and written as UTF-8, its stand-ins as the bytes they stand for
// (notes/line_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notes/line_text.h"

namespace notes {

// The largest file a note takes, and the most lines.
constexpr size_t NOTE_BYTES_MAX = 16u * 1024u * 1024u;
constexpr size_t NOTE_LINES_MAX = 1000000;

enum class LineEnd : uint8_t { NONE, LF, CRLF };

struct NoteLine {
    size_t start = 0;  // the line's bytes in Note::file (without its end)
    size_t length = 0;  // 0 for a line added
    int32_t text = -1;  // the changed line's text in Note::texts; -1 while it is as read
    LineEnd end = LineEnd::LF;  // NONE only for the last line of a file without a final line end
};

struct Note {
    std::string file;  // the bytes as read
    std::vector<NoteLine> lines;
    std::vector<std::string> texts;  // Shift-JIS texts of the changed lines
    bool bom = false;  // the file began with the UTF-8 byte-order mark
    bool final_end = true;  // the last line ends with a line end (also for an empty file)
    LineEnd added_end = LineEnd::LF;  // for lines added: CR LF when the file's first line end was
    // What note_bytes gives, at most: a line end counted for every line (the
    // last may have none). Kept by every call below.
    size_t size = 0;
};

// Reads a file's bytes into the note. False, with the note left as it was,
// when they pass NOTE_BYTES_MAX or NOTE_LINES_MAX.
bool note_read(Note* note, std::string bytes);

// What saving the note writes.
std::string note_bytes(const Note& note);

// The file's bytes of a line (without its end); empty for a line added.
std::string_view note_original(const Note& note, size_t line);

// A line's bytes (UTF-8) as saving writes them, without its line end.
std::string note_line_bytes(const Note& note, size_t line);

// Whether the line has been changed or added since the note was read.
bool note_is_changed(const Note& note, size_t line);

// The Shift-JIS text the screen shows for a line, at most max_columns
// columns of it (complete says whether that is all of it).
ShownLine note_shown(const Note& note, size_t line, size_t max_columns);

// Gives a line a new text (Shift-JIS). A text that is what the line shows as
// read makes it a line as read again.
void note_set_text(Note* note, size_t line, std::string text);
// Puts a new line with the text before line at (at the end for at == the line count).
void note_insert(Note* note, size_t at, std::string text);
void note_erase(Note* note, size_t line);
// No lines at all; the file's way of ending lines is kept.
void note_clear(Note* note);

// ---- edits that keep the note one that note_read takes again: an edit
// that would give it more than NOTE_LINES_MAX lines, or take it past
// NOTE_BYTES_MAX bytes, is refused and leaves the note as it was (an edit
// that makes a note over the size smaller is taken).
enum class NoteEdit : uint8_t {
    DONE,
    TOO_MANY_LINES,
    TOO_LARGE,
    CANNOT_JOIN,  // the two lines' unshown pieces cannot be kept in one line
};

// note_set_text, checked.
NoteEdit note_replace(Note* note, size_t line, std::string text);
// note_insert, checked.
NoteEdit note_add(Note* note, size_t at, std::string text);
// A new line of bytes (UTF-8, without a line end) before line at, kept as a
// line read from a file is: whatever they hold is saved as it came. Checked.
NoteEdit note_add_bytes(Note* note, size_t at, std::string_view bytes);
// The text after column (a character's start in the line's shown text) goes
// to a new line after it; the line end stays with the second part.
NoteEdit note_split(Note* note, size_t line, size_t column);
// Line + 1 goes to the end of line, which takes its line end. The bytes saved
// are the two lines' bytes, one after the other.
NoteEdit note_join(Note* note, size_t line);
// What a refusal means, for the user; "" for DONE.
const char* note_edit_text(NoteEdit result);

}  // namespace notes
