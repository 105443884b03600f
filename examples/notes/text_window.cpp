#include "notes/text_window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/machine.h>
#include <somarik/input/edit.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "notes/document.h"

namespace notes {

TextView notes_view;

namespace {

using namespace somarik;

// The window's body on the 640x400 screen; its title bar lies above it.
constexpr Rect WINDOW_RECT = {8, 42, 631, 262};

constexpr int16_t MARGIN = 4;  // left of the text in every row
constexpr int16_t ROW_H = 16;
constexpr int16_t CELL_W = 8;
constexpr int16_t FIT_ROOM = 2;  // a cell is drawn when it ends 2 pixels inside the clip rectangle
constexpr size_t BAR_LIMIT = INT16_MAX;

// ---- geometry: the text area in screen coordinates, in rows and columns

struct Grid {
    Rect text;
    int16_t width;  // pixels
    int16_t rows;
    int16_t columns;
};

Grid grid_of(const Window* w) {
    Grid g{};
    g.text = win_text_rect(w);
    g.width = static_cast<int16_t>(g.text.right - g.text.left + 1);
    const int height = g.text.bottom - g.text.top + 1;
    g.rows = static_cast<int16_t>(std::max(0, (height - FIT_ROOM) / ROW_H));
    g.columns = static_cast<int16_t>(std::max(0, (g.width - MARGIN - FIT_ROOM) / CELL_W));
    return g;
}

size_t line_count() { return notes_doc.note.lines.size(); }

size_t top_max(const Grid& g) {
    const size_t rows = static_cast<size_t>(g.rows);
    return line_count() > rows ? line_count() - rows : 0;
}

// The editor draws one blank after the text (unclipped, so the row's last
// two pixels may take it): the text may have as many columns as the row
// shows while that blank fits.
int16_t edit_width(const Grid& g) {
    const int room = (g.width - MARGIN) / CELL_W - 1;
    return static_cast<int16_t>(std::clamp<int>(std::min<int>(g.columns, room), 0, TXT_EDIT_MAX));
}

// A view that shows the current line, with the current line on a line of the
// note (0 for an empty note), moving the top no further than it must.
struct Place {
    size_t top, current;
};

Place held_in_view(long long top, long long current, const Grid& g) {
    const long long last = static_cast<long long>(line_count()) - 1;
    const long long rows = std::max<long long>(g.rows, 1);
    current = std::clamp<long long>(current, 0, std::max<long long>(last, 0));
    top = std::clamp<long long>(top, 0, static_cast<long long>(top_max(g)));
    if (current < top) top = current;
    if (current >= top + rows) top = current - rows + 1;
    return {static_cast<size_t>(top), static_cast<size_t>(current)};
}

// The view's own place held in view; true when its top moved.
bool hold_view(const Grid& g) {
    const Place p = held_in_view(static_cast<long long>(notes_view.top), static_cast<long long>(notes_view.current), g);
    const bool moved = p.top != notes_view.top;
    notes_view.top = p.top;
    notes_view.current = p.current;
    return moved;
}

// ---- drawing, under the content's port

bool is_marked(size_t line) { return line == notes_view.current && line < line_count(); }

void draw_row(const Grid& g, int16_t row) {
    const size_t line = notes_view.top + static_cast<size_t>(row);
    const auto y = static_cast<int16_t>(row * ROW_H);
    const auto right = static_cast<int16_t>(g.width - 1);
    const bool marked = is_marked(line);
    if (marked)
        gfx_frame(0, y, right, static_cast<int16_t>(y + ROW_H - 1), GFX_FRAME_FILLED);
    else
        gfx_clear_box(0, y, right, static_cast<int16_t>(y + ROW_H - 1), GFX_FRAME_NONE);
    if (line >= line_count()) return;
    const ShownLine shown = note_shown(notes_doc.note, line, static_cast<size_t>(g.columns));
    txt_set_style(marked ? TXT_STYLE_INVERSE : TXT_STYLE_NORMAL);
    txt_goto(MARGIN, y);
    txt_draw(shown.text.c_str());
    txt_set_style(TXT_STYLE_NORMAL);
}

void draw_rows(const Grid& g, int16_t from, int16_t to) {
    for (int16_t r = from; r < to; ++r) draw_row(g, r);
}

int16_t row_of(size_t line) { return static_cast<int16_t>(line - notes_view.top); }

bool in_view(const Grid& g, size_t line) {
    return line >= notes_view.top && line - notes_view.top < static_cast<size_t>(g.rows);
}

// The bar's range and value for the view; true when they changed.
bool set_bar(Window* w, const Grid& g) {
    const size_t most = top_max(g);
    const auto max = static_cast<int16_t>(std::min(most, BAR_LIMIT));
    const int16_t value = text_bar_value(notes_view.top, most);
    const bool changed = w->vbar.min != 0 || w->vbar.max != max || w->vbar.value != value;
    w->vbar.min = 0;
    w->vbar.max = max;
    w->vbar.value = value;
    return changed;
}

// The bar drawn again when it changed (or always, with force); true when drawn.
bool show_bar(Window* w, const Grid& g, bool force) {
    if (!(set_bar(w, g) || force) || w->state != WIN_ACTIVE) return false;
    win_draw_bars(w);
    return true;
}

void draw_content(Window* w) {
    win_content_clip(w);
    win_clear_content(w);
    const Grid g = grid_of(w);
    // The rows below the last line are cleared already.
    const size_t lines_in_view = line_count() - std::min(line_count(), notes_view.top);
    draw_rows(g, 0, static_cast<int16_t>(std::min(static_cast<size_t>(g.rows), lines_in_view)));
}

// Moves rows on the screen by the view's move of d lines (the rows that stay
// in view), leaving the rows that come into view to be drawn. False when it
// cannot (the text area not wholly on the screen, a narrowed viewport, no
// memory for the picture): then every row is drawn.
bool shift_rows(const Grid& g, long long d) {
    const auto moved = static_cast<int16_t>(g.rows - std::llabs(d));
    const Rect& t = g.text;
    const auto shift = static_cast<int16_t>(std::llabs(d) * ROW_H);
    const auto from_top = static_cast<int16_t>(d > 0 ? t.top + shift : t.top);
    const auto to_top = static_cast<int16_t>(d > 0 ? t.top : t.top + shift);
    const auto from_bottom = static_cast<int16_t>(from_top + moved * ROW_H - 1);
    const bool on_screen = t.left >= 0 && t.top >= 0 && t.right <= device::getmaxx() &&
                           t.top + g.rows * ROW_H - 1 <= device::getmaxy();
    const bool full_viewport = gfx_viewport.left == 0 && gfx_viewport.top == 0 &&
                               gfx_viewport.right == device::getmaxx() && gfx_viewport.bottom == device::getmaxy();
    if (moved <= 0 || !on_screen || !full_viewport) return false;
    void* picture = host::heap_alloc(device::imagesize(t.left, from_top, t.right, from_bottom));
    if (picture == nullptr) return false;
    ptr_guard(0);
    const bool grabbed = gfx_grab_abs(t.left, from_top, t.right, from_bottom, picture) != 0;
    ptr_guard(1);
    if (!grabbed) {
        host::heap_free(picture);
        return false;
    }
    gfx_restore_under(t.left, to_top, picture);  // puts it down and frees it
    return true;
}

// Goes to a new place, drawing only what changes: the rows that come into
// view (the others are moved), the rows whose mark changes, and the bar.
// True when it drew the bar.
bool go_to(Window* w, long long top, long long current) {
    const Grid g = grid_of(w);
    const Place to = held_in_view(top, current, g);
    const Place from = {notes_view.top, notes_view.current};
    if (to.top == from.top && to.current == from.current) return false;
    win_content_clip(w);
    notes_view.top = to.top;
    notes_view.current = to.current;
    const long long d = static_cast<long long>(to.top) - static_cast<long long>(from.top);
    int16_t fresh_from = 0, fresh_to = 0;  // the rows drawn anew
    if (d != 0) {
        if (std::llabs(d) >= g.rows || !shift_rows(g, d)) {
            fresh_to = g.rows;
        } else if (d > 0) {
            fresh_from = static_cast<int16_t>(g.rows - d);
            fresh_to = g.rows;
        } else {
            fresh_to = static_cast<int16_t>(-d);
        }
        draw_rows(g, fresh_from, fresh_to);
    }
    for (const size_t line : {from.current, to.current}) {
        if (!in_view(g, line)) continue;
        const int16_t row = row_of(line);
        if (row < fresh_from || row >= fresh_to) draw_row(g, row);
    }
    return show_bar(w, g, false);
}

// The title follows the document.
void retitle(Window* w) {
    const std::string title = document_title(notes_doc);
    if (title == w->title) return;
    win_set_title(w, title.c_str());
}

void note_changed(Window* w) {
    notes_doc.changed = true;
    retitle(w);
}

// ---- editing the current line in place

enum class Edit { CHANGED, KEPT, CANCELLED, REFUSED };

// The line editor over the current row, on the line's text padded with
// blanks to the row's width. ending gets the key that ended it.
Edit edit_current(Window* w, int16_t* ending) {
    const Grid g = grid_of(w);
    const int16_t len = edit_width(g);
    const ShownLine shown = note_shown(notes_doc.note, notes_view.current, static_cast<size_t>(len));
    if (!shown.complete) {
        dlg_notice("Line too long to edit here");
        return Edit::REFUSED;
    }
    char buffer[TXT_EDIT_MAX + 1];
    std::snprintf(buffer, sizeof buffer, "%-*s", len, shown.text.c_str());
    const int16_t row = row_of(notes_view.current);
    win_content_clip(w);
    gfx_clear_box(0, static_cast<int16_t>(row * ROW_H), static_cast<int16_t>(g.width - 1),
                  static_cast<int16_t>(row * ROW_H + ROW_H - 1), GFX_FRAME_NONE);
    *ending = txt_edit_at(static_cast<int16_t>(g.text.left + MARGIN), static_cast<int16_t>(g.text.top + row * ROW_H),
                          buffer, len);
    Edit result = Edit::CANCELLED;
    if (*ending != 0) {
        std::string text = without_trailing_blanks(buffer);
        result = text == without_trailing_blanks(shown.text) ? Edit::KEPT : Edit::CHANGED;
        if (result == Edit::CHANGED) note_set_text(&notes_doc.note, notes_view.current, std::move(text));
    }
    win_content_clip(w);
    draw_row(g, row);
    return result;
}

// After an edit that ended with Up or Down, the line above or below is next.
void follow_ending(Window* w, int16_t ending) {
    const auto current = static_cast<long long>(notes_view.current);
    if (ending == KEY_UP) go_to(w, static_cast<long long>(notes_view.top), current - 1);
    if (ending == KEY_DOWN) go_to(w, static_cast<long long>(notes_view.top), current + 1);
}

void edit_line(Window* w) {
    int16_t ending = 0;
    const Edit result = edit_current(w, &ending);
    if (result == Edit::CHANGED) note_changed(w);
    if (result == Edit::CHANGED || result == Edit::KEPT) follow_ending(w, ending);
}

// Rows from the current line's down, after lines were put in or taken out there.
void redraw_from_current(Window* w) {
    const Grid g = grid_of(w);
    const bool moved = hold_view(g);
    win_content_clip(w);
    draw_rows(g, moved ? 0 : row_of(notes_view.current), g.rows);
    show_bar(w, g, false);
}

// Ins: a new line after the current one (the first of an empty note), edited
// at once; an edit given up with Escape takes it out again.
void insert_line(Window* w) {
    const size_t at = line_count() == 0 ? 0 : notes_view.current + 1;
    note_insert(&notes_doc.note, at, "");
    notes_view.current = at;
    redraw_from_current(w);
    int16_t ending = 0;
    const Edit result = edit_current(w, &ending);
    if (result == Edit::CANCELLED || result == Edit::REFUSED) {
        note_erase(&notes_doc.note, at);
        if (at > 0) notes_view.current = at - 1;
        redraw_from_current(w);
        return;
    }
    note_changed(w);
    follow_ending(w, ending);
}

// Del: the current line goes; the one after it becomes current.
void delete_line(Window* w) {
    if (line_count() == 0) return;
    note_erase(&notes_doc.note, notes_view.current);
    redraw_from_current(w);
    note_changed(w);
}

// ---- keys and the mouse

void handle_key(Window* w, int16_t key) {
    const Grid g = grid_of(w);
    const auto top = static_cast<long long>(notes_view.top);
    const auto current = static_cast<long long>(notes_view.current);
    const long long page = std::max<long long>(g.rows, 1);
    switch (key) {
    case KEY_UP: go_to(w, top, current - 1); break;
    case KEY_DOWN: go_to(w, top, current + 1); break;
    case KEY_PGUP: go_to(w, top - page, current - page); break;
    case KEY_PGDN: go_to(w, top + page, current + page); break;
    case KEY_HOME: go_to(w, 0, 0); break;
    case KEY_END: go_to(w, static_cast<long long>(top_max(g)), static_cast<long long>(line_count()) - 1); break;
    case KEY_ENTER:
        if (line_count() == 0)
            insert_line(w);
        else
            edit_line(w);
        break;
    case KEY_INS: insert_line(w); break;
    case KEY_DEL: delete_line(w); break;
    default: break;
    }
}

// A press on a line makes it current; a press on the current line edits it.
void handle_press(Window* w, const Event& e) {
    const Grid g = grid_of(w);
    if (rect_contains(&g.text, e.x, e.y) == 0) return;
    const int row = (e.y - g.text.top) / ROW_H;
    if (row >= g.rows) return;
    const size_t line = notes_view.top + static_cast<size_t>(row);
    if (line >= line_count()) return;
    if (line == notes_view.current)
        edit_line(w);
    else
        go_to(w, static_cast<long long>(notes_view.top), static_cast<long long>(line));
}

// The bar was moved: the view goes where it says, the current line with it
// when it would leave the view.
void follow_bar(Window* w) {
    const Grid g = grid_of(w);
    const int16_t value = std::clamp<int16_t>(w->vbar.value, 0, w->vbar.max);
    const size_t top = text_top_for_bar(value, top_max(g));
    const size_t rows = static_cast<size_t>(std::max<int16_t>(g.rows, 1));
    size_t current = std::clamp(notes_view.current, top, top + rows - 1);
    // The thumb where the view is, drawn once: by the move, or here when the move drew no bar.
    if (!go_to(w, static_cast<long long>(top), static_cast<long long>(current))) show_bar(w, g, true);
}

// ---- the record

bool create_window() {
    notes_view.window = win_new_at(" Untitled ", WINDOW_RECT, WIN_VSCROLL);
    if (notes_view.window == nullptr) return false;
    notes_view.window->proc = text_window_proc;
    return true;
}

// Before the window is drawn: its title, a view that fits its size, and the bar's range.
void prepare(Window* w) {
    std::snprintf(w->title, sizeof w->title, "%.*s", WIN_TITLE_MAX, document_title(notes_doc).c_str());
    const Grid g = grid_of(w);
    hold_view(g);
    set_bar(w, g);
}

}  // namespace

int16_t text_bar_value(size_t top, size_t top_max) {
    if (top_max <= BAR_LIMIT) return static_cast<int16_t>(std::min(top, top_max));
    const unsigned long long scaled = (static_cast<unsigned long long>(std::min(top, top_max)) * BAR_LIMIT + top_max / 2) / top_max;
    return static_cast<int16_t>(scaled);
}

size_t text_top_for_bar(int16_t value, size_t top_max) {
    const auto v = static_cast<size_t>(std::clamp<int16_t>(value, 0, INT16_MAX));
    if (top_max <= BAR_LIMIT) return std::min(v, top_max);
    return static_cast<size_t>((static_cast<unsigned long long>(v) * top_max + BAR_LIMIT / 2) / BAR_LIMIT);
}

int16_t text_window_proc(Event received) {
    (void)received;  // every call opens the window (CMD_OPEN)
    if (notes_view.window == nullptr && !create_window()) {
        dlg_notice("No memory for the text window");
        return 1;
    }
    Window* w = notes_view.window;
    Event e;
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    for (;;) {
        if (ev_is_command(&e, CMD_OPEN)) {
            prepare(w);
            if (win_open(w) == 0) return 1;  // the window table is full
            draw_content(w);
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(w);
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(w);
        } else if (ev_is_command(&e, CMD_KEY_VSCROLL)) {
            if (win_track_vbar(&w->vbar) != 0) follow_bar(w);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            win_deactivate(w);
            return 1;
        } else if (ev_is_command(&e, CMD_CLOSE) || ev_is_key(&e, KEY_BACKSPACE)) {
            win_close(w);
            return 1;
        } else if (e.kind == EV_KEY) {
            handle_key(w, e.code);
        } else if (ev_is_press(&e)) {
            handle_press(w, e);
        }
        win_next_event(&e, w, 0);
    }
}

void text_window_reset_view() {
    notes_view.top = 0;
    notes_view.current = 0;
}

void text_window_show_end() {
    const size_t n = line_count();
    notes_view.current = n > 0 ? n - 1 : 0;
    if (notes_view.window == nullptr) return;
    hold_view(grid_of(notes_view.window));
}

void text_window_refresh() {
    Window* w = notes_view.window;
    if (w != nullptr && w->state != WIN_HIDDEN) win_redraw(w);
}

void text_window_reset_state() { notes_view = TextView{}; }

}  // namespace notes
