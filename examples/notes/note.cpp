/*
 * Splits a file's bytes into line records, offsets into the buffer kept in Note::file, and joins
 * them again for saving. Edits leave that buffer alone: a new text goes into Note::texts and the
 * line's record holds its index, so showing or saving a line first picks between the two. The
 * index of an existing line is used unchecked and must be below lines.size().
 */
#include "notes/note.h"

#include <cstdint>
#include <utility>

namespace notes {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

std::string_view end_bytes(LineEnd end) {
    switch (end) {
    case LineEnd::LF: return "\n";
    case LineEnd::CRLF: return "\r\n";
    default: return "";
    }
}

// The line from at to the next line feed (or to the end of the file).
NoteLine line_at(const std::string& file, size_t at) {
    NoteLine line;
    line.start = at;
    const size_t lf = file.find('\n', at);
    if (lf == std::string::npos) {
        line.length = file.size() - at;
        line.end = LineEnd::NONE;
        return line;
    }
    line.length = lf - at;
    // For "ab\r\n", lf is 3 and length 3 drops to 2. The length test keeps an empty line from
    // looking at the byte before its start.
    if (line.length > 0 && file[lf - 1] == '\r') {
        --line.length;
        line.end = LineEnd::CRLF;
    }
    return line;
}

size_t line_end_size(const NoteLine& line) { return end_bytes(line.end).size(); }

}  // namespace

bool note_read(Note* note, std::string bytes) {
    if (bytes.size() > NOTE_BYTES_MAX) return false;
    // Filled apart from *note, so that a return at either limit leaves the caller's note alone.
    Note read;
    read.file = std::move(bytes);
    size_t at = 0;
    if (read.file.compare(0, BOM.size(), BOM) == 0) {
        read.bom = true;
        at = BOM.size();
    }
    bool end_seen = false;
    while (at < read.file.size()) {
        if (read.lines.size() == NOTE_LINES_MAX) return false;
        const NoteLine line = line_at(read.file, at);
        if (line.end == LineEnd::NONE) read.final_end = false;
        if (line.end != LineEnd::NONE && !end_seen) {
            read.added_end = line.end;
            end_seen = true;
        }
        read.lines.push_back(line);
        // A line without an end adds 0 here, which brings at to the file's size and ends the loop.
        at = line.start + line.length + line_end_size(line);
    }
    *note = std::move(read);
    return true;
}

std::string note_bytes(const Note& note) {
    std::string out;
    if (note.bom) out = BOM;
    const size_t n = note.lines.size();
    for (size_t i = 0; i < n; ++i) {
        const NoteLine& line = note.lines[i];
        if (line.text < 0)
            out += note_original(note, i);
        else
            out += bytes_from_shown(note.texts[static_cast<size_t>(line.text)], note_original(note, i));
        // A line read without an end needs one once another follows it: "a\nb" with "c" added at
        // the end is written as "a\nb\nc", still without a final line end.
        if (i + 1 < n || note.final_end) out += end_bytes(line.end == LineEnd::NONE ? note.added_end : line.end);
    }
    return out;
}

std::string_view note_original(const Note& note, size_t line) {
    const NoteLine& l = note.lines[line];
    return std::string_view(note.file).substr(l.start, l.length);
}

bool note_is_changed(const Note& note, size_t line) { return note.lines[line].text >= 0; }

ShownLine note_shown(const Note& note, size_t line, size_t max_columns) {
    const NoteLine& l = note.lines[line];
    if (l.text >= 0) return shown_cut(note.texts[static_cast<size_t>(l.text)], max_columns);
    return shown_from_bytes(note_original(note, line), max_columns);
}

void note_set_text(Note* note, size_t line, std::string text) {
    NoteLine& l = note->lines[line];
    // Compared at full width, since a text cut to the screen's columns could match by its
    // beginning alone.
    if (shown_from_bytes(note_original(*note, line), SIZE_MAX).text == text) {
        l.text = -1;
        return;
    }
    if (l.text >= 0) {
        note->texts[static_cast<size_t>(l.text)] = std::move(text);
        return;
    }
    l.text = static_cast<int32_t>(note->texts.size());
    note->texts.push_back(std::move(text));
}

void note_insert(Note* note, size_t at, std::string text) {
    NoteLine line;
    line.end = note->added_end;
    line.text = static_cast<int32_t>(note->texts.size());
    note->texts.push_back(std::move(text));
    note->lines.insert(note->lines.begin() + static_cast<std::ptrdiff_t>(at), line);
}

void note_erase(Note* note, size_t line) {
    // The line's entry in texts stays, because taking it out would shift the indexes other lines
    // hold.
    note->lines.erase(note->lines.begin() + static_cast<std::ptrdiff_t>(line));
}

void note_clear(Note* note) {
    note->lines.clear();
    note->texts.clear();
}

}  // namespace notes
