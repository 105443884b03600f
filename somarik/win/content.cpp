// The content area that a window procedure draws in: clearing or filling it,
// clearing only what a hide uncovered, and the port set to it.
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/win/geometry_internal.h>

namespace somarik {

namespace {

// win_hide puts win_exposed back to all zeros once its redraws are done, so zero left and right
// edges stand for no hide.
bool no_hide_under_way() { return win_exposed.left == 0 && win_exposed.right == 0; }

}  // namespace

void win_clear_content(Window* w) {
    if (w == nullptr) return;
    gfx_clear_rect_abs(win_content_rect(w), GFX_FRAME_SINGLE);
}

void win_fill_content(Window* w, int16_t colour) {
    if (w == nullptr) return;
    const Rect c = win_content_rect(w);
    gfx_fill_box_abs(c.left, c.top, c.right, c.bottom, colour, GFX_FRAME_NONE);
    // Only the device colour changes for the frame; gfx_colour keeps the current one, from which
    // it is restored below.
    setcolor(0);
    gfx_frame_rect_abs(c, GFX_FRAME_SINGLE);
    setcolor(gfx_colour);
}

void win_clear_exposed(Window* w) {
    if (w == nullptr) return;
    if (no_hide_under_way()) {
        win_clear_content(w);
        return;
    }
    const Rect& r = w->rect;
    // Title bar included: a body of (100, 100, 300, 200) gives (101, 80, 298, 198).
    const Rect inner = {add16(r.left, 1), add16(r.top, -WIN_TITLE_BAR_H), add16(r.right, -2),
                        add16(r.bottom, -2)};
    Rect part;
    // A window that the hide did not touch has its whole content cleared instead.
    if (rect_intersect(&inner, &win_exposed, &part) == 0) {
        win_clear_content(w);
        return;
    }
    gfx_clear_rect_abs(part, GFX_FRAME_NONE);
}

void win_content_clip(Window* w) {
    if (w == nullptr) return;
    const Rect a = win_text_rect(w);
    gfx_set_clip(a.left, a.top, a.right, a.bottom);
    // Local (0, 0) becomes the clip's top left corner, two pixels inside the content.
    gfx_set_origin(a.left, a.top);
}

// The origin stays as it was; only the clip changes.
void win_exposed_clip() { gfx_set_clip(win_exposed.left, win_exposed.top, win_exposed.right, win_exposed.bottom); }

}  // namespace somarik
