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

#include <somarik/text/dbcs.h>

#include "notes/document.h"

namespace notes {

TextView notes_view;

namespace {

using namespace somarik;

// The window's body on the 640x200 screen, as high as the screen takes; its
// title bar lies above it.
constexpr Rect WINDOW_RECT = {8, 42, 631, 193};

constexpr int16_t MARGIN = 4;  // left of the text in every row
constexpr int16_t ROW_H = 16;
constexpr int16_t CELL_W = 8;
constexpr int16_t FIT_ROOM = 2;  // a cell is drawn when it ends 2 pixels inside the clip rectangle
constexpr int16_t CARET_W = 2;  // the insert caret's bar, left of its cell
constexpr uint8_t FIRST_PRINTABLE = 0x20;
constexpr uint8_t DELETE_CHAR = 0x7F;
constexpr uint8_t HALF_KANA_FIRST = 0xA1;  // half-width katakana: one byte each
constexpr uint8_t HALF_KANA_LAST = 0xDF;
constexpr int16_t KEY_CTRL_HOME = 0x7700;
constexpr int16_t KEY_CTRL_END = 0x7500;
constexpr const char* OVERTYPE_MARK = "Overtype ";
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

// ---- the caret in a line's shown text: a column, always a character's start

std::string line_text(size_t line, size_t columns = SIZE_MAX) {
    return line < line_count() ? note_shown(notes_doc.note, line, columns).text : std::string();
}

// The start of the character at or before column (a line's end at most).
size_t snapped(size_t line, size_t column) {
    return line < line_count() ? note_shown(notes_doc.note, line, column).columns : 0;
}

// The bytes of the character at column (1 at the line's end, where the caret
// takes a cell).
size_t char_size(const std::string& text, size_t column) {
    return column + 1 < text.size() && txt_is_lead_byte(static_cast<uint8_t>(text[column])) ? 2 : 1;
}

// The start of the character before column.
size_t before(const std::string& text, size_t column) {
    size_t at = 0, last = 0;
    while (at < column && at < text.size()) {
        last = at;
        at += char_size(text, at);
    }
    return last;
}

// The first column shown that keeps the caret's cell in view, moving the
// view sideways by a quarter of its width past what it must.
size_t left_for(size_t column, size_t left, const Grid& g) {
    const auto columns = static_cast<size_t>(std::max<int16_t>(g.columns, 1));
    const size_t quarter = columns / 4;
    if (column < left) return column > quarter ? column - quarter : 0;
    if (column >= left + columns) return column - columns + 1 + quarter;
    return left;
}

// ---- drawing, under the content's port

bool caret_shown(size_t line) { return notes_view.running && line == notes_view.current; }

// The caret: a bar at the left of its cell when typing goes in, the
// character under it inverse when typing goes over.
void draw_caret(const Grid& g, int16_t y) {
    const std::string text = line_text(notes_view.current, notes_view.column + 2);
    const auto x = static_cast<int16_t>(MARGIN + static_cast<int>(notes_view.column - notes_view.left) * CELL_W);
    const auto bottom = static_cast<int16_t>(y + ROW_H - 1);
    if (x >= g.width) return;
    // The input method composes where the next character goes.
    txt_caret_at(x, y, static_cast<int16_t>(static_cast<int>(char_size(text, notes_view.column)) * CELL_W), ROW_H);
    if (notes_view.overtype)
        gfx_invert(x, y, static_cast<int16_t>(x + static_cast<int>(char_size(text, notes_view.column)) * CELL_W - 1), bottom);
    else
        gfx_invert(static_cast<int16_t>(x - CARET_W), y, static_cast<int16_t>(x - 1), bottom);
}

// The part of a shown text from column left on: a character cut by the
// view's left edge shows as a blank.
std::string from_column(const std::string& text, size_t left) {
    size_t at = 0;
    while (at < left && at < text.size()) at += char_size(text, at);
    return at > left ? " " + text.substr(at) : text.substr(std::min(at, text.size()));
}

void draw_row(const Grid& g, int16_t row) {
    const size_t line = notes_view.top + static_cast<size_t>(row);
    const auto y = static_cast<int16_t>(row * ROW_H);
    gfx_clear_box(0, y, static_cast<int16_t>(g.width - 1), static_cast<int16_t>(y + ROW_H - 1), GFX_FRAME_NONE);
    if (line >= line_count() && !(line == 0 && caret_shown(line))) return;
    const std::string text = line_text(line, notes_view.left + static_cast<size_t>(g.columns));
    txt_set_style(TXT_STYLE_NORMAL);
    txt_goto(MARGIN, y);
    txt_draw(from_column(text, notes_view.left).c_str());
    if (caret_shown(line)) draw_caret(g, y);
}

void draw_rows(const Grid& g, int16_t from, int16_t to) {
    for (int16_t r = from; r < to; ++r) draw_row(g, r);
}

int16_t row_of(size_t line) { return static_cast<int16_t>(line - notes_view.top); }

bool in_view(const Grid& g, size_t line) {
    return line >= notes_view.top && line - notes_view.top < static_cast<size_t>(g.rows);
}

// The current line's row drawn again, when it is in view.
void draw_current(const Grid& g) {
    if (in_view(g, notes_view.current)) draw_row(g, row_of(notes_view.current));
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
    const size_t lines_in_view = std::max<size_t>(line_count(), 1) - std::min(line_count(), notes_view.top);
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

// Goes to a new place (the caret at column of line current, snapped to a
// character's start), drawing only what changes: the rows that come into
// view (the others are moved), the rows the caret leaves and enters, and
// the bar. A view moved sideways draws every row. True when it drew the bar.
bool go_to(Window* w, long long top, long long current, size_t column) {
    const Grid g = grid_of(w);
    const Place to = held_in_view(top, current, g);
    const size_t to_column = snapped(to.current, column);
    const size_t to_left = left_for(to_column, notes_view.left, g);
    const Place from = {notes_view.top, notes_view.current};
    if (to.top == from.top && to.current == from.current && to_column == notes_view.column &&
        to_left == notes_view.left)
        return false;
    win_content_clip(w);
    notes_view.top = to.top;
    notes_view.current = to.current;
    notes_view.column = to_column;
    if (to_left != notes_view.left) {
        notes_view.left = to_left;
        draw_rows(g, 0, g.rows);
        return show_bar(w, g, false);
    }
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

void go_to_column(Window* w, size_t column) {
    go_to(w, static_cast<long long>(notes_view.top), static_cast<long long>(notes_view.current), column);
}

// The title follows the document and the typing mode.
std::string title_text() { return document_title(notes_doc) + (notes_view.overtype ? OVERTYPE_MARK : ""); }

void retitle(Window* w) {
    const std::string title = title_text();
    if (title == w->title) return;
    win_set_title(w, title.c_str());
}

void note_changed(Window* w) {
    notes_doc.changed = true;
    retitle(w);
}

// ---- editing at the caret

// False, after saying why, for an edit the note refused.
bool done(NoteEdit result) {
    if (result == NoteEdit::DONE) return true;
    dlg_notice(note_edit_text(result));
    return false;
}

// An empty note gets its first line when something is typed into it.
bool have_line() { return line_count() > 0 || done(note_add(&notes_doc.note, 0, "")); }

// After lines were put in or taken out at the current line: the rows from
// the first line that changed down, the bar, the title.
void lines_changed(Window* w, size_t first_changed) {
    const Grid g = grid_of(w);
    const size_t top = notes_view.top;
    hold_view(g);
    notes_view.column = snapped(notes_view.current, notes_view.column);
    const size_t left = left_for(notes_view.column, notes_view.left, g);
    const bool all = notes_view.top != top || left != notes_view.left || !in_view(g, first_changed);
    notes_view.left = left;
    win_content_clip(w);
    draw_rows(g, all ? 0 : row_of(first_changed), g.rows);
    show_bar(w, g, false);
    note_changed(w);
}

// The current line given a new text with the caret at column.
void replace_current(Window* w, std::string text, size_t column) {
    if (!done(note_replace(&notes_doc.note, notes_view.current, std::move(text)))) return;
    const Grid g = grid_of(w);
    notes_view.column = column;
    const size_t left = left_for(column, notes_view.left, g);
    win_content_clip(w);
    if (left != notes_view.left) {
        notes_view.left = left;
        draw_rows(g, 0, g.rows);
    } else {
        draw_current(g);
    }
    note_changed(w);
}

// One character (one or two bytes of Shift-JIS) at the caret: put in, or
// over the character there.
void type_char(Window* w, const std::string& c) {
    if (!have_line()) return;
    std::string text = line_text(notes_view.current);
    const size_t at = notes_view.column;
    const size_t over = notes_view.overtype && at < text.size() ? char_size(text, at) : 0;
    text.replace(at, over, c);
    replace_current(w, std::move(text), at + c.size());
}

// Tab: blanks to the next tab stop.
void type_tab(Window* w) {
    type_char(w, std::string(NOTES_TAB_COLUMNS - notes_view.column % NOTES_TAB_COLUMNS, ' '));
}

// A key that is a character: a lead byte waits for its trail byte.
void type_key(Window* w, int16_t key) {
    const auto b = static_cast<uint8_t>(key & 0xFF);
    if (notes_view.lead != 0) {
        const char pair[] = {static_cast<char>(notes_view.lead), static_cast<char>(b), 0};
        notes_view.lead = 0;
        if (txt_is_trail_byte(b)) {
            type_char(w, pair);
            return;
        }
    }
    if (txt_is_lead_byte(b)) {
        notes_view.lead = b;
    } else if (b == KEY_TAB) {
        type_tab(w);
    } else if ((b >= FIRST_PRINTABLE && b < DELETE_CHAR) || (b >= HALF_KANA_FIRST && b <= HALF_KANA_LAST)) {
        type_char(w, std::string(1, static_cast<char>(b)));
    }
}

// Enter: the line is split at the caret, which goes to the new line's start.
void split_line(Window* w) {
    if (!have_line() || !done(note_split(&notes_doc.note, notes_view.current, notes_view.column))) return;
    const size_t split = notes_view.current;
    ++notes_view.current;
    notes_view.column = 0;
    lines_changed(w, split);
}

// The line after the current one joined to its end, the caret where they meet.
void join_next(Window* w) {
    if (notes_view.current + 1 >= line_count()) return;
    const size_t column = line_text(notes_view.current).size();
    if (!done(note_join(&notes_doc.note, notes_view.current))) return;
    notes_view.column = column;
    lines_changed(w, notes_view.current);
}

// Backspace: the character before the caret goes; at a line's start the
// line is joined to the one above.
void backspace(Window* w) {
    if (notes_view.column == 0) {
        if (notes_view.current == 0 || notes_view.current >= line_count()) return;
        --notes_view.current;
        join_next(w);
        return;
    }
    std::string text = line_text(notes_view.current);
    const size_t at = before(text, notes_view.column);
    text.erase(at, notes_view.column - at);
    replace_current(w, std::move(text), at);
}

// Delete: the character at the caret goes; at a line's end the next line is
// joined to it.
void delete_char(Window* w) {
    std::string text = line_text(notes_view.current);
    if (notes_view.column >= text.size()) {
        join_next(w);
        return;
    }
    text.erase(notes_view.column, char_size(text, notes_view.column));
    replace_current(w, std::move(text), notes_view.column);
}

// ---- keys and the mouse

void caret_left(Window* w) {
    if (notes_view.column > 0) {
        go_to_column(w, before(line_text(notes_view.current, notes_view.column), notes_view.column));
    } else if (notes_view.current > 0) {
        go_to(w, static_cast<long long>(notes_view.top), static_cast<long long>(notes_view.current) - 1, SIZE_MAX);
    }
}

void caret_right(Window* w) {
    const std::string text = line_text(notes_view.current, notes_view.column + 2);
    if (notes_view.column < text.size()) {
        go_to_column(w, notes_view.column + char_size(text, notes_view.column));
    } else if (notes_view.current + 1 < line_count()) {
        go_to(w, static_cast<long long>(notes_view.top), static_cast<long long>(notes_view.current) + 1, 0);
    }
}

void toggle_overtype(Window* w) {
    notes_view.overtype = !notes_view.overtype;
    retitle(w);
    win_content_clip(w);
    draw_current(grid_of(w));
}

void handle_key(Window* w, int16_t key) {
    const Grid g = grid_of(w);
    const auto top = static_cast<long long>(notes_view.top);
    const auto current = static_cast<long long>(notes_view.current);
    const size_t column = notes_view.column;
    // A page keeps one line of the last one in view.
    const long long page = std::max<long long>(g.rows - 1, 1);
    const long long last = static_cast<long long>(line_count()) - 1;
    if (key != 0 && (key & 0xFF00) == 0 && key != KEY_ENTER && key != KEY_BACKSPACE && key != KEY_ESC) {
        type_key(w, key);
        return;
    }
    notes_view.lead = 0;
    switch (key) {
    case KEY_UP: go_to(w, top, current - 1, column); break;
    case KEY_DOWN: go_to(w, top, current + 1, column); break;
    case KEY_LEFT: caret_left(w); break;
    case KEY_RIGHT: caret_right(w); break;
    case KEY_PGUP: go_to(w, top - page, current - page, column); break;
    case KEY_PGDN: go_to(w, top + page, current + page, column); break;
    case KEY_HOME: go_to_column(w, 0); break;
    case KEY_END: go_to_column(w, SIZE_MAX); break;
    case KEY_CTRL_HOME: go_to(w, 0, 0, 0); break;
    case KEY_CTRL_END: go_to(w, static_cast<long long>(top_max(g)), last, SIZE_MAX); break;
    case KEY_ENTER: split_line(w); break;
    case KEY_BACKSPACE: backspace(w); break;
    case KEY_DEL: delete_char(w); break;
    case KEY_INS: toggle_overtype(w); break;
    default: break;
    }
}

// A press in the text puts the caret on the character pressed (the nearer
// edge of a cell), or at the end of the note below its last line.
void handle_press(Window* w, const Event& e) {
    const Grid g = grid_of(w);
    if (rect_contains(&g.text, e.x, e.y) == 0) return;
    const int row = (e.y - g.text.top) / ROW_H;
    if (row >= g.rows) return;
    const size_t line = notes_view.top + static_cast<size_t>(row);
    const int cell = std::max(0, (e.x - g.text.left - MARGIN + CELL_W / 2) / CELL_W);
    const size_t column = line < line_count() ? notes_view.left + static_cast<size_t>(cell) : SIZE_MAX;
    go_to(w, static_cast<long long>(notes_view.top), static_cast<long long>(line), column);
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
    if (!go_to(w, static_cast<long long>(top), static_cast<long long>(current), notes_view.column))
        show_bar(w, g, true);
}

// The window leaves: drawn without its caret.
void stop_running(Window* w) {
    notes_view.running = false;
    notes_view.lead = 0;
    win_content_clip(w);
    draw_current(grid_of(w));
    txt_caret_off();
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
    std::snprintf(w->title, sizeof w->title, "%.*s", WIN_TITLE_MAX, title_text().c_str());
    const Grid g = grid_of(w);
    hold_view(g);
    notes_view.column = snapped(notes_view.current, notes_view.column);
    notes_view.left = left_for(notes_view.column, notes_view.left, g);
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
            notes_view.running = true;
            draw_content(w);
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(w);
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(w);
        } else if (ev_is_command(&e, CMD_KEY_VSCROLL)) {
            if (win_track_vbar(&w->vbar) != 0) follow_bar(w);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            stop_running(w);
            win_deactivate(w);
            return 1;
        } else if (ev_is_command(&e, CMD_CLOSE)) {
            stop_running(w);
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
    notes_view.column = 0;
    notes_view.left = 0;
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
