// Glyph drawing: the text styles on the built-in font's own glyphs, cropping
// to the viewport, the fit test of the local form, and the buffer limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

#include "tests/text/text_fixture.h"

namespace somarik {
namespace {

using testing::art_of;
using testing::changes_outside;
using testing::font_glyph;
using testing::font_rows;
using testing::frame_copy;
using testing::frame_difference;
using testing::irregular;
using testing::make_glyph;
using testing::paint;
using testing::pixel;
using testing::region_art;
using testing::region_is;
using testing::row_bit;
using testing::Snapshot;

class GlyphTest : public testing::TextTest {};

// What style `style` shows at (c, r) of character `code` over background bg.
int styled_pixel(uint16_t style, uint8_t code, int bg, int c, int r) {
    const uint8_t row = font_rows(code)[r];
    auto bit = [c](int byte) { return byte >> (7 - c) & 1; };
    switch (style) {
    case 1: return bit(static_cast<uint8_t>(row | row >> 1));
    case 3: return r == 15 ? 1 : bit(row);
    case 4: return !bit(row);
    case 5: return bg ^ bit(row);
    case 6: return bg | bit(row);
    case 7: return bit(row & (r % 2 == 0 ? 0x55 : 0xAA));
    default: return bit(row);
    }
}

TEST_F(GlyphTest, EveryStyleChangesTheFontRowsAsItsTableSays) {
    const uint16_t styles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x1234};
    for (uint16_t style : styles) {
        for (int code = 0; code < 0xFC; ++code) {
            const int x = 200 + code % 8;  // every alignment within a byte
            const int y = 60 + code % 3;
            const uint8_t ch = static_cast<uint8_t>(code);
            Snapshot around(x - 1, y - 1, 10, 18);  // the cell and a pixel around it
            const int16_t advance = txt_draw_char_abs(static_cast<int16_t>(x), static_cast<int16_t>(y), ch, style);
            EXPECT_EQ(advance, style == 1 ? 9 : 8) << "style " << style << " code " << code;
            EXPECT_EQ(region_art(x, y, x + 7, y + 15),
                      art_of(8, 16, [&](int c, int r) { return styled_pixel(style, ch, around(c + 1, r + 1), c, r); }))
                << "style " << style << " code " << code;
            // Only the 8 x 16 cell is touched, also in bold.
            int outside = 0;
            for (int r = -1; r <= 16; ++r)
                for (int c = -1; c <= 8; ++c)
                    if (c < 0 || c > 7 || r < 0 || r > 15) outside += pixel(x + c, y + r) != around(c + 1, r + 1);
            ASSERT_EQ(outside, 0) << "style " << style << " code " << code;
        }
    }
}

// Whole glyphs in the screen's last bytes and rows, at every alignment: a
// shifted glyph's rows take the row's last two bytes, and nothing past the
// cell changes (not the next row's first byte either).
TEST_F(GlyphTest, WholeGlyphsAtTheScreensLastColumnsAndRows) {
    setfillstyle(HATCH_FILL, 1);
    bar(0, 0, 639, 199);
    for (uint16_t style = 0; style <= 7; ++style) {
        for (int x = 624; x <= 632; ++x) {
            for (int y : {0, 183, 184}) {
                const uint8_t ch = static_cast<uint8_t>('A' + x % 26);
                Snapshot around(x, y, 8, 16);
                const std::vector<uint8_t> before = frame_copy();
                txt_draw_char_abs(static_cast<int16_t>(x), static_cast<int16_t>(y), ch, style);
                EXPECT_EQ(region_art(x, y, x + 7, y + 15),
                          art_of(8, 16, [&](int c, int r) { return styled_pixel(style, ch, around(c, r), c, r); }))
                    << "style " << style << " at (" << x << ", " << y << ")";
                EXPECT_EQ(changes_outside(before, frame_copy(), x, y, x + 7, y + 15), 0)
                    << "style " << style << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(GlyphTest, BoldLosesThePixelShiftedOutOfTheCell) {
    txt_set_style(1);
    paint(300, 20, 340, 40, 0);
    // 87h is the full cell: every row's rightmost pixel is shifted out.
    EXPECT_EQ(txt_draw_char_abs(301, 22, 0x87, 1), 9);
    EXPECT_EQ(testing::count_set(301, 22, 308, 37), 128);
    EXPECT_EQ(testing::count_set(309, 20, 340, 40), 0);
    EXPECT_EQ(testing::count_set(300, 20, 300, 40), 0);
}

TEST_F(GlyphTest, UnderlinedAndInverseSpaces) {
    paint(40, 10, 80, 40, 0);
    txt_draw_char_abs(42, 12, ' ', 3);
    EXPECT_TRUE(region_is(41, 26, R"(
        ..........
        .########.
        ..........)"));
    EXPECT_EQ(testing::count_set(40, 10, 80, 40), 8);

    paint(40, 10, 80, 40, 0);
    txt_draw_char_abs(43, 12, ' ', 4);
    EXPECT_EQ(testing::count_set(43, 12, 50, 27), 128);
    EXPECT_EQ(testing::count_set(40, 10, 80, 40), 128);
}

TEST_F(GlyphTest, ExclusiveOrTwiceRestoresTheScreen) {
    const std::vector<uint8_t> before = frame_copy();
    for (int x = 100; x < 108; ++x) txt_draw_char_abs(static_cast<int16_t>(x), 33, 'A', 5);
    EXPECT_NE(frame_difference(before, frame_copy()), "");
    for (int x = 100; x < 108; ++x) txt_draw_char_abs(static_cast<int16_t>(x), 33, 'A', 5);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(GlyphTest, NegativePositionsDrawNothingButAdvance) {
    const std::vector<uint8_t> before = frame_copy();
    EXPECT_EQ(txt_draw_char_abs(-1, 10, 'A', 0), 8);
    EXPECT_EQ(txt_draw_char_abs(-1, 10, 'A', 1), 9);
    EXPECT_EQ(txt_draw_char_abs(10, -1, 'A', 4), 8);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

TEST_F(GlyphTest, OnePixelBlanksAndTheLowByteOfTheCode) {
    for (uint16_t code = 0xFC; code <= 0xFF; ++code) EXPECT_EQ(txt_draw_char_abs(10, 10, code, 0), 1) << code;
    paint(0, 0, 100, 40, 0);
    txt_draw_char_abs(20, 20, 0x141, 0);  // 'A'
    EXPECT_EQ(region_art(20, 20, 27, 35), art_of(8, 16, [](int c, int r) { return row_bit(font_rows('A'), 1, c, r); }));
}

// ---- cropping

struct CropCase {
    Rect viewport;
    int x, y;  // where the glyph's corner goes (absolute)
};

// The part of a w x h glyph at (x, y) inside the viewport, edges included.
Rect visible_part(const Rect& vp, int x, int y, int w, int h) {
    return Rect{static_cast<int16_t>(std::max<int>(x, vp.left)), static_cast<int16_t>(std::max<int>(y, vp.top)),
                static_cast<int16_t>(std::min<int>(x + w - 1, vp.right)),
                static_cast<int16_t>(std::min<int>(y + h - 1, vp.bottom))};
}

// Draws the glyph and checks that exactly its visible part reached the screen.
void expect_cropped(const std::vector<uint8_t>& glyph, int w, int h, const CropCase& k, const char* what) {
    paint(0, 0, 639, 199, 1);
    gfx_set_viewport(k.viewport.left, k.viewport.top, k.viewport.right, k.viewport.bottom);
    const std::vector<uint8_t> before = frame_copy();
    const int hx = static_cast<int8_t>(glyph[0]);
    const int hy = static_cast<int8_t>(glyph[1]);
    gfx_put_glyph_abs(static_cast<int16_t>(k.x + hx), static_cast<int16_t>(k.y + hy), glyph.data(), COPY_PUT);
    const Rect v = visible_part(k.viewport, k.x, k.y, w, h);
    const std::string where = std::string(what) + " at (" + std::to_string(k.x) + ", " + std::to_string(k.y) + ")";
    if (v.left > v.right || v.top > v.bottom) {
        EXPECT_EQ(frame_difference(before, frame_copy()), "") << where;
        return;
    }
    const int stride = (w + 7) / 8;
    const uint8_t* rows = glyph.data() + GLYPH_HEADER_BYTES;
    EXPECT_EQ(region_art(v.left, v.top, v.right, v.bottom),
              art_of(v.right - v.left + 1, v.bottom - v.top + 1,
                     [&](int c, int r) { return row_bit(rows, stride, c + v.left - k.x, r + v.top - k.y); }))
        << where;
    EXPECT_EQ(changes_outside(before, frame_copy(), v.left, v.top, v.right, v.bottom), 0) << where;
}

TEST_F(GlyphTest, GlyphsAreCroppedAtEachEdgeOfTheViewport) {
    const auto glyph = make_glyph(16, 16, irregular);
    const Rect vp{100, 50, 300, 150};
    const CropCase cases[] = {
        {vp, 92, 80},    // left: the right 8 columns from x 100
        {vp, 150, 145},  // bottom: the top 6 rows
        {vp, 295, 80},   // right: the left 6 columns
        {vp, 150, 42},   // top: rows 8 to 15 from y 50
        {vp, 87, 37},    // top-left corner, 3 columns and 3 rows left
        {vp, 290, 140},  // bottom-right corner
        {vp, 100, 50},   // exactly on the corner: nothing cut
        {vp, 285, 135},  // flush with the right and bottom edges: nothing cut
        {Rect{0, 0, 100, 100}, 95, 97},  // the viewport at the screen's corner: the device clips
    };
    for (const CropCase& k : cases) expect_cropped(glyph, 16, 16, k, "16x16");
    // Every bit offset of a left and a top cut.
    for (int s = 1; s < 16; ++s) expect_cropped(glyph, 16, 16, {vp, 100 - s, 100}, "left cut");
    for (int s = 1; s < 16; ++s) expect_cropped(glyph, 16, 16, {vp, 200, 50 - s}, "top cut");
}

TEST_F(GlyphTest, WideGlyphsWithAHotSpotAreCutOnBothSides) {
    const auto glyph = make_glyph(43, 11, irregular, 3, -2);
    const Rect narrow{101, 60, 121, 64};
    for (int x = 70; x <= 110; x += 3) expect_cropped(glyph, 43, 11, {narrow, x, 57}, "43x11");
}

TEST_F(GlyphTest, GlyphsWhollyOutsideTheViewportAreSkipped) {
    const auto glyph = make_glyph(16, 16, irregular);
    const Rect vp{100, 50, 300, 150};
    const CropCase cases[] = {{vp, 84, 80}, {vp, 301, 80}, {vp, 150, 34}, {vp, 150, 151}, {vp, 0, 0}};
    for (const CropCase& k : cases) expect_cropped(glyph, 16, 16, k, "outside");
}

TEST_F(GlyphTest, WithoutCroppingTheDeviceStillKeepsTheGlyphInTheViewport) {
    gfx_glyph_nocrop = 1;
    const auto glyph = make_glyph(16, 16, irregular);
    const Rect vp{100, 50, 300, 150};
    const CropCase cases[] = {{vp, 92, 80}, {vp, 150, 145}, {vp, 295, 42}, {vp, 200, 100}};
    for (const CropCase& k : cases) expect_cropped(glyph, 16, 16, k, "nocrop");
}

// ---- the fit test of the local form

TEST_F(GlyphTest, LocalGlyphsMustEndBeforeTheClipEdgesAndTheScreensLast) {
    const auto glyph = make_glyph(16, 16, [](int, int) { return 1; });
    struct Case {
        Rect clip;
        int16_t ox, oy, x, y;
        int16_t drawn;
    } cases[] = {
        {{50, 40, 65, 120}, 50, 40, 0, 0, 0},    // right edge at origin x + 15
        {{50, 40, 66, 120}, 50, 40, 0, 0, 1},    // at origin x + 16
        {{50, 40, 300, 55}, 50, 40, 0, 0, 0},    // bottom edge at origin y + 15
        {{50, 40, 300, 56}, 50, 40, 0, 0, 1},    // at origin y + 16
        {{0, 0, 700, 300}, 0, 0, 624, 20, 0},    // last column 639 is not < gfx_max_x
        {{0, 0, 700, 300}, 0, 0, 623, 20, 1},    // last column 638
        {{0, 0, 700, 300}, 0, 0, 20, 184, 0},    // last row 199 is not < gfx_max_y
        {{0, 0, 700, 300}, 0, 0, 20, 183, 1},
        {{100, 50, 300, 150}, 100, 50, -10, -5, 1},  // left and top are not tested
    };
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        gfx_set_clip(k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        gfx_set_origin(k.ox, k.oy);
        EXPECT_EQ(gfx_put_glyph(k.x, k.y, glyph.data(), COPY_PUT), k.drawn) << k.x << "," << k.y;
        EXPECT_EQ(testing::count_set(0, 0, 639, 199), k.drawn ? 256 : 0) << k.x << "," << k.y;
        if (k.drawn) {
            EXPECT_EQ(pixel(k.ox + k.x, k.oy + k.y), 1);
        }
    }
}

TEST_F(GlyphTest, TheFitTestOfTheLocalFormIgnoresTheHotSpot) {
    // Hot spot (4, 4): drawn 4 pixels up and left, but tested by its size only.
    const auto glyph = make_glyph(16, 16, [](int, int) { return 1; }, 4, 4);
    paint(0, 0, 639, 199, 0);
    gfx_set_port(50, 40, 66, 120);
    EXPECT_EQ(gfx_put_glyph(0, 0, glyph.data(), COPY_PUT), 1);
    EXPECT_EQ(testing::count_set(46, 36, 61, 51), 256);
}

// ---- buffer limits

TEST_F(GlyphTest, GlyphsBeyondTheBufferLimitsAreNotDrawn) {
    struct Case {
        int w, h;
        bool drawn;
        const char* what;
    } cases[] = {
        {256, 95, true, "256 x 95: 3040 bytes of rows fit the image buffer"},
        {256, 96, false, "256 x 96: 3072 bytes do not"},
        {257, 2, false, "257 wide: more than the low byte of the width field"},
        {8, 257, false, "257 high"},
    };
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        const auto glyph = make_glyph(k.w, k.h, [](int, int) { return 1; });
        gfx_put_glyph_abs(0, 0, glyph.data(), COPY_PUT);
        const int visible = std::min(k.w, 640) * std::min(k.h, 200);
        EXPECT_EQ(testing::count_set(0, 0, 639, 199), k.drawn ? visible : 0) << k.what;
    }
}

TEST_F(GlyphTest, GlyphsTooBigForTheWorkBuffersAreNotCropped) {
    gfx_set_viewport(100, 20, 400, 190);
    struct Case {
        int h;
        int x;
        uint8_t nocrop;
        int expected;
        const char* what;
    } cases[] = {
        {127, 90, 0, 54 * 127, "64 x 127: 1016 bytes of rows, with header and slack 1024, are cropped"},
        {128, 90, 0, 0, "64 x 128 needs cropping and does not fit a work buffer"},
        {128, 200, 0, 64 * 128, "64 x 128 wholly inside the viewport needs no cropping"},
        {128, 90, 1, 54 * 128, "without cropping the device clips it"},
    };
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        gfx_glyph_nocrop = k.nocrop;
        const auto glyph = make_glyph(64, k.h, [](int, int) { return 1; });
        gfx_put_glyph_abs(static_cast<int16_t>(k.x), 30, glyph.data(), COPY_PUT);
        EXPECT_EQ(testing::count_set(0, 0, 639, 199), k.expected) << k.what;
    }
}

// Characters of every style at random places under random viewports, over a
// patterned screen, against the pixels the style gives: inside the viewport
// (and the screen) each pixel of the cell is the style's, everything else
// stays as it was.
TEST_F(GlyphTest, RandomCharactersMatchTheirStylesInsideTheViewport) {
    setfillstyle(HATCH_FILL, 1);
    bar(0, 0, 639, 199);
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed](int n) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<int>(seed % static_cast<uint64_t>(n));
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int vl = next(3) == 0 ? 0 : next(600), vt = next(3) == 0 ? 0 : next(180);
        const int vr = std::min(639, vl + 8 + next(200)), vb = std::min(199, vt + 8 + next(100));
        gfx_set_viewport(static_cast<int16_t>(vl), static_cast<int16_t>(vt), static_cast<int16_t>(vr),
                         static_cast<int16_t>(vb));
        const int x = std::max(0, vl - 9 + next(vr - vl + 18)), y = std::max(0, vt - 17 + next(vb - vt + 34));
        const auto code = static_cast<uint8_t>(next(256));
        const auto style = static_cast<uint16_t>(next(8));
        const int w = font_glyph(code)[2] + 1, h = font_glyph(code)[4] + 1;
        std::vector<int> before;
        for (int r = -1; r <= h; ++r)
            for (int c = -1; c <= w; ++c) before.push_back(x + c < 640 && y + r >= 0 && y + r < 200 && x + c >= 0 ? pixel(x + c, y + r) : 0);
        txt_draw_char_abs(static_cast<int16_t>(x), static_cast<int16_t>(y), code, style);
        size_t i = 0;
        for (int r = -1; r <= h; ++r) {
            for (int c = -1; c <= w; ++c, ++i) {
                const int sx = x + c, sy = y + r;
                if (sx < 0 || sx > 639 || sy < 0 || sy > 199) continue;
                const bool drawn = c >= 0 && c < w && r >= 0 && r < h && sx >= vl && sx <= vr && sy >= vt && sy <= vb;
                const int want = drawn ? styled_pixel(style, code, before[i], c, r) : before[i];
                ASSERT_EQ(pixel(sx, sy), want) << "trial " << trial << ": code " << int{code} << " style " << style
                                               << " at (" << x << ", " << y << "), viewport (" << vl << ", " << vt
                                               << ")-(" << vr << ", " << vb << "), cell pixel (" << c << ", " << r << ")";
            }
        }
    }
}

}  // namespace
}  // namespace somarik
