/*
 * Keeps a note as a table of lines that point into the bytes read, with the texts of changed lines
 * in a vector beside it. Reading cuts the file into that table, and saving walks the table and
 * puts the bytes together again. The checked edits work out the size the note would have, refuse
 * it if it does not fit, and only then change the lines. Each change to the lines also brings
 * Note::size up to date, by taking off what a line counted before and adding what it counts after.
 */
#include "notes/note.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace notes {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";

// NONE gives no bytes, so the step past a last line without an end lands exactly on the end of the
// file.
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
    // The length test keeps an empty line from taking the byte before its own start for a CR. Only
    // the CR right before the LF belongs to the line end: "a\r\r\n" is a line of 2 bytes, "a\r",
    // with a CRLF end.
    if (line.length > 0 && file[lf - 1] == '\r') {
        --line.length;
        line.end = LineEnd::CRLF;
    }
    return line;
}

size_t line_end_size(const NoteLine& line) { return end_bytes(line.end).size(); }

// The line's bytes as note_bytes writes them.
std::string line_bytes(const Note& note, const NoteLine& line) {
    const std::string_view original = std::string_view(note.file).substr(line.start, line.length);
    if (line.text < 0) return std::string(original);
    return bytes_from_shown(note.texts[static_cast<size_t>(line.text)], original);
}

// What a line adds to Note::size.
size_t line_size(const Note& note, const NoteLine& line, size_t content) {
    // A line without an end is counted with added_end, since note_bytes writes one as soon as
    // another line follows it. The file "a\nb" has 3 bytes but a size of 4.
    return content + end_bytes(line.end == LineEnd::NONE ? note.added_end : line.end).size();
}

size_t line_size(const Note& note, const NoteLine& line) {
    return line_size(note, line, line.text < 0 ? line.length : line_bytes(note, line).size());
}

// A note of size after an edit from size before still reads again.
bool size_fits(size_t after, size_t before) { return after <= NOTE_BYTES_MAX || after <= before; }

std::string full_text(const Note& note, size_t line) { return note_shown(note, line, SIZE_MAX).text; }

std::ptrdiff_t offset(size_t i) { return static_cast<std::ptrdiff_t>(i); }

}  // namespace

bool note_read(Note* note, std::string bytes) {
    if (bytes.size() > NOTE_BYTES_MAX) return false;
    // Built apart and moved into *note at the end, so that a refusal halfway leaves the caller's
    // note untouched.
    Note read;
    read.file = std::move(bytes);
    size_t at = 0;
    if (read.file.compare(0, BOM.size(), BOM) == 0) {
        read.bom = true;
        at = BOM.size();
    }
    bool end_seen = false;
    // No line is made for the nothing after a final line end: "a\n" is one line, and an empty file
    // has none.
    while (at < read.file.size()) {
        if (read.lines.size() == NOTE_LINES_MAX) return false;
        const NoteLine line = line_at(read.file, at);
        if (line.end == LineEnd::NONE) read.final_end = false;
        // Only the first line end decides: "a\r\nb\n" gives CRLF for added lines, while each line
        // read keeps its own end.
        if (line.end != LineEnd::NONE && !end_seen) {
            read.added_end = line.end;
            end_seen = true;
        }
        read.lines.push_back(line);
        at = line.start + line.length + line_end_size(line);
    }
    read.size = read.bom ? BOM.size() : 0;
    for (const NoteLine& line : read.lines) read.size += line_size(read, line);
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
        // A line read without an end gets added_end once it is no longer last, and the new last
        // line goes without: "a\nb" with "c" added at the end is written "a\nb\nc".
        if (i + 1 < n || note.final_end) out += end_bytes(line.end == LineEnd::NONE ? note.added_end : line.end);
    }
    return out;
}

// The view points into Note::file and is no longer valid once that string grows, as it does in
// note_add_bytes and join_lines.
std::string_view note_original(const Note& note, size_t line) {
    const NoteLine& l = note.lines[line];
    return std::string_view(note.file).substr(l.start, l.length);
}

std::string note_line_bytes(const Note& note, size_t line) { return line_bytes(note, note.lines[line]); }

bool note_is_changed(const Note& note, size_t line) { return note.lines[line].text >= 0; }

