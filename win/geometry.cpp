// The rectangles a window's body gives, and the scroll bar arithmetic that
// the drawing and the tracking of a bar share.
#include <somarik/win/geometry.h>

#include <somarik/gfx/device.h>
#include <somarik/input/pointer.h>
#include <somarik/text/glyph.h>

namespace somarik {

// The frame is the body with only its top raised by WIN_TITLE_BAR_H; left, right and bottom stay
// those of w->rect.
Rect win_frame_rect(const Window* w) {
    Rect r = w->rect;
    r.top = win_add(r.top, -WIN_TITLE_BAR_H);
    return r;
}

Rect win_title_hit_rect(const Window* w) {
    const Rect& r = w->rect;
    return {r.left, win_add(r.top, -WIN_TITLE_BAR_H), r.right, r.top};
}

// A null window gives an all-zero rectangle. With both bars, a body of (80, 80, 380, 280) gives
// (80, 80, 363, 263).
Rect win_content_rect(const Window* w) {
    if (w == nullptr) return {0, 0, 0, 0};
    const Rect& r = w->rect;
    const int v = (w->flags & WIN_VSCROLL) != 0 ? WIN_BAR_W : 0;
    const int h = (w->flags & WIN_HSCROLL) != 0 ? WIN_BAR_W : 0;
    return {r.left, r.top, win_add(r.right, -1 - v), win_add(r.bottom, -1 - h)};
}

Rect win_text_rect(const Window* w) {
    if (w == nullptr) return {0, 0, 0, 0};
    const Rect c = win_content_rect(w);
    return {win_add(c.left, 2), win_add(c.top, 2), win_add(c.right, -1), win_add(c.bottom, -1)};
}

void win_put_glyph(int16_t x, int16_t y, const uint8_t* glyph) {
    ptr_guard(0);
    gfx_put_glyph_abs(x, y, glyph, COPY_PUT);
    ptr_guard(1);
}

// The lower limit is tested last, so if min exceeds max the value ends at min.
void sbar_pull_into_range(ScrollBar* sb) {
    if (sb->value >= sb->max) sb->value = sb->max;
    if (sb->value <= sb->min) sb->value = sb->min;
}

// A bar shorter than SBAR_ENDS gives a negative length, which the offset and value functions
// accept as n.
int16_t sbar_length_v(const ScrollBar* sb) {
    return static_cast<int16_t>(sb->bar.bottom - sb->bar.top - SBAR_ENDS);
}

int16_t sbar_length_h(const ScrollBar* sb) {
    return static_cast<int16_t>(sb->bar.right - sb->bar.left - SBAR_ENDS);
}

namespace {

// 1 + quotient, kept where a thumb of the track length n can go.
int16_t offset_within_track(int32_t quotient, int16_t n) {
    // The upper limit goes first, so a negative n still ends at 1.
    int32_t p = quotient + 1;
    if (p > n + 1) p = n + 1;
    if (p < 1) p = 1;
    return static_cast<int16_t>(p);
}

// Widened to 32 bits because limits such as -20000 and 20000 lie 40000 apart.
int32_t range_of(const ScrollBar* sb) { return static_cast<int32_t>(sb->max) - sb->min; }

}  // namespace

int16_t sbar_offset_v(const ScrollBar* sb, int16_t n) {
    const int32_t range = range_of(sb);
    // An empty or reversed range would divide by zero or flip the sign, so the thumb stays at the
    // start.
    if (range <= 0) return 1;
    // The product in 16 bits, as the bar has always been drawn.
    const auto product = static_cast<int16_t>(static_cast<int16_t>(sb->value - sb->min) * n);
    return offset_within_track(product / range, n);
}

// With limits 0 to 100, value 50 and n 200, 10000 / 100 + 1 gives 101.
int16_t sbar_offset_h(const ScrollBar* sb, int16_t n) {
    const int32_t range = range_of(sb);
    if (range <= 0) return 1;
    const int32_t product = (static_cast<int32_t>(sb->value) - sb->min) * n;
    return offset_within_track(product / range, n);
}

int16_t sbar_value_at_v(const ScrollBar* sb, int16_t d, int16_t n) {
    if (n <= 0) return sb->value;
    const auto product = static_cast<int16_t>(static_cast<int16_t>(range_of(sb)) * d);
    return static_cast<int16_t>(product / n + sb->min);
}

// Here d counts from 0, while sbar_offset_h counts from 1: d = 0 gives min and d = n gives max.
// Without a usable track the value stays as it is.
int16_t sbar_value_at_h(const ScrollBar* sb, int16_t d, int16_t n) {
    if (n <= 0) return sb->value;
    const int32_t product = range_of(sb) * d;
    return static_cast<int16_t>(product / n + sb->min);
}

}  // namespace somarik
