// Opening a window and its two looks: the active look (frame, shadow,
// striped title bar with the title, close box, grow box, scroll bars) and the
// inactive look that replaces the title bar and the bars when it is left.
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr char TABLE_FULL_BEEPS[] = "\a\a";
constexpr int16_t STRIPE_FIRST = 15;  // rows above rect.top of the first stripe
constexpr int16_t STRIPE_LAST = 5;
constexpr int16_t STRIPE_STEP = 2;

void draw_stripes(const Window* w) {
    const Rect& r = w->rect;
    for (int16_t up = STRIPE_FIRST; up >= STRIPE_LAST; up = static_cast<int16_t>(up - STRIPE_STEP)) {
        const int16_t y = add16(r.top, -up);
        gfx_line_abs(r.left, y, add16(r.right, -1), y);
    }
}

void draw_title_bar_box(const Window* w) {
    const Rect& r = w->rect;
    gfx_clear_box_abs(r.left, add16(r.top, -WIN_TITLE_BAR_H), add16(r.right, -1), r.top, GFX_FRAME_SINGLE);
}

void draw_active_look(Window* w) {
    const Rect& r = w->rect;
    w->grow_box = {add16(r.right, -16), add16(r.bottom, -16), r.right, r.bottom};
    gfx_clear_rect_abs(w->grow_box, GFX_FRAME_SINGLE);
    w->close_box = {add16(r.left, 6), add16(r.top, -16), add16(r.left, 18), add16(r.top, -4)};
    const Rect outer = {r.left, add16(r.top, -WIN_TITLE_BAR_H), add16(r.right, -1), add16(r.bottom, -1)};
    gfx_frame_rect_abs(outer, GFX_FRAME_SINGLE);
    gfx_shadow_abs(outer.left, outer.top, outer.right, outer.bottom);
    win_draw_active_frame(w);
}

// The user enters a window: the active window, when it is another one and
// no redraw in place runs, is drawn inactive, and the window goes on top of
// the stacking table and into the Window menu. 0, after two beeps, when the
// table is full.
int16_t enter_window(Window* w) {
    // A keyboard marked to go back elsewhere after a modal box stays with
    // the window entered.
    if (!win_only_redrawing()) win_keys_back = nullptr;
    if (win_redraw_in_place == 0 && win_active != nullptr && win_active != w && win_active->state == WIN_ACTIVE)
        win_deactivate(win_active);
    if (win_stack_add(w) == 0) {
        host::stdout_write(TABLE_FULL_BEEPS, sizeof TABLE_FULL_BEEPS - 1);
        return 0;
    }
    win_menu_add(w);
    return 1;
}

// win_show, what win_open and win_redraw_active have in common once the idle
// hook has run: the window drawn with the active look, and active.
void win_show(Window* w) {
    draw_active_look(w);
    w->state = WIN_ACTIVE;
}

}  // namespace

void win_draw_active_frame(Window* w) {
    draw_title_bar_box(w);
    draw_stripes(w);
    win_draw_title(w);
    win_layout_bars(w);
    gfx_clear_rect_abs(w->close_box, GFX_FRAME_SINGLE);
}

int16_t win_open(Window* w) {
    if (w == nullptr) return 0;
    ev_idle();
    if (enter_window(w) == 0) return 0;
    win_show(w);
    return 1;
}

void win_redraw_active(Window* w) {
    if (w == nullptr) return;
    ev_idle();
    win_show(w);
}

int16_t win_deactivate(Window* w) {
    if (w == nullptr || w->state != WIN_ACTIVE) return 0;
    if (win_redraw_in_place == WIN_REDRAW_OF_ACTIVE) {
        // Redrawn in place, the active window stays active: its look is kept.
        w->state = WIN_INACTIVE;
        return 1;
    }
    const Rect& r = w->rect;
    draw_title_bar_box(w);
    gfx_frame_abs(r.left, add16(r.top, -WIN_TITLE_BAR_H), add16(r.right, -1), r.top, GFX_FRAME_SINGLE);
    win_draw_title(w);
    win_draw_bars_inactive(w);
    w->state = WIN_INACTIVE;
    return 1;
}

}  // namespace somarik
