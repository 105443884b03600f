// Scroll bars: their place along the window's right and bottom edges, and
// their two looks. The active look has the arrows, a track of close dots and
// the thumb; the inactive vertical bar keeps its arrows over an empty track,
// the inactive horizontal bar is an empty framed box.
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/glyphs_internal.h>

namespace somarik {

namespace {

constexpr Rect NO_BAR = {0, 0, 0, 0};
constexpr int16_t ARROW = 16;  // arrow box side less one
constexpr int16_t THUMB_LEN = 14;  // thumb far edge from its near edge

bool has(const Window* w, uint16_t bit) { return (w->flags & bit) != 0; }

}  // namespace

int16_t win_layout_bars(Window* w) {
    if (w == nullptr) return 0;
    if (!has(w, WIN_VSCROLL)) w->vbar.bar = NO_BAR;
    if (!has(w, WIN_HSCROLL)) w->hbar.bar = NO_BAR;
    if (!has(w, WIN_VSCROLL) && !has(w, WIN_HSCROLL)) return 0;
    const Rect& r = w->rect;
    if (has(w, WIN_VSCROLL)) {
        w->vbar.bar = {add16(r.right, -16), r.top, r.right, add16(r.bottom, -17)};
        sbar_draw_v(&w->vbar, 0);
    }
    if (has(w, WIN_HSCROLL)) {
        w->hbar.bar = {r.left, add16(r.bottom, -17), add16(r.right, -17), add16(r.bottom, -1)};
        sbar_draw_h(&w->hbar, 0);
    }
    return 1;
}

void win_draw_bars(Window* w) {
    if (w == nullptr) return;
    if (has(w, WIN_VSCROLL)) sbar_draw_v(&w->vbar, 0);
    if (has(w, WIN_HSCROLL)) sbar_draw_h(&w->hbar, 0);
}

void win_draw_bars_inactive(Window* w) {
    if (w == nullptr) return;
    if (has(w, WIN_VSCROLL)) sbar_draw_v(&w->vbar, 1);
    if (has(w, WIN_HSCROLL)) sbar_draw_h(&w->hbar, 1);
}

void sbar_draw_v(ScrollBar* sb, int16_t inactive) {
    sbar_pull_into_range(sb);
    const int16_t l = sb->bar.left, t = sb->bar.top, r = sb->bar.right, b = sb->bar.bottom;
    const int16_t n = sbar_length_v(sb);
    const int16_t p = sbar_offset(sb, n);
    win_put_glyph(l, t, WIN_GLYPH_UP.data());
    win_put_glyph(l, add16(b, -ARROW), WIN_GLYPH_DOWN.data());
    sb->arrow_dec = {l, t, add16(l, ARROW), add16(t, ARROW)};
    sb->arrow_inc = {l, add16(b, -ARROW), add16(l, ARROW), b};
    gfx_frame_abs(l, t, r, b, GFX_FRAME_SINGLE);
    gfx_frame_abs(add16(l, -1), t, r, b, GFX_FRAME_SINGLE);  // doubles the left edge
    if (inactive != 0) {
        gfx_clear_box_abs(l, add16(t, 16), add16(r, -1), add16(b, -16), GFX_FRAME_SINGLE);
        return;
    }
    gfx_pattern_box_abs(add16(l, 1), add16(t, 17), add16(r, -2), add16(b, -17), CLOSE_DOT_FILL);
    gfx_frame_abs(l, add16(t, 16), r, add16(b, -16), GFX_FRAME_SINGLE);
    const int16_t near = add16(t, p + 16);
    sb->thumb = {add16(l, 1), near, add16(r, -2), add16(near, THUMB_LEN)};
    gfx_clear_rect_abs(sb->thumb, GFX_FRAME_SINGLE);
}

void sbar_draw_h(ScrollBar* sb, int16_t inactive) {
    sbar_pull_into_range(sb);
    const int16_t l = sb->bar.left, t = sb->bar.top, r = sb->bar.right, b = sb->bar.bottom;
    const int16_t n = sbar_length_h(sb);
    const int16_t p = sbar_offset(sb, n);
    win_put_glyph(l, t, WIN_GLYPH_LEFT.data());
    win_put_glyph(add16(r, -ARROW), t, WIN_GLYPH_RIGHT.data());
    sb->arrow_dec = {l, t, add16(l, ARROW), add16(t, ARROW)};
    sb->arrow_inc = {add16(r, -ARROW), t, r, b};
    gfx_frame_abs(l, t, r, b, GFX_FRAME_SINGLE);
    if (inactive != 0) {
        gfx_clear_box_abs(l, t, r, b, GFX_FRAME_SINGLE);
        return;
    }
    gfx_pattern_box_abs(add16(l, 17), t, add16(r, -18), b, CLOSE_DOT_FILL);
    gfx_frame_abs(add16(l, 16), t, add16(r, -16), b, GFX_FRAME_SINGLE);
    const int16_t near = add16(l, p + 16);
    sb->thumb = {near, add16(t, 1), add16(near, THUMB_LEN), add16(b, -1)};
    gfx_clear_rect_abs(sb->thumb, GFX_FRAME_SINGLE);
}

}  // namespace somarik
