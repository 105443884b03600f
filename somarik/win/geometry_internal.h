// Inside the window manager: the rectangles derived from a window's body,
// the scroll bar arithmetic shared by drawing and tracking, and small drawing
// helpers.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/win/window.h>

namespace somarik {

constexpr int16_t WIN_BAR_W = 16;  // scroll bar thickness beyond its shared edge
constexpr int16_t SBAR_ENDS = 48;  // bar length not available to the thumb's travel

// The frame: the body with the title bar, (L, T - 20, R, B).
Rect win_frame_rect(const Window* w);
// The title bar as clicks see it, (L, T - 20, R, T).
Rect win_title_hit_rect(const Window* w);

// Writes the title, cut and centred, in text style 0 on the title bar.
void win_draw_title(const Window* w);
// The title as drawn: at most WIN_TITLE_MAX characters, or its first four and
// ".." when it is wider than the title bar allows. Returns its length.
int16_t win_title_text(const Window* w, char out[WIN_TITLE_MAX + 1]);

// A glyph at (x, y) with the copy operation, the pointer hidden meanwhile.
void win_put_glyph(int16_t x, int16_t y, const uint8_t* glyph);

// ---- scroll bar arithmetic
// Pulls value into min..max (the max test first, then the min test).
void sbar_pull_into_range(ScrollBar* sb);
// Track length n of a bar: its length less 48.
int16_t sbar_length_v(const ScrollBar* sb);
int16_t sbar_length_h(const ScrollBar* sb);
// Thumb offset p = (value - min) * n / (max - min) + 1, formed without
// overflow for any range, kept within 1..n + 1 so that the thumb never leaves
// its track; 1 when max equals min. The thumb's near edge lies p + 16 pixels
// from the bar's start.
int16_t sbar_offset(const ScrollBar* sb, int16_t n);
// The value for a thumb dragged to offset p: the current value when its
// thumb is at p already, else the smallest value whose thumb is drawn at p
// (or just past it, where the track has more pixels than the range values),
// not pulled into range. sb->value when n <= 0.
int16_t sbar_value_at(const ScrollBar* sb, int16_t p, int16_t n);

}  // namespace somarik
