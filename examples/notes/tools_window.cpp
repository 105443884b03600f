#include "notes/tools_window.h"

#include <cstdio>
#include <string>

#include <somarik/dlg/dialog.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "notes/document.h"
#include "notes/file_commands.h"
#include "notes/line_text.h"
#include "notes/recent.h"
#include "notes/text_window.h"

namespace notes {

Tools notes_tools;

namespace {

using namespace somarik;

// The window's body on the 640x200 screen, over the text window's lower
// rows: it comes to the front when it is chosen.
constexpr Rect WINDOW_RECT = {8, 118, 631, 193};

// ---- the layout, relative to the content's top-left corner
constexpr int16_t LIST_X = 4;
constexpr int16_t LIST_Y = 22;  // under its label
constexpr int16_t LIST_ROWS = 2;
constexpr int16_t LIST_WIDTH = static_cast<int16_t>(RECENT_ITEM_CHARS);
constexpr const char* LIST_LABEL = "Recent files";
constexpr int16_t LINE_X = 236;
constexpr int16_t LABEL_Y = 4;
constexpr int16_t FIELD_Y = 24;
constexpr int16_t HINT_X = 344;  // on the label's row, right of it
constexpr int16_t HINT_Y = LABEL_Y;
constexpr const char* LABEL = "Add a line:";
constexpr const char* HINT = "Enter: add  Tab: next  Esc: leave";

// A row of the list: the recent file's item text.
void recent_row(int32_t index, char* text, int16_t size, void* user) {
    (void)user;
    std::snprintf(text, static_cast<size_t>(size), "%s", recent_item(static_cast<size_t>(index)).c_str());
}

void clear_line(Tools& t) { std::snprintf(t.line_text, sizeof t.line_text, "%-*s", TOOLS_LINE_CHARS, ""); }

bool create_records(Tools& t) {
    t.window = win_new_at(" Recent files and a new line ", WINDOW_RECT, 0);
    if (t.window == nullptr) return false;
    t.window->proc = tools_window_proc;
    t.recent = ListView{};
    t.recent.x = LIST_X;
    t.recent.y = LIST_Y;
    t.recent.rows = LIST_ROWS;
    t.recent.width = LIST_WIDTH;
    t.recent.count = static_cast<int32_t>(recent_count());
    t.recent.row_text = recent_row;
    clear_line(t);
    t.line = TextField{};
    t.line.text = t.line_text;
    t.line.x = LINE_X;
    t.line.y = FIELD_Y;
    t.line.max_len = TOOLS_LINE_CHARS;
    ctl_focus_init(&t.focus);
    ctl_focus_add_view(&t.focus, &t.recent);
    ctl_focus_add_text(&t.focus, &t.line);
    ctl_focus_set_control(&t.focus, &t.line);
    return true;
}

bool have_records(Tools& t) {
    if (t.window != nullptr || create_records(t)) return true;
    dlg_notice("No memory for the tools window");
    return false;
}

void draw_content(Tools& t) {
    win_content_clip(t.window);
    win_clear_content(t.window);
    txt_goto(LIST_X, LABEL_Y);
    txt_draw(LIST_LABEL);
    ctl_view_draw(&t.recent);
    txt_goto(LINE_X, LABEL_Y);
    txt_draw(LABEL);
    ctl_text_draw(&t.line);
    txt_goto(HINT_X, HINT_Y);
    txt_draw(HINT);
    ctl_focus_draw(&t.focus);
}

// ---- what the controls do

// The field's line goes at the end of the note, and the field is empty again.
void add_line(Tools& t) {
    const NoteEdit result = note_add(&notes_doc.note, notes_doc.note.lines.size(), without_trailing_blanks(t.line_text));
    if (result != NoteEdit::DONE) {
        dlg_notice(note_edit_text(result));  // the line stays in the field
        return;
    }
    notes_doc.changed = true;
    text_window_show_end();
    text_window_refresh();
    clear_line(t);
    win_content_clip(t.window);
    ctl_text_draw(&t.line);
}

void open_selected(Tools& t) {
    if (t.recent.selected < 0) return;
    const std::string path = recent_path(static_cast<size_t>(t.recent.selected));
    if (!path.empty()) notes_open_path(path);
}

// An edit of the field that ended with Enter adds its line; one that ended
// otherwise keeps it in the field (Escape: as it was).
void after_edit(Tools& t) {
    if (t.line.end_key == KEY_ENTER) add_line(t);
}

void handle_key(Tools& t, const Event& e) {
    t.line.end_key = 0;  // set again only by an edit the key runs
    if (ctl_focus_key(&t.focus, e) != 0) {
        after_edit(t);
        return;
    }
    if (e.code == KEY_ENTER && ctl_focus_is(&t.focus, &t.recent) != 0) open_selected(t);
}

// A press selects a file, a double press opens it; the bar scrolls the list.
// The control the mouse worked takes the focus.
void handle_mouse(Tools& t, const Event& e) {
    if (const int16_t taken = ctl_view_event(&e, &t.recent)) {
        ctl_focus_set_control(&t.focus, &t.recent);
        if (taken == CTL_VIEW_CHOSEN) open_selected(t);
        return;
    }
    t.line.end_key = 0;
    if (ctl_text_event(e, &t.line) != 0) {
        ctl_focus_set_control(&t.focus, &t.line);
        after_edit(t);
    }
}

int16_t leave(Tools& t, bool close) {
    ctl_focus_hide(&t.focus);  // the mark shows in the active window only
    if (close)
        win_close(t.window);
    else
        win_deactivate(t.window);
    t.running = false;
    return 1;
}

}  // namespace

int16_t tools_window_proc(Event received) {
    (void)received;  // every call opens the window (CMD_OPEN)
    Tools& t = notes_tools;
    if (!have_records(t)) return 1;
    Event e;
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    for (;;) {
        if (ev_is_command(&e, CMD_OPEN)) {
            if (win_open(t.window) == 0) return 1;  // the window table is full
            t.running = true;
            draw_content(t);
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(t.window);
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(t.window);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            return leave(t, false);
        } else if (ev_is_command(&e, CMD_CLOSE) || ev_is_key(&e, KEY_BACKSPACE)) {
            return leave(t, true);
        } else if (e.kind == EV_KEY) {
            win_content_clip(t.window);
            handle_key(t, e);
        } else if (e.kind == EV_MOUSE) {
            win_content_clip(t.window);
            handle_mouse(t, e);
        }
        win_next_event(&e, t.window, 0);
    }
}

int16_t notes_add_line(Event e) {
    Tools& t = notes_tools;
    if (!have_records(t)) return 1;
    ctl_focus_set_control(&t.focus, &t.line);
    ev_post_key(KEY_ENTER);  // taken by the field: its edit starts
    return tools_window_proc(e);
}

void tools_window_recent_changed() {
    Tools& t = notes_tools;
    if (t.window == nullptr) return;
    t.recent.count = static_cast<int32_t>(recent_count());
    t.recent.selected = 0;
    t.recent.top = 0;
    if (t.running) {
        win_content_clip(t.window);
        ctl_view_draw(&t.recent);  // inside the focus mark, which stays
    } else if (t.window->state != WIN_HIDDEN) {
        win_redraw(t.window);
    }
}

void tools_window_reset_state() { notes_tools = Tools{}; }

}  // namespace notes
