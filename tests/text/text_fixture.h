// Shared by the text tests: a started screen in style 0, and expectations
// computed from glyph rows (the built-in font's or a test's own) instead of
// hard-coded shapes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

#include "tests/support/system_test.h"

namespace somarik::testing {

class TextTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
    }
};

inline const uint8_t* font_glyph(uint8_t code) { return txt_font.glyphs[code]; }
inline const uint8_t* font_rows(uint8_t code) { return txt_font.glyphs[code] + GLYPH_HEADER_BYTES; }

// Pixel (c, r) of rows of stride bytes, most significant bit leftmost.
inline int row_bit(const uint8_t* rows, int stride, int c, int r) {
    return rows[r * stride + (c >> 3)] >> (7 - (c & 7)) & 1;
}

// The art of a w x h area whose pixel (c, r) is f(c, r), in region_art's form.
template <class F>
std::string art_of(int w, int h, F f) {
    std::string out;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) out += f(c, r) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// What the screen holds now in the w x h area at (x, y), as a pixel function
// for expectations that depend on the background.
class Snapshot {
public:
    Snapshot(int x, int y, int w, int h) : x_(x), y_(y), w_(w), bits_(static_cast<size_t>(w * h)) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) bits_[static_cast<size_t>(r * w + c)] = static_cast<uint8_t>(pixel(x + c, y + r));
    }
    int operator()(int c, int r) const { return bits_[static_cast<size_t>(r * w_ + c)]; }
    int x() const { return x_; }
    int y() const { return y_; }

private:
    int x_, y_, w_;
    std::vector<uint8_t> bits_;
};

// Pixels that differ between two frame copies outside the rectangle (edges in).
inline int changes_outside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int left, int top,
                           int right, int bottom) {
    FrameView f = device_frame();
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            if (x >= left && x <= right && y >= top && y <= bottom) continue;
            size_t i = static_cast<size_t>(y) * f.stride + (x >> 3);
            n += ((before[i] ^ after[i]) >> (7 - (x & 7))) & 1;
        }
    return n;
}

// Paints a rectangle (absolute, whole viewport) in colour 0 or 1.
inline void paint(int left, int top, int right, int bottom, int colour) {
    ViewportSettings v;
    getviewsettings(&v);
    setviewport(0, 0, gfx_max_x, gfx_max_y, 1);
    setfillstyle(SOLID_FILL, static_cast<int16_t>(colour));
    bar(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right), static_cast<int16_t>(bottom));
    setviewport(v.left, v.top, v.right, v.bottom, v.clip);
}

// A glyph record of w x h built from a pixel function, hot spot (hx, hy).
template <class F>
std::vector<uint8_t> make_glyph(int w, int h, F f, int8_t hx = 0, int8_t hy = 0) {
    const int stride = (w + 7) / 8;
    std::vector<uint8_t> g(static_cast<size_t>(GLYPH_HEADER_BYTES + stride * h), 0);
    g[0] = static_cast<uint8_t>(hx);
    g[1] = static_cast<uint8_t>(hy);
    g[2] = static_cast<uint8_t>(w - 1);
    g[3] = static_cast<uint8_t>((w - 1) >> 8);
    g[4] = static_cast<uint8_t>(h - 1);
    g[5] = static_cast<uint8_t>((h - 1) >> 8);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (f(c, r)) g[static_cast<size_t>(GLYPH_HEADER_BYTES + r * stride + c / 8)] |= static_cast<uint8_t>(0x80 >> (c % 8));
    return g;
}

// An irregular pattern: no two rows or columns alike, so a shifted, cut or
// misplaced copy shows.
inline int irregular(int c, int r) { return ((c * 7 + r * 13 + (c * r) % 5) % 3) == 0 || c == r; }

}  // namespace somarik::testing
