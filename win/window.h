// The window manager: overlapping windows below the menu bar, each run by its
// own window procedure. Window records belong to the application; the manager
// keeps pointers to them in a stacking table of 16 slots (slot 0 the bottom)
// and lists the open windows in the " Window " menu. No window content is
// saved: hiding a window has the windows it uncovered redraw themselves.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/menu/menu.h>

namespace somarik {

// A window procedure has the form of a menu command: an event by value in,
// a result nobody uses out. It is also the command that opens its window.
using WindowProc = MenuCommand;

constexpr int16_t WIN_ACTIVE = 1;
constexpr int16_t WIN_INACTIVE = 2;
constexpr int16_t WIN_HIDDEN = 3;

constexpr uint16_t WIN_VSCROLL = 1;  // vertical scroll bar along the right edge
constexpr uint16_t WIN_HSCROLL = 2;  // horizontal scroll bar along the bottom edge

constexpr int WIN_TITLE_FIELD = 64;  // bytes of the title field
constexpr int WIN_TITLE_MAX = 39;  // characters a title keeps
constexpr int WIN_STACK_SLOTS = 16;
constexpr int WIN_MENU_ENTRIES = 16;  // plus one empty entry that ends the list
constexpr int16_t WIN_TITLE_BAR_H = 20;  // the title bar lies from rect.top - 20 to rect.top

struct ScrollBar {
    Rect bar;  // the whole bar, set when the window is drawn active
    Rect thumb;  // set when the bar is drawn with the active look
    Rect arrow_dec;  // up or left arrow box
    Rect arrow_inc;  // down or right arrow box
    int16_t min;
    int16_t max;
    int16_t value;
};

struct Window {
    char title[WIN_TITLE_FIELD];  // first field: the window's address is its title's
    Rect rect;  // the body: content area plus scroll bars, title bar not included
    Rect close_box;  // set each time the window is drawn active
    Rect grow_box;  // set each time the window is drawn active
    int16_t state;  // WIN_ACTIVE, WIN_INACTIVE or WIN_HIDDEN
    WindowProc proc;  // or null
    uint16_t flags;  // WIN_VSCROLL, WIN_HSCROLL
    ScrollBar vbar;
    ScrollBar hbar;
};

// ---- module state
extern Window* win_stack[WIN_STACK_SLOTS];  // stacking order, slot 0 the bottom
extern int16_t win_top;  // highest occupied slot (may name an emptied one)
extern Window* win_active;
extern MenuItem win_menu_items[WIN_MENU_ENTRIES + 1];
extern Menu win_menu;  // " Window ", over win_menu_items
extern Rect win_exposed;  // the area being uncovered while a hide runs, else zero
extern uint8_t win_clip_redraw;  // 1 selective, clipped redraw; 0 every window whole

// ---- records
// A new record from the heap: "Untitled", (80, 80, 380, 280), hidden, no
// procedure, bars 0..100 at 0. Null when the heap cannot supply one.
Window* win_new(uint16_t flags);
// As win_new with the title (cut to WIN_TITLE_MAX characters) and rect given.
Window* win_new_at(const char* title, Rect rect, uint16_t flags);
// A whole copy of the record, hidden. Null for a null record or no memory.
Window* win_copy(const Window* w);
int16_t win_set_rect(int16_t left, int16_t top, int16_t right, int16_t bottom, Window* w);
void win_set_active(Window* w);
void win_clear_active();

// ---- opening and drawing
// Deactivates the previous window, enters this one in the table and the menu
// and draws it active. 0 when the table is full (two BELs on standard output).
int16_t win_open(Window* w);
void win_redraw_active(Window* w);
int16_t win_deactivate(Window* w);
int16_t win_layout_bars(Window* w);
void win_draw_bars(Window* w);
void win_draw_bars_inactive(Window* w);
void sbar_draw_v(ScrollBar* sb, int16_t inactive);
void sbar_draw_h(ScrollBar* sb, int16_t inactive);

// ---- the content area
// The content area in screen coordinates: the body less its scroll bars,
// (L, T, R - 1 - 16v, B - 1 - 16h) of rect with v, h 1 for each bar the
// window has. What win_clear_content clears and frames.
Rect win_content_rect(const Window* w);
// The text area in screen coordinates: the content area less its frame and a
// margin, (L + 2, T + 2, R - 2 - 16v, B - 2 - 16h). win_content_clip makes it
// the clip rectangle, with the drawing origin at its top-left corner.
Rect win_text_rect(const Window* w);
void win_clear_content(Window* w);
void win_fill_content(Window* w, int16_t colour);
void win_clear_exposed(Window* w);
void win_content_clip(Window* w);
void win_exposed_clip();

// ---- redrawing another window
// Has a visible window draw itself again where it is: its procedure is called
// with CMD_OPEN and a queued CMD_LEAVE, as for the redraw after a hide, with
// all drawing clipped to the parts of its frame that no window above it
// covers (once for each such part). The stacking order, the Window menu,
// which window is active and how each is drawn, the events already queued
// and the caller's drawing port (origin, clip rectangle, text cursors and
// style) are as they were afterwards. 1 when the procedure was called; 0 for
// a null or hidden window, one outside the window table, or one without a
// procedure.
int16_t win_redraw(Window* w);

// ---- hiding, moving, resizing, closing
int16_t win_hide(Window* w, int16_t keep_active);
void win_close(Window* w);
int16_t win_move(Window* w);
int16_t win_resize(Window* w);
void win_set_redraw_mode(uint8_t flag);

// ---- dispatch and scroll bars
int16_t win_run_active();
Event* win_next_event(Event* out, Window* w, int16_t wait);
int16_t win_click_select(Event e, Window* except);
int16_t win_click_activate(Event e);
int16_t win_track_vbar(ScrollBar* sb);
int16_t win_track_hbar(ScrollBar* sb);

}  // namespace somarik
