// Hiding a window: the desktop pattern goes over its place and the windows it
// uncovered redraw themselves, bottom first, by their own procedures. The
// selective redraw clips everything to the uncovered area and leaves out the
// windows whose uncovered part the new top window will cover anyway.
#include <algorithm>
#include <iterator>

#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/input/event.h>
#include <somarik/text/glyph.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr Rect NO_AREA = {0, 0, 0, 0};

bool visible_other(const Window* x, const Window* hidden) {
    return x != nullptr && x != hidden && x->state != WIN_HIDDEN;
}

// The window that will lie on top once the hidden one is gone, or null.
Window* new_top_window(const Window* hidden) {
    for (int i = std::min<int>(win_top, WIN_STACK_SLOTS - 1); i >= 0; --i)
        if (visible_other(win_stack[i], hidden)) return win_stack[i];
    return nullptr;
}

// Whether the new top window's active look paints every pixel of the part:
// its frame, less the two corners it never paints, (R, T - 20) above its
// shadow and (L, B) left of it.
bool painted_by(const Window* top, const Rect& part) {
    const Rect frame = win_frame_rect(top);
    if (rect_encloses(&frame, &part) == 0) return false;
    return rect_contains(&part, frame.right, frame.top) == 0 && rect_contains(&part, frame.left, frame.bottom) == 0;
}

bool meets_exposed(const Window* x) {
    const Rect frame = win_frame_rect(x);
    Rect part;
    return rect_intersect(&frame, &win_exposed, &part) != 0;
}

// Has the window redraw itself: the queued CMD_LEAVE makes its procedure
// return once it has drawn itself. A window without a procedure can only be
// raised.
void redraw_window(Window* x) {
    if (x->proc == nullptr) {
        win_stack_raise(x);
        return;
    }
    ev_post_cmd(CMD_LEAVE);
    x->proc(Event{EV_COMMAND, CMD_OPEN, 0, 0});
}

void redraw_all(Window* const (&copy)[WIN_STACK_SLOTS], const Window* hidden) {
    for (Window* x : copy)
        if (visible_other(x, hidden)) redraw_window(x);
}

void redraw_selective(Window* const (&copy)[WIN_STACK_SLOTS], const Window* hidden) {
    Window* top = new_top_window(hidden);
    bool marked[WIN_STACK_SLOTS];
    std::fill(std::begin(marked), std::end(marked), true);
    if (top != nullptr) {
        for (int i = 0; i < WIN_STACK_SLOTS; ++i) {
            Window* x = copy[i];
            if (!visible_other(x, hidden) || x == top) continue;
            const Rect frame = win_frame_rect(x);
            Rect part;
            rect_intersect(&frame, &win_exposed, &part);
            if (painted_by(top, part)) marked[i] = false;
        }
    }
    for (int i = 0; i < WIN_STACK_SLOTS; ++i) {
        Window* x = copy[i];
        if (x == nullptr || x == hidden) continue;
        // The new top window's glyphs are drawn whole, not cropped to its
        // content (the glyph writer reads the switch: text/glyph.cpp); the
        // switch is cleared again below.
        gfx_glyph_nocrop = x == top ? 1 : 0;
        if (x->state == WIN_HIDDEN) continue;
        if (top != nullptr && marked[i] && meets_exposed(x))
            redraw_window(x);
        else
            win_stack_raise(x);
    }
    gfx_glyph_nocrop = 0;
}

// Every visible window of the copy raised in order, none drawn: the redraw
// when nothing of the screen was uncovered.
void raise_all(Window* const (&copy)[WIN_STACK_SLOTS], const Window* hidden) {
    for (Window* x : copy)
        if (visible_other(x, hidden)) win_stack_raise(x);
}

// Whether any pixel of the rectangle lies on the screen. The viewport cannot
// be narrowed to a place off the screen.
bool on_screen(const Rect& r) {
    const Rect screen = {0, 0, gfx_max_x, gfx_max_y};
    Rect part;
    return rect_intersect(&r, &screen, &part) != 0;
}

}  // namespace

void win_redraw_below(Window* w) {
    Window* copy[WIN_STACK_SLOTS];
    std::copy(std::begin(win_stack), std::end(win_stack), std::begin(copy));
    if (win_clip_redraw == 0)
        redraw_all(copy, w);
    else if (on_screen(win_exposed))
        redraw_selective(copy, w);
    else
        raise_all(copy, w);
}

int16_t win_hide(Window* w, int16_t keep_active) {
    if (w == nullptr) return 0;
    kbd_mode_reset();
    const Rect frame = win_frame_rect(w);
    gfx_pattern_box_abs(frame.left, frame.top, frame.right, frame.bottom, GFX_FILL_DESKTOP);
    w->state = WIN_HIDDEN;
    win_exposed = frame;
    const bool narrowed = win_clip_redraw != 0 && on_screen(frame);
    if (narrowed) gfx_set_viewport(frame.left, frame.top, frame.right, frame.bottom);
    win_redraw_below(w);
    if (narrowed) gfx_full_viewport();
    win_exposed = NO_AREA;
    win_menu_remove(w);
    if (keep_active == 0) {
        Window* next = new_top_window(w);
        if (next != nullptr) {
            next->state = WIN_ACTIVE;
            win_set_active(next);
            ev_post_cmd(CMD_ENTER);
        }
    }
    return 1;
}

void win_set_redraw_mode(uint8_t flag) { win_clip_redraw = flag != 0 ? 1 : 0; }

void win_close(Window* w) {
    if (w == nullptr) return;
    win_hide(w, 0);
    win_stack_remove(w);
}

}  // namespace somarik