ShownLine note_shown(const Note& note, size_t line, size_t max_columns) {
    const NoteLine& l = note.lines[line];
    if (l.text >= 0) return shown_cut(note.texts[static_cast<size_t>(l.text)], max_columns);
    return shown_from_bytes(note_original(note, line), max_columns);
}

void note_set_text(Note* note, size_t line, std::string text) {
    NoteLine& l = note->lines[line];
    note->size -= line_size(*note, l);
    // Text typed back to what was read drops the change, so that bytes the shown text does not
    // tell apart, such as a tab and its blanks, are saved as they came.
    if (shown_from_bytes(note_original(*note, line), SIZE_MAX).text == text) {
        // The old entry stays in texts, because the other lines hold indexes into that vector and
        // removing it would shift them.
        l.text = -1;
    } else if (l.text >= 0) {
        note->texts[static_cast<size_t>(l.text)] = std::move(text);
    } else {
        l.text = static_cast<int32_t>(note->texts.size());
        note->texts.push_back(std::move(text));
    }
    note->size += line_size(*note, l);
}

// Checks no limit; at may be the line count at most. With start and length 0 the line has no
// original bytes behind it.
void note_insert(Note* note, size_t at, std::string text) {
    NoteLine line;
    line.end = note->added_end;
    line.text = static_cast<int32_t>(note->texts.size());
    note->texts.push_back(std::move(text));
    note->lines.insert(note->lines.begin() + offset(at), line);
    note->size += line_size(*note, line);
}

void note_erase(Note* note, size_t line) {
    note->size -= line_size(*note, note->lines[line]);
    note->lines.erase(note->lines.begin() + offset(line));
}

void note_clear(Note* note) {
    note->lines.clear();
    // The texts can go, as no line is left that holds an index to one.
    note->texts.clear();
    note->size = note->bom ? BOM.size() : 0;
}

NoteEdit note_replace(Note* note, size_t line, std::string text) {
    const NoteLine& l = note->lines[line];
    const std::string_view original = note_original(*note, line);
    // Worked out before anything changes: in a note of size 10, a line "abc" with LF counts 4, and
    // a new text of 5 bytes counts 6, so after is 12.
    const size_t after = note->size - line_size(*note, l) + line_size(*note, l, bytes_from_shown(text, original).size());
    if (!size_fits(after, note->size)) return NoteEdit::TOO_LARGE;
    note_set_text(note, line, std::move(text));
    return NoteEdit::DONE;
}

NoteEdit note_add(Note* note, size_t at, std::string text) {
    if (note->lines.size() >= NOTE_LINES_MAX) return NoteEdit::TOO_MANY_LINES;
    NoteLine line;
    line.end = note->added_end;
    // No bytes as read stand behind a new line, so its text is measured against an empty original,
    // just as it will be saved.
    if (!size_fits(note->size + line_size(*note, line, bytes_from_shown(text, "").size()), note->size))
        return NoteEdit::TOO_LARGE;
    note_insert(note, at, std::move(text));
    return NoteEdit::DONE;
}

NoteEdit note_add_bytes(Note* note, size_t at, std::string_view bytes) {
    if (note->lines.size() >= NOTE_LINES_MAX) return NoteEdit::TOO_MANY_LINES;
    NoteLine line;
    line.start = note->file.size();
    line.length = bytes.size();
    line.end = note->added_end;
    // For a line as read, line_size looks only at the length, so it can be asked before the bytes
    // are in the file. A refusal then leaves the file alone.
    if (!size_fits(note->size + line_size(*note, line), note->size)) return NoteEdit::TOO_LARGE;
    note->file += bytes;  // behind the line, as the bytes it was read from
    note->lines.insert(note->lines.begin() + offset(at), line);
    note->size += line_size(*note, line);
    return NoteEdit::DONE;
}

