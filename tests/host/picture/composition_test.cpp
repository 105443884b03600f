// What the input method composes, as the hosts lay it over the screen: the
// text in the system's own font (the very pixels the text writer draws for
// the committed text), underlined, the segment being converted inverted or a
// bar at the cursor, placed at the caret and kept on the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <somarik/gfx/device.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/picture/composition.h>
#include <somarik/text/style.h>
#include <somarik/text/unicode.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik::host {
namespace {

using somarik::testing::SystemTest;

class CompositionTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        txt_set_style(0);
    }
};

// The text as the text writer draws it at (x, y) on a clear frame: one
// value per pixel of its 16 rows, width pixels a row.
std::vector<uint8_t> written(const std::string& utf8, int width) {
    gfx_clear_box_abs(0, 90, 639, 130, 0);
    char sjis[256];
    EXPECT_EQ(txt_utf8_to_sjis(utf8.data(), utf8.size(), sjis, sizeof sjis, TXT_REPLACE_NONE).complete, 1);
    txt_goto_abs(0, 100);
    txt_draw_abs(sjis);
    std::vector<uint8_t> out;
    for (int row = 0; row < COMPOSITION_TEXT_H; ++row)
        for (int x = 0; x < width; ++x) out.push_back(static_cast<uint8_t>(somarik::testing::pixel(x, 100 + row)));
    return out;
}

uint8_t value(const CompositionPatch& p, int x, int row) {
    return p.values[static_cast<size_t>(row * p.width + x)];
}

TEST_F(CompositionTest, TheTextIsTheSystemsOwnWithTheSegmentInvertedOrABarAtTheCursor) {
    struct Case {
        const char* what;
        const char* text;
        int32_t cursor, segment;
        int text_w;  // pixels of text
        int inverted_from, inverted_to;  // pixels of the segment
        int bar_x;  // -1: no bar
    } cases[] = {
        {"kana, the second and third characters converting", "\xE3\x81\x8B\xE3\x81\xAA\xE6\xBC\xA2\xE5\xAD\x97", 1, 2,
         64, 16, 48, -1},
        {"letters with the cursor at the end: one column more for the bar", "abc", 3, 0, 24, 0, 0, 24},
        {"a cursor inside", "a\xE6\xBC\xA2" "b", 1, 0, 32, 0, 0, 8},
        {"a segment reaching past the end is cut at it", "ab", 1, 5, 16, 8, 16, -1},
        {"no cursor given (-1): a bar at the end", "ab", -1, -1, 16, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompositionPatch p = composition_patch({c.text, c.cursor, c.segment}, {40, 60}, 640, 200);
        ASSERT_TRUE(p.visible);
        EXPECT_EQ(p.left, 40);
        EXPECT_EQ(p.top, 60);
        EXPECT_EQ(p.width, c.text_w + (c.bar_x == c.text_w ? 1 : 0));
        ASSERT_EQ(p.height, COMPOSITION_H);
        const std::vector<uint8_t> text = written(c.text, c.text_w);
        int wrong = 0;
        for (int x = 0; x < c.text_w; ++x) {
            const bool inverted = x >= c.inverted_from && x < c.inverted_to;
            for (int row = 0; row < COMPOSITION_H; ++row) {
                uint8_t want = row < COMPOSITION_TEXT_H ? text[static_cast<size_t>(row * c.text_w + x)] : 0;
                if (inverted && row < COMPOSITION_H - 1) want ^= 1;
                if (row == COMPOSITION_H - 1 || x == c.bar_x) want = 1;  // the underline, the bar
                if (value(p, x, row) != want) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (c.bar_x == c.text_w) {
            for (int row = 0; row < COMPOSITION_H; ++row) EXPECT_EQ(value(p, c.bar_x, row), 1);
        }
    }
}

TEST_F(CompositionTest, ItStaysOnTheScreenAndAWideTextKeepsItsCursor) {
    const std::string kanji = "\xE6\xBC\xA2";  // 16 pixels
    std::string wide;
    for (int i = 0; i < 45; ++i) wide += kanji;  // 720 pixels
    struct Case {
        const char* what;
        std::string text;
        int32_t cursor, segment;
        CompositionPlace at;
        int16_t left, top, width;
        int bar_x;  // -1: no bar
    } cases[] = {
        {"at the caret", kanji + kanji, 0, 1, {600, 40}, 600, 40, 32, -1},
        {"moved left off the right edge", kanji + kanji, 0, 1, {620, 40}, 608, 40, 32, -1},
        {"moved up off the bottom edge", kanji, 0, 1, {0, 190}, 0, 182, 16, -1},
        {"wider than the screen, the cursor at the end: the first characters go", wide, 45, 0, {100, 40}, 15, 40,
         39 * 16 + 1, 39 * 16},
        {"... converting the first segment: the end is cut", wide, 0, 1, {100, 40}, 0, 40, 640, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CompositionPatch p = composition_patch({c.text, c.cursor, c.segment}, c.at, 640, 200);
        ASSERT_TRUE(p.visible);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.values.size(), static_cast<size_t>(p.width) * COMPOSITION_H);
        if (c.bar_x >= 0) {
            EXPECT_EQ(value(p, c.bar_x, 0), 1);
        }
    }
    EXPECT_FALSE(composition_patch({"", 0, 0}, {0, 0}, 640, 200).visible);
}

// The state a host keeps: at the caret while one is shown, where the last
// one was after it, at the bottom left before any; nothing once it ends.
TEST_F(CompositionTest, TheStateShowsItWhereTheCaretIsOrWas) {
    CompositionState s;
    EXPECT_FALSE(s.patch(640, 200).visible);
    EXPECT_TRUE(s.compose({"abc", 3, 0}));
    EXPECT_FALSE(s.compose({"abc", 3, 0}));
    CompositionPatch p = s.patch(640, 200);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 200 - COMPOSITION_H);
    s.caret_at(80, 40);
    p = s.patch(640, 200);
    EXPECT_EQ(p.left, 80);
    EXPECT_EQ(p.top, 40);
    EXPECT_TRUE(s.compose({"", 7, 1}));
    EXPECT_FALSE(s.composing());
    EXPECT_FALSE(s.patch(640, 200).visible);
    EXPECT_FALSE(s.compose({}));
}

// Drawn into the shown picture with the palette: ink as the screen's ink,
// paper as its paper, and the Inverse palette swaps both.
TEST_F(CompositionTest, ThePictureShowsItWithTheScreensPalette) {
    const CompositionPatch p = composition_patch({"a", 1, 0}, {10, 20}, 640, 200);
    FrameView f = device_frame();
    constexpr std::array<uint32_t, 2> kColours = {'B', 'W'};
    std::vector<uint32_t> picture(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), '?');
    draw_composition(f, p, picture, kColours);
    auto at = [&](int x, int y) { return picture[static_cast<size_t>(y * f.width + x)]; };
    EXPECT_EQ(at(10, 20), f.palette[0] == 1 ? 'W' : 'B');  // paper
    EXPECT_EQ(at(10, 20 + COMPOSITION_H - 1), f.palette[1] == 1 ? 'W' : 'B');  // the underline is ink
    EXPECT_EQ(at(9, 20), '?');
    EXPECT_EQ(at(10 + p.width, 20), '?');
    FrameView inverse = f;
    std::swap(inverse.palette[0], inverse.palette[1]);
    draw_composition(inverse, p, picture, kColours);
    EXPECT_EQ(at(10, 20), f.palette[0] == 1 ? 'B' : 'W');
}

}  // namespace
}  // namespace somarik::host
