// Moving and resizing a window: a dashed outline follows the cursor keys in
// steps of 3 pixels or the pointer while the button is held; Enter, another
// key or the release confirms, Escape cancels. The title bar is kept where it
// can be reached, then the window is hidden at its old place and its
// procedure is told to open it at the new one.
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/input/drag.h>
#include <somarik/input/event.h>
#include <somarik/menu/menu.h>
#include <somarik/text/style.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr int16_t KEY_STEP = 3;
constexpr int16_t MIN_SIZE = 80;
constexpr int TITLE_REACH = 4;  // rows of margin in the title-bar rules
constexpr int RIGHT_REACH = 4;  // columns left on the screen at the right edge

enum class Change { Move, Resize };

void shift(Rect* r, int dx, int dy) {
    r->left = add16(r->left, dx);
    r->right = add16(r->right, dx);
    r->top = add16(r->top, dy);
    r->bottom = add16(r->bottom, dy);
}

void apply(Rect* r, Change change, int dx, int dy) {
    if (change == Change::Move) {
        shift(r, dx, dy);
        return;
    }
    r->right = add16(r->right, dx);
    r->bottom = add16(r->bottom, dy);
}

// The cursor key's step, or false for any other key.
bool key_step(int16_t key, int* dx, int* dy) {
    *dx = 0;
    *dy = 0;
    switch (key) {
        case KEY_UP: *dy = -KEY_STEP; return true;
        case KEY_DOWN: *dy = KEY_STEP; return true;
        case KEY_LEFT: *dx = -KEY_STEP; return true;
        case KEY_RIGHT: *dx = KEY_STEP; return true;
        default: return false;
    }
}

// Moves the top edge to new_top: the whole rectangle in a move, the edge
// alone in a resize. Likewise the left edge.
void set_top(Rect* r, Change change, int new_top) {
    if (change == Change::Move)
        shift(r, 0, new_top - r->top);
    else
        r->top = static_cast<int16_t>(new_top);
}

void set_left(Rect* r, Change change, int new_left) {
    if (change == Change::Move)
        shift(r, new_left - r->left, 0);
    else
        r->left = static_cast<int16_t>(new_left);
}

// Keeps the title bar below the menu bar, its top rows on the screen and
// its left end short of the right edge; a resize keeps 80 x 80 at least.
void keep_reachable(Rect* r, Change change) {
    const int h = txt_line_h;
    const int d = menu_bar_bottom;
    if (r->top - h - TITLE_REACH < d) set_top(r, change, d + h + TITLE_REACH);
    if (r->top - h - TITLE_REACH > gfx_max_y) set_top(r, change, gfx_max_y + h - TITLE_REACH);
    if (r->left > gfx_max_x - RIGHT_REACH) set_left(r, change, gfx_max_x - RIGHT_REACH);
    if (change == Change::Move) return;
    if (r->right - r->left < MIN_SIZE) r->right = add16(r->left, MIN_SIZE);
    if (r->bottom - r->top < MIN_SIZE) r->bottom = add16(r->top, MIN_SIZE);
}

int16_t change_window(Window* w, Change change) {
    if (w == nullptr) return 0;
    const int16_t own_command = change == Change::Move ? CMD_KEY_MOVE : CMD_KEY_RESIZE;
    Rect r = w->rect;
    drag_begin(ptr_x(), ptr_y());
    setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
    setwritemode(XOR_PUT);
    Event e;
    for (;;) {
        win_outline(r);
        ev_get(&e, 1);
        win_outline(r);
        if (e.kind == EV_COMMAND && e.code == own_command) continue;
        int dx = 0;
        int dy = 0;
        if (e.kind == EV_MOUSE && e.code == MOUSE_HELD) {
            int16_t mx = 0;
            int16_t my = 0;
            if (drag_delta(&mx, &my) != 0) apply(&r, change, mx, my);
            continue;
        }
        if (e.kind == EV_KEY && key_step(e.code, &dx, &dy)) {
            apply(&r, change, dx, dy);
            continue;
        }
        if (e.kind == EV_KEY || (e.kind == EV_MOUSE && e.code == MOUSE_RELEASE)) break;
    }
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    if (e.code == KEY_ESC) return 0;
    keep_reachable(&r, change);
    win_hide(w, 1);
    w->rect = r;
    ev_post_cmd(CMD_OPEN);
    return 1;
}

}  // namespace

void win_outline(Rect r) {
    gfx_frame_abs(r.left, add16(r.top, -WIN_TITLE_BAR_H), add16(r.right, -1), add16(r.bottom, -1),
                  GFX_FRAME_SINGLE);
}

int16_t win_move(Window* w) { return change_window(w, Change::Move); }

int16_t win_resize(Window* w) { return change_window(w, Change::Resize); }

}  // namespace somarik
