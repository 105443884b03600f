// The rectangles a window's body gives, and the scroll bar arithmetic that
// the drawing and the tracking of a bar share.
#include <somarik/win/geometry_internal.h>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/text/glyph.h>

namespace somarik {

Rect win_frame_rect(const Window* w) {
    Rect r = w->rect;
    r.top = add16(r.top, -WIN_TITLE_BAR_H);
    return r;
}

Rect win_title_hit_rect(const Window* w) {
    const Rect& r = w->rect;
    return {r.left, add16(r.top, -WIN_TITLE_BAR_H), r.right, r.top};
}

Rect win_content_rect(const Window* w) {
    if (w == nullptr) return {0, 0, 0, 0};
    const Rect& r = w->rect;
    const int v = (w->flags & WIN_VSCROLL) != 0 ? WIN_BAR_W : 0;
    const int h = (w->flags & WIN_HSCROLL) != 0 ? WIN_BAR_W : 0;
    return {r.left, r.top, add16(r.right, -1 - v), add16(r.bottom, -1 - h)};
}

Rect win_text_rect(const Window* w) {
    if (w == nullptr) return {0, 0, 0, 0};
    const Rect c = win_content_rect(w);
    return {add16(c.left, 2), add16(c.top, 2), add16(c.right, -1), add16(c.bottom, -1)};
}

void win_put_glyph(int16_t x, int16_t y, const uint8_t* glyph) {
    ptr_guard(0);
    gfx_put_glyph_abs(x, y, glyph, COPY_PUT);
    ptr_guard(1);
}

void sbar_pull_into_range(ScrollBar* sb) {
    if (sb->value >= sb->max) sb->value = sb->max;
    if (sb->value <= sb->min) sb->value = sb->min;
}

int16_t sbar_length_v(const ScrollBar* sb) {
    return static_cast<int16_t>(sb->bar.bottom - sb->bar.top - SBAR_ENDS);
}

int16_t sbar_length_h(const ScrollBar* sb) {
    return static_cast<int16_t>(sb->bar.right - sb->bar.left - SBAR_ENDS);
}

namespace {

int16_t saturate16(int64_t v) {
    return static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
}

// 1 + quotient, kept where a thumb of the track length n can go.
int16_t offset_within_track(int64_t quotient, int16_t n) {
    int64_t p = quotient + 1;
    if (p > n + 1) p = n + 1;
    if (p < 1) p = 1;
    return saturate16(p);
}

int64_t range_of(const ScrollBar* sb) { return static_cast<int64_t>(sb->max) - sb->min; }

// a / b rounded up, for b > 0.
int64_t divide_up(int64_t a, int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }

}  // namespace

// Wide enough for any range and track an int16_t can hold.
int16_t sbar_offset(const ScrollBar* sb, int16_t n) {
    const int64_t range = range_of(sb);
    if (range <= 0) return 1;
    const int64_t product = (static_cast<int64_t>(sb->value) - sb->min) * n;
    return offset_within_track(product / range, n);
}

// The thumb at offset p shows the smallest value whose offset is p, so a
// thumb dropped there is drawn again where it was dropped; when the value
// shown there already is the current one, it stays.
int16_t sbar_value_at(const ScrollBar* sb, int16_t p, int16_t n) {
    if (n <= 0 || p == sbar_offset(sb, n)) return sb->value;
    const int64_t travelled = static_cast<int64_t>(p) - 1;
    return saturate16(divide_up(range_of(sb) * travelled, n) + sb->min);
}

}  // namespace somarik
