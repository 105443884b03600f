#include "notes/clip_commands.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/dlg/dialog.h>
#include <somarik/text/clipboard.h>

#include "notes/document.h"
#include "notes/note.h"
#include "notes/text_window.h"

namespace notes {

using namespace somarik;

namespace {

constexpr size_t PASTE_BYTES = 64 * 1024;  // UTF-8 bytes one paste takes

Event open_event() {
    Event e{};
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    return e;
}

// The text's lines (LF between them); a line end at the very end ends the
// last line and starts none.
std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

}  // namespace

// The line as saving writes it, so that what the screen cannot show (a
// character without a Shift-JIS code, a tab) reaches the clipboard as it is.
int16_t notes_copy_line(Event e) {
    (void)e;
    const Note& note = notes_doc.note;
    if (notes_view.current < note.lines.size()) {
        const std::string bytes = note_line_bytes(note, notes_view.current);
        if (txt_clipboard_put_utf8(bytes.data(), bytes.size()) == 0) dlg_notice("Can't copy");
    }
    return text_window_proc(open_event());
}

int16_t notes_paste_lines(Event e) {
    (void)e;
    std::string text(PASTE_BYTES, '\0');
    const bool whole = txt_clipboard_get_utf8(text.data(), text.size()) != 0;
    text.resize(std::char_traits<char>::length(text.c_str()));
    if (text.empty()) {
        dlg_notice("Nothing to paste");
        return text_window_proc(open_event());
    }
    Note& note = notes_doc.note;
    size_t at = note.lines.empty() ? 0 : notes_view.current + 1;
    const size_t first = at;
    NoteEdit refused = NoteEdit::DONE;
    for (const std::string& line : lines_of(text)) {
        refused = note_add_bytes(&note, at, line);  // never past what a note takes
        if (refused != NoteEdit::DONE) break;
        ++at;
    }
    if (at == first) {
        dlg_notice(note_edit_text(refused));
        return text_window_proc(open_event());
    }
    notes_view.current = at - 1;
    notes_doc.changed = true;
    if (refused != NoteEdit::DONE)
        dlg_notice(note_edit_text(refused));
    else if (!whole)
        dlg_notice("Only the first part was pasted");
    return text_window_proc(open_event());
}

}  // namespace notes