NoteEdit note_split(Note* note, size_t line, size_t column) {
    if (note->lines.size() >= NOTE_LINES_MAX) return NoteEdit::TOO_MANY_LINES;
    const std::string text = full_text(*note, line);
    // A column past the end splits at the end, which leaves the second part empty.
    column = std::min(column, text.size());
    // Both parts keep the line's bytes as read behind them, so that each
    // stand-in still says which piece it stands for.
    NoteLine second = note->lines[line];
    NoteLine first = second;
    first.end = note->added_end;
    second.text = first.text = -1;
    const std::string_view original = note_original(*note, line);
    const size_t added = line_size(*note, first, bytes_from_shown(text.substr(0, column), original).size()) +
                         line_size(*note, second, bytes_from_shown(text.substr(column), original).size()) -
                         line_size(*note, note->lines[line]);
    if (!size_fits(note->size + added, note->size)) return NoteEdit::TOO_LARGE;
    note->size -= line_size(*note, note->lines[line]);
    note->lines[line] = first;
    note->lines.insert(note->lines.begin() + offset(line + 1), second);
    // note_set_text takes off what the line counts at that moment, so both parts must first count
    // in full. "hello" with LF split at 2: size 6 becomes 12, then 9 with "he", then 7 with "llo".
    note->size += line_size(*note, first) + line_size(*note, second);  // as read, until their texts are set
    note_set_text(note, line, text.substr(0, column));
    note_set_text(note, line + 1, text.substr(column));
    return NoteEdit::DONE;
}

namespace {

// A line that holds a's text and then b's, saved as a's bytes and then b's:
// its text and the bytes as read behind it.
struct Joined {
    std::string text;
    size_t start = 0, length = 0;
};

// The first way of joining that keeps every byte: behind a's bytes as read
// (b shows no stand-in), behind b's (a shows none), or behind both, put one
// after the other at the end of Note::file, with b's stand-ins numbered on.
bool join_lines(Note* note, size_t a, Joined* out) {
    const NoteLine& la = note->lines[a];
    const NoteLine& lb = note->lines[a + 1];
    const std::string ta = full_text(*note, a), tb = full_text(*note, a + 1);
    const std::string want = line_bytes(*note, la) + line_bytes(*note, lb);
    const auto keeps = [&](const Joined& j) {
        return bytes_from_shown(j.text, std::string_view(note->file).substr(j.start, j.length)) == want;
    };
    for (const NoteLine* behind : {&la, &lb}) {
        *out = {ta + tb, behind->start, behind->length};
        if (keeps(*out)) return true;
    }
    const std::string oa(note_original(*note, a)), ob(note_original(*note, a + 1));
    const size_t pieces_a = shown_from_bytes(oa, SIZE_MAX).stand_ins;
    Joined both{ta + shown_stand_ins_moved(tb, pieces_a), note->file.size(), oa.size() + ob.size()};
    note->file += oa;
    note->file += ob;
    *out = std::move(both);
    if (keeps(*out)) return true;
    // No line points at the bytes just added, so they can be cut off again.
    note->file.resize(out->start);
    return false;
}

}  // namespace

// Line + 1 must exist. Joining drops the first line's end from the size: "ab" and "c", each with
// LF, count 3 + 2 before and 4 after.
NoteEdit note_join(Note* note, size_t line) {
    const size_t before = note->size;
    const size_t sizes = line_size(*note, note->lines[line]) + line_size(*note, note->lines[line + 1]);
    Joined j;
    if (!join_lines(note, line, &j)) return NoteEdit::CANNOT_JOIN;
    NoteLine joined = note->lines[line];
    joined.start = j.start;
    joined.length = j.length;
    joined.end = note->lines[line + 1].end;
    joined.text = -1;
    // Taken only after join_lines, which may have made the file longer and moved its bytes.
    const std::string_view original = std::string_view(note->file).substr(j.start, j.length);
    const size_t after = before - sizes + line_size(*note, joined, bytes_from_shown(j.text, original).size());
    if (!size_fits(after, before)) return NoteEdit::TOO_LARGE;
    note->size -= sizes;
    note->lines.erase(note->lines.begin() + offset(line + 1));
    note->lines[line] = joined;
    // Counts the joined line as read, which note_set_text takes off again when it sets the text.
    note->size += line_size(*note, joined);
    note_set_text(note, line, std::move(j.text));
    return NoteEdit::DONE;
}

// The numbers are written out in the texts and have to follow NOTE_LINES_MAX and NOTE_BYTES_MAX.
const char* note_edit_text(NoteEdit result) {
    switch (result) {
    case NoteEdit::TOO_MANY_LINES: return "Note full: 1,000,000 lines";
    case NoteEdit::TOO_LARGE: return "Note full: 16 MB";
    case NoteEdit::CANNOT_JOIN: return "Can't join these lines";
    default: return "";
    }
}

}  // namespace notes
