/// @file
/// The window manager: overlapping windows below the menu bar, each run by its
/// own window procedure. Window records belong to the application; the manager
/// keeps pointers to them in a stacking table of 16 slots (slot 0 the bottom)
/// and lists the open windows in the " Window " menu. No window content is
/// saved: hiding a window has the windows it uncovered redraw themselves.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/menu/menu.h>

namespace somarik {

/// A window procedure has the form of a menu command: an event by value in,
/// a result nobody uses out. It is also the command that opens its window.
using WindowProc = MenuCommand;

constexpr int16_t WIN_ACTIVE = 1;  ///< drawn active: the window whose procedure runs, or will run next
constexpr int16_t WIN_INACTIVE = 2;  ///< on the screen, drawn inactive
constexpr int16_t WIN_HIDDEN = 3;  ///< not on the screen: new, closed, or hidden for a move or resize

constexpr uint16_t WIN_VSCROLL = 1;  ///< vertical scroll bar along the right edge
constexpr uint16_t WIN_HSCROLL = 2;  ///< horizontal scroll bar along the bottom edge

constexpr int WIN_TITLE_FIELD = 64;  ///< bytes of the title field
constexpr int WIN_TITLE_MAX = 39;  ///< characters a title keeps
constexpr int WIN_STACK_SLOTS = 16;  ///< windows the stacking table holds
constexpr int WIN_MENU_ENTRIES = 16;  ///< plus one empty entry that ends the list
constexpr int16_t WIN_TITLE_BAR_H = 20;  ///< the title bar lies from rect.top - 20 to rect.top

/// A scroll bar of a window: its rectangles, set by drawing, and its value in min..max.
struct ScrollBar {
    Rect bar;  ///< the whole bar, set when the window is drawn active
    Rect thumb;  ///< set when the bar is drawn with the active look
    Rect arrow_dec;  ///< up or left arrow box
    Rect arrow_inc;  ///< down or right arrow box
    int16_t min;  ///< the lowest value (0 by default; the bar's drawing takes ranges from 0)
    int16_t max;  ///< the highest value (100 by default)
    int16_t value;  ///< the value; drawing and tracking pull it into min..max
};

/// A window: made by win_new or win_new_at, owned by the application, run by its procedure.
struct Window {
    char title[WIN_TITLE_FIELD];  ///< first field: the window's address is its title's
    Rect rect;  ///< the body: content area plus scroll bars, title bar not included
    Rect close_box;  ///< set each time the window is drawn active
    Rect grow_box;  ///< set each time the window is drawn active
    int16_t state;  ///< WIN_ACTIVE, WIN_INACTIVE or WIN_HIDDEN
    WindowProc proc;  ///< or null
    uint16_t flags;  ///< WIN_VSCROLL, WIN_HSCROLL
    ScrollBar vbar;  ///< the vertical bar (WIN_VSCROLL)
    ScrollBar hbar;  ///< the horizontal bar (WIN_HSCROLL)
};

// ---- module state
extern Window* win_stack[WIN_STACK_SLOTS];  ///< stacking order, slot 0 the bottom
extern int16_t win_top;  ///< highest occupied slot (may name an emptied one)
extern Window* win_active;  ///< the active window, or null; set by a click on a window and by a close
extern MenuItem win_menu_items[WIN_MENU_ENTRIES + 1];  ///< the Window menu's entries: label the window's title, command its procedure
extern Menu win_menu;  ///< " Window ", over win_menu_items
extern Rect win_exposed;  ///< the area being uncovered while a hide runs, else zero
extern uint8_t win_clip_redraw;  ///< 1 selective, clipped redraw; 0 every window whole

// ---- records
/// A new record from the heap: "Untitled", (80, 80, 380, 280), hidden, no
/// procedure, bars 0..100 at 0. Null when the heap cannot supply one.
Window* win_new(uint16_t flags);
/// As win_new with the title (cut to WIN_TITLE_MAX characters) and rect given.
Window* win_new_at(const char* title, Rect rect, uint16_t flags);
/// A whole copy of the record, hidden. Null for a null record or no memory.
Window* win_copy(const Window* w);
/// Sets the window's body rectangle; nothing is redrawn. Returns 1 (0 for a null window).
int16_t win_set_rect(int16_t left, int16_t top, int16_t right, int16_t bottom, Window* w);
/// Gives the window a new title (cut to WIN_TITLE_MAX characters; null is
/// taken as an empty title) and shows it: the title bar of an active window
/// is drawn again at once, an inactive one on the screen is redrawn by its
/// procedure as win_redraw does, a hidden one shows it when it is opened.
/// The " Window " menu lists the new title. 1, or 0 for a null window.
int16_t win_set_title(Window* w, const char* title);
/// Makes the window the active one (win_active); nothing is drawn.
void win_set_active(Window* w);
/// No window is active any more; nothing is drawn.
void win_clear_active();

// ---- opening and drawing
/// Deactivates the previous window, enters this one in the table and the menu
/// and draws it active. 0 when the table is full (two BELs on standard output).
int16_t win_open(Window* w);
/// Draws the window with the active look and makes it WIN_ACTIVE, without
/// deactivating another window and without touching the table or the menu.
void win_redraw_active(Window* w);
/// Draws an active window's title bar and scroll bars inactive and makes
/// it WIN_INACTIVE. 1, or 0 (nothing drawn) when it is not WIN_ACTIVE.
int16_t win_deactivate(Window* w);
/// Places the window's scroll bars along its right and bottom edges and
/// draws them active. 0 when it has neither (both bar rectangles are then
/// zero), else 1.
int16_t win_layout_bars(Window* w);
/// Draws the window's scroll bars with the active look where they are placed.
void win_draw_bars(Window* w);
/// Draws the window's scroll bars with the inactive look.
void win_draw_bars_inactive(Window* w);
/// Draws a vertical bar from its bar rectangle: the value pulled into
/// min..max, the arrows, and (inactive 0) the track with its thumb, whose
/// rectangle is set, or (inactive non-zero) an empty track.
void sbar_draw_v(ScrollBar* sb, int16_t inactive);
/// As sbar_draw_v for a horizontal bar; its inactive look is an empty box, arrows too.
void sbar_draw_h(ScrollBar* sb, int16_t inactive);

// ---- the content area
/// The content area in screen coordinates: the body less its scroll bars,
/// (L, T, R - 1 - 16v, B - 1 - 16h) of rect with v, h 1 for each bar the
/// window has. What win_clear_content clears and frames.
Rect win_content_rect(const Window* w);
/// The text area in screen coordinates: the content area less its frame and a
/// margin, (L + 2, T + 2, R - 2 - 16v, B - 2 - 16h). win_content_clip makes it
/// the clip rectangle, with the drawing origin at its top-left corner.
Rect win_text_rect(const Window* w);
/// Clears the content area and frames it with a single line.
void win_clear_content(Window* w);
/// Fills the content area with colour and frames it in colour 0; the
/// drawing colour is gfx_colour again afterwards.
void win_fill_content(Window* w, int16_t colour);
/// While a hide has the windows below redraw themselves: clears only the
/// part of this window that the hidden one uncovered, without a frame. At
/// any other time, and when the window does not meet that part, it does
/// what win_clear_content does.
void win_clear_exposed(Window* w);
/// Makes the window's text area the drawing port: the clip rectangle, with
/// the origin at its top-left corner (win_text_rect).
void win_content_clip(Window* w);
/// Makes the area that the window being hidden uncovers the clip rectangle.
void win_exposed_clip();

// ---- redrawing another window
/// Has a visible window draw itself again where it is: its procedure is called
/// with CMD_OPEN and a queued CMD_LEAVE, as for the redraw after a hide, with
/// all drawing clipped to the parts of its frame that no window above it
/// covers (once for each such part). The stacking order, the Window menu,
/// which window is active and how each is drawn, the events already queued
/// and the caller's drawing port (origin, clip rectangle, text cursors and
/// style) are as they were afterwards. 1 when the procedure was called; 0 for
/// a null or hidden window, one outside the window table, or one without a
/// procedure.
int16_t win_redraw(Window* w);

// ---- hiding, moving, resizing, closing
/// Takes the window off the screen: the desktop pattern over its frame,
/// the windows it uncovered redraw themselves by their procedures (see
/// win_clip_redraw), it becomes WIN_HIDDEN and leaves the Window menu but
/// stays in the table. With keep_active 0 the topmost visible window left
/// becomes the active one and CMD_ENTER is posted. 1 (0 for a null window).
int16_t win_hide(Window* w, int16_t keep_active);
/// Hides the window (the next one down becomes active) and takes it out of
/// the table. The record stays the application's and can be opened again.
void win_close(Window* w);
/// Moves the window by hand: a dashed outline follows the cursor keys
/// (3 pixels a press) or the pointer while the button is held; Enter, any
/// other key or the release confirms, Escape cancels (0, nothing changed).
/// On confirming, the window is kept below the menu bar and partly on the
/// screen, hidden at its old place and CMD_OPEN is posted for its procedure
/// to draw it at the new one; 1.
int16_t win_move(Window* w);
/// As win_move, moving only the right and bottom edges; the body is kept
/// at least 80 pixels wide and high.
int16_t win_resize(Window* w);
/// Sets win_clip_redraw: 1 for any non-zero flag, else 0.
void win_set_redraw_mode(uint8_t flag);

// ---- dispatch and scroll bars
/// Calls the active window's procedure with CMD_OPEN (the main loop does
/// on CMD_ENTER). 1, or 0 when no window is active, the active one is not
/// WIN_ACTIVE, or it has no procedure.
int16_t win_run_active();
/// The running window's next event (ev_get with wait) into *out, mouse
/// events on its parts turned into commands: a press on a menu title, and a
/// close request (CMD_CLOSE_REQUEST), are posted again for the main loop and
/// give CMD_LEAVE; a press on a scroll
/// bar CMD_KEY_VSCROLL or CMD_KEY_HSCROLL; a release in the close box
/// CMD_CLOSE (any event there draws the press mark); a press on the grow
/// box CMD_KEY_RESIZE, on the title bar CMD_KEY_MOVE. A press on another
/// window makes that one active and posts CMD_LEAVE and CMD_ENTER. Every
/// other event comes as it is. Returns out.
Event* win_next_event(Event* out, Window* w, int16_t wait);
/// For a mouse press on a visible window other than except (which may be
/// null): the topmost such window becomes WIN_ACTIVE and win_active,
/// nothing drawn; 1. 0 for anything else.
int16_t win_click_select(Event e, Window* except);
/// Brings a window on the screen to the front and makes it the active one,
/// as a press on it would: it becomes WIN_ACTIVE and win_active, CMD_ENTER is
/// posted (the main loop runs its procedure with CMD_OPEN, which raises and
/// draws it), and, when another window is running, CMD_LEAVE ahead of it so
/// that the running one is left first. Nothing is drawn here. 1, also when
/// the window is the running one already; 0 (nothing changed) for a null or
/// hidden window, one outside the window table, one without a procedure, or
/// a queue without room for the two events.
int16_t win_select(Window* w);
/// win_click_select with no exception, then CMD_ENTER posted: 1. Else 0.
int16_t win_click_activate(Event e);

/// Tracks a vertical bar: Up and Down (and a button held on an arrow) step
/// the value by 1, a dragged thumb sets it; any other key or a release in
/// the bar ends, Escape or a release outside it cancels. Only a dotted
/// outline is drawn: the caller redraws the bars and its content on 1.
/// 1 when the value changed; 0 when it did not, on a cancel (the old value
/// is back), or for a bar whose left is -1. The (0, 0, 0, 0) bar of a window
/// without that bar follows the keys alone, with no outline. A dragged thumb
/// takes the value drawn where it was dropped, not pulled into range until
/// the bar is drawn again.
int16_t win_track_vbar(ScrollBar* sb);
/// As win_track_vbar for a horizontal bar, with Left and Right.
int16_t win_track_hbar(ScrollBar* sb);

// ---- the keyboard after a modal box
/// Every modal box calls this as it closes (dlg_close and the file selector
/// do; a program's own modal box should too). When no window was running
/// as it was shown (the topmost visible window had been left for the menu
/// bar, so the box came from a command chosen there), that window is marked
/// to get the keyboard back. A box shown inside a running window marks
/// nothing: the keyboard is still there. Entering any window clears the mark.
void win_modal_closed();
/// The main loop's half, after each pass: 1 when a window is marked, is still
/// the topmost visible window, drawn inactive, and has a procedure; it is then
/// WIN_ACTIVE and win_active (nothing drawn), for win_run_active to enter
/// (with CMD_OPEN, which redraws it with its focused control). Else 0. The
/// mark is cleared either way.
int16_t win_take_keys_back();

}  // namespace somarik
