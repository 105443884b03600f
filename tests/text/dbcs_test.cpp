// Double-byte characters: the advance and the fit test, the image operation
// of each style, the choice of font source on every call, the placeholder
// box when no source has a pattern, and Shift-JIS text drawn from the
// machine's real font among single-byte characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/host/machine/dbcs_sources.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/writer.h>

#include "tests/text/text_fixture.h"

namespace somarik {
namespace {

using testing::art_of;
using testing::count_set;
using testing::font_rows;
using testing::frame_copy;
using testing::frame_difference;
using testing::paint;
using testing::pixel;
using testing::region_art;
using testing::region_is;
using testing::row_bit;
using testing::Snapshot;

constexpr uint16_t SJIS_A = 0x889F;  // the first kanji of level 1
constexpr uint16_t SJIS_KAN = 0x8ABF;
constexpr uint16_t SJIS_HIRAGANA_A = 0x82A0;

// The placeholder drawn for a code no source has: a box inset by one pixel.
constexpr const char* PLACEHOLDER = R"(
    ................
    .##############.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .#............#.
    .##############.
    ................)";

// The same box as PLACEHOLDER in a form that can be combined with a background pixel by pixel. The
// frame is 14 pixels on a side, so it has 4 * 14 - 4 = 52 set pixels, the number the pixel counts
// below rely on.
int placeholder_pixel(int c, int r) {
    const bool frame_row = r == 1 || r == 14;
    const bool frame_col = c == 1 || c == 14;
    // The range test keeps the one-pixel margin clear. Without it (0, 1) would count as set,
    // because row 1 is a frame row; with it only columns 1 to 14 of that row are.
    return (r >= 1 && r <= 14 && c >= 1 && c <= 14) && (frame_row || frame_col);
}

class DbcsTest : public testing::TextTest {
protected:
    host::DbcsSources& sources() { return machine().dbcs; }
    // With discovery off the tests draw a pattern known in advance, whatever fonts the computer
    // has. Call it before the first character is drawn.
    void no_fonts() {
        host::DbcsSettings s;
        s.discover = false;
        s.report = false;
        sources().configure(s);
    }
    // The machine's pattern for a code, or null.
    const host::GlyphRows* pattern(uint16_t sjis) { return sources().glyph_for_sjis(sjis); }
    void require_font() {
        if (!sources().has_font()) GTEST_SKIP() << "no 16x16 double-byte font is installed";
    }
};

// The 16 x 16 cell at (x, y) shows the rows.
::testing::AssertionResult shows_pattern(int x, int y, const uint8_t* rows32) {
    // A pattern has 16 rows of two bytes, 32 bytes in all, and the 2 is that row length. Both
    // sides are turned into text art so that a failure prints the two cells in full.
    const std::string expected = art_of(16, 16, [rows32](int c, int r) { return row_bit(rows32, 2, c, r); });
    const std::string actual = region_art(x, y, x + 15, y + 15);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell at (" << x << ", " << y << ")\nexpected:\n"
                                         << expected << "actual:\n"
                                         << actual;
}

::testing::AssertionResult shows_char(int x, int y, uint8_t code) {
    // A single-byte character is 8 pixels wide, so its rows are one byte each.
    const std::string expected = art_of(8, 16, [code](int c, int r) { return row_bit(font_rows(code), 1, c, r); });
    const std::string actual = region_art(x, y, x + 7, y + 15);
    if (expected == actual) return ::testing::AssertionSuccess();
    // The code is widened to int because a stream would print a uint8_t as a character.
    return ::testing::AssertionFailure() << "cell at (" << x << ", " << y << ") is not character " << int{code}
                                         << "\nexpected:\n" << expected << "actual:\n" << actual;
}

// Style 1 is here because a bold single-byte character advances 9 pixels instead of 8. A
// double-byte one stays at 16 in both styles: 30 + 3 * 16 = 78.
TEST_F(DbcsTest, ThreeDoubleByteCharactersAdvanceFortyEightPixels) {
    for (uint16_t style : {uint16_t{0}, uint16_t{1}}) {
        txt_set_style(style);
        txt_goto_abs(30, 40);
        txt_draw_abs("\x88\x9F\x88\xA0\x82\xA0");
        EXPECT_EQ(txt_abs_x(), 78) << "style " << style;
        EXPECT_EQ(txt_abs_y(), 40);
    }
}

// The two calls put one coordinate each at -1. The return value is still the full advance, so a
// caller adding up widths gets the same sum whether or not the character was drawn.
TEST_F(DbcsTest, NegativePositionsDrawNothingAndAdvanceSixteen) {
    const std::vector<uint8_t> before = frame_copy();
    EXPECT_EQ(txt_put_dbcs_abs(-1, 10, SJIS_A, 0), 16);
    EXPECT_EQ(txt_put_dbcs_abs(10, -1, SJIS_A, 4), 16);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

// The width tested is twice the single-byte advance of the style. Bold needs 2 * 9 = 18 pixels and
// 100 + 18 reaches the clip edge 118, which counts as not fitting; the other styles need 16 and
// end at 116. The cursor moves by 16 in either case, so the tested width and the advance must be
// kept apart.
TEST_F(DbcsTest, TheFitTestCountsTwoCellsOfTheStyleButMovesSixteen) {
    // The clip rectangle's right edge lies 18 pixels right of the cursor.
    struct Case {
        uint16_t style;
        int16_t drawn;
    } cases[] = {{1, 0}, {0, 1}, {4, 1}};
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        txt_set_style(k.style);
        // Each case needs the local cursor at 0 again: the third expects 16 after drawing,
        // although the second has already moved the cursor to 16.
        gfx_set_port(100, 20, 118, 120);
        EXPECT_EQ(txt_put_dbcs(SJIS_A), k.drawn) << "style " << k.style;
        // A character that does not fit leaves the cursor where it was, so the caller can see from
        // the result and the position that nothing happened.
        EXPECT_EQ(txt_x(), k.drawn ? 16 : 0) << "style " << k.style;
        if (!k.drawn) {
            EXPECT_EQ(count_set(0, 0, 639, 199), 0);
        }
    }
    // Bold where it fits: the cursor still moves by 16.
    txt_set_style(1);
    gfx_set_port(100, 20, 300, 120);
    EXPECT_EQ(txt_put_dbcs(SJIS_A), 1);
    EXPECT_EQ(txt_x(), 16);
}

// The origin is at y 20. Local y 16 gives 20 + 16 + 16 = 52, which is refused, and y 15 gives 51,
// which is drawn. Local y -1 is screen row 19, a valid row but above the clip top. This differs
// from gfx_put_glyph, whose fit test leaves out the left and top edges.
TEST_F(DbcsTest, TheLocalFitTestAlsoGuardsTheBottomAndTheTop) {
    gfx_set_port(100, 20, 300, 52);
    txt_goto(0, 16);  // 36 + 16 reaches the clip bottom 52
    EXPECT_EQ(txt_put_dbcs(SJIS_A), 0);
    // The x is given again each time because a character that was drawn has moved the cursor to
    // the right.
    txt_goto(0, 15);
    EXPECT_EQ(txt_put_dbcs(SJIS_A), 1);
    txt_goto(0, -1);
    EXPECT_EQ(txt_put_dbcs(SJIS_A), 0);
}

// The box takes the place of a character in full, the advance included: the second one starts at
// 40 + 16 = 56 and the cursor ends at 72.
TEST_F(DbcsTest, WithoutAFontEveryCharacterIsThePlaceholderBox) {
    no_fonts();
    paint(0, 0, 639, 199, 0);
    txt_goto_abs(40, 30);
    txt_draw_abs("\x88\x9F\x82\xA0");
    EXPECT_TRUE(region_is(40, 30, PLACEHOLDER));
    EXPECT_TRUE(region_is(56, 30, PLACEHOLDER));
    EXPECT_EQ(txt_abs_x(), 72);
}

TEST_F(DbcsTest, AMissingCodeShowsThePlaceholderNotThePreviousCharacter) {
    require_font();
    const uint16_t missing = 0x8540;  // JIS row 9: no characters
    // Both conditions must hold for the test to mean something: a code the font lacks, and one it
    // has to leave a different pattern behind. The second also guards the data() calls below
    // against null.
    ASSERT_EQ(pattern(missing), nullptr);
    ASSERT_NE(pattern(SJIS_KAN), nullptr);
    paint(0, 0, 639, 199, 0);
    // A real character goes first into the same cell. If the failed lookup left the glyph buffer
    // as it was, the next call would draw this character again instead of the box.
    txt_put_dbcs_abs(40, 30, SJIS_KAN, 0);
    EXPECT_TRUE(shows_pattern(40, 30, pattern(SJIS_KAN)->data()));
    txt_put_dbcs_abs(40, 30, missing, 0);
    EXPECT_TRUE(region_is(40, 30, PLACEHOLDER));
    // Not even a valid double-byte code: pairs are handed over as they come.
    txt_goto_abs(80, 30);
    txt_draw_dbcs_abs("\x41\x42");
    EXPECT_TRUE(region_is(80, 30, PLACEHOLDER));
}

// The style numbers do not mean here what they mean for single-byte characters, where 1 is bold
// and 3 is underlined. Styles 0 to 4 act as the BGI put operations of the same number (copy,
// exclusive-or, or, and, not), 5 and 6 repeat exclusive-or and or, and 7 and 9 fall back to copy.
TEST_F(DbcsTest, EachStyleIsAnImageOperation) {
    no_fonts();  // the placeholder box is a pattern known here
    struct Case {
        uint16_t style;
        // Gives the expected pixel from the one on the screen before the call and the one in the
        // pattern. Copy and not leave the background out, so their cells are opaque.
        int (*op)(int bg, int bit);
    } cases[] = {
        {0, [](int, int b) { return b; }},          {1, [](int bg, int b) { return bg ^ b; }},
        {2, [](int bg, int b) { return bg | b; }},  {3, [](int bg, int b) { return bg & b; }},
        {4, [](int, int b) { return 1 - b; }},      {5, [](int bg, int b) { return bg ^ b; }},
        {6, [](int bg, int b) { return bg | b; }},  {7, [](int, int b) { return b; }},
        {9, [](int, int b) { return b; }},
    };
    for (const Case& k : cases) {
        // Over the desktop pattern, at an odd x so that no byte lines up.
        const int x = 203 + k.style, y = 61;
        // Taken anew for each case, since x moves by only one or two pixels and the cell overlaps
        // those already drawn.
        Snapshot bg(x, y, 16, 16);
        EXPECT_EQ(txt_put_dbcs_abs(static_cast<int16_t>(x), y, SJIS_A, k.style), 16);
        EXPECT_EQ(region_art(x, y, x + 15, y + 15),
                  art_of(16, 16, [&](int c, int r) { return k.op(bg(c, r), placeholder_pixel(c, r)); }))
            << "style " << k.style;
    }
}

// The three globals are changed between calls with no new start-up, so a choice remembered from an
// earlier call would fail here.
TEST_F(DbcsTest, TheSourceIsChosenOnEveryCall) {
    require_font();
    const uint8_t* kan = pattern(SJIS_KAN)->data();
    EXPECT_EQ(dbcs_driver_ok, 1) << "the start-up found the machine's font driver";
    // Saved before the loop, which overwrites dbcs_read in every case.
    const uint32_t routine = dbcs_read;
    // The platform is looked at first: on 0 the kanji service is used whatever the driver fields
    // say. On 1 a nonzero driver_ok selects the routine at dbcs_read, and a wrong address there
    // gives the box, with no second try at the BIOS font. Only driver_ok 0 leads to the BIOS font.
    struct Case {
        uint8_t platform;
        uint8_t driver_ok;
        uint32_t read;
        bool real;
        bool kanji_service;
        const char* what;
    } cases[] = {
        {1, 1, routine, true, false, "the driver's read routine"},
        {1, 1, 0x12345678u, false, false, "the driver, at an address that is not its routine"},
        {1, 0, 0x12345678u, true, false, "the BIOS font service, the driver being ignored"},
        {0, 1, 0x12345678u, true, true, "the kanji service on the 640x400 machine"},
        {0, 0, 0, true, true, "the kanji service without a driver"},
    };
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        gfx_platform = k.platform;
        dbcs_driver_ok = k.driver_ok;
        dbcs_read = k.read;
        // The count runs on through the cases, so each one compares against its own starting
        // value.
        const uint32_t stores = sources().kanji_latch_stores();
        txt_put_dbcs_abs(40, 30, SJIS_KAN, 0);
        if (k.real) {
            EXPECT_TRUE(shows_pattern(40, 30, kan)) << k.what;
        } else {
            EXPECT_TRUE(region_is(40, 30, PLACEHOLDER)) << k.what;
        }
        // The sources give the same pattern, so the pixels cannot tell which of them was asked.
        // The latch can: it is stored to once by the kanji service and not at all on the other
        // paths.
        EXPECT_EQ(sources().kanji_latch_stores(), stores + (k.kanji_service ? 1u : 0u)) << k.what;
        if (k.kanji_service) {
            EXPECT_EQ(sources().kanji_latch(), 0x80) << "AL | 80h at ES:SI";
        }
    }
}

// The 640x400 machine: its screen and its kanji service.
class Dbcs400Test : public testing::SystemTest {
protected:
    // The base SetUp must run before the screen is opened, and the style is set once the screen is
    // there. Argument 0 selects the 640x400 machine.
    void SetUp() override {
        SystemTest::SetUp();
        open_screen(0);
        txt_set_style(0);
    }
};

TEST_F(Dbcs400Test, TheKanjiServiceDrawsOnTheTallScreen) {
    if (!machine().dbcs.has_font()) GTEST_SKIP() << "no 16x16 double-byte font is installed";
    const host::GlyphRows* kan = machine().dbcs.glyph_for_sjis(SJIS_KAN);
    // Ends the test here on null, before kan->data() is reached.
    ASSERT_NE(kan, nullptr);
    EXPECT_EQ(dbcs_driver_ok, 0) << "the 640x400 start-up looks for no driver";
    paint(0, 0, 639, 399, 0);
    // Row 300 exists only on the tall screen, so a limit of 200 rows left in the drawing path
    // would show.
    txt_goto_abs(100, 300);
    txt_draw_abs("\x8A\xBF");
    EXPECT_TRUE(shows_pattern(100, 300, kan->data()));
    // An absolute count, not a difference as above, so the one character drawn here must be the
    // first on this machine.
    EXPECT_EQ(machine().dbcs.kanji_latch_stores(), 1u);
}

TEST_F(DbcsTest, MixedShiftJisTextFromTheRealFont) {
    require_font();
    paint(0, 0, 639, 199, 0);
    // Kanji, hiragana, half-width katakana and ASCII: 漢字かなｶﾀｶﾅABC
    const char* text = "\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8\xB6\xC0\xB6\xC5\x41\x42\x43";
    // What the 15 bytes must be split into: four pairs and seven single bytes. The split depends
    // on the position, not on the byte alone, since the BFh that ends the first pair would be a
    // half-width katakana if it stood by itself.
    const uint16_t wide[] = {0x8ABF, 0x8E9A, 0x82A9, 0x82C8};
    const uint8_t narrow[] = {0xB6, 0xC0, 0xB6, 0xC5, 'A', 'B', 'C'};
    // The first pass uses the absolute functions, the second the local ones. The port's origin is
    // set to the same corner, so one set of expected positions serves both: 21 + 4 * 16 + 7 * 8 =
    // 141.
    for (int pass = 0; pass < 2; ++pass) {
        paint(0, 0, 639, 199, 0);
        const int x0 = 21, y0 = 40;
        if (pass == 0) {
            txt_goto_abs(x0, y0);
            txt_draw_abs(text);
            EXPECT_EQ(txt_abs_x(), x0 + 4 * 16 + 7 * 8);
        } else {
            gfx_set_port(x0, y0, 400, 150);
            txt_draw(text);
            EXPECT_EQ(txt_x(), 4 * 16 + 7 * 8);
            EXPECT_EQ(txt_abs_x(), x0 + 4 * 16 + 7 * 8);
        }
        int x = x0;
        for (uint16_t code : wide) {
            // ASSERT rather than EXPECT, as the next line dereferences the pattern.
            ASSERT_NE(pattern(code), nullptr) << std::hex << code;
            EXPECT_TRUE(shows_pattern(x, y0, pattern(code)->data())) << std::hex << code;
            EXPECT_GT(count_set(x, y0, x + 15, y0 + 15), 20) << "a real character, not a box";
            x += 16;
        }
        // Half-width katakana and ASCII both come from the built-in single-byte font, in cells of
        // 8 pixels.
        for (uint8_t c : narrow) {
            EXPECT_TRUE(shows_char(x, y0, c));
            x += 8;
        }
    }
}

TEST_F(DbcsTest, PairsAreDrawnUntilALeadOrTrailByteOfZero) {
    no_fonts();
    paint(0, 0, 639, 199, 0);
    txt_goto_abs(10, 10);
    // Read as 88 9F, 41 42 and 88 00. The string's own terminator is the trail byte of the third
    // pair, so the loop must stop there and not step over it. Two boxes are drawn: 10 + 2 * 16 =
    // 42.
    txt_draw_dbcs_abs("\x88\x9F\x41\x42\x88");  // the last pair has a trail byte of 0
    EXPECT_EQ(txt_abs_x(), 42);
    // An empty string stops at its lead byte of 0, and a null pointer is accepted and draws
    // nothing.
    txt_draw_dbcs_abs("");
    txt_draw_dbcs_abs(nullptr);
    EXPECT_EQ(txt_abs_x(), 42);
    EXPECT_EQ(count_set(0, 0, 639, 199), 2 * 52);
}

TEST_F(DbcsTest, CroppingADoubleByteCharacterReadsOnlyItsRecord) {
    // The address sanitizer watches the copy of the 38-byte record.
    gfx_set_viewport(100, 50, 300, 150);
    no_fonts();
    paint(0, 0, 639, 199, 0);
    // The viewport starts 8 columns right of the cell's corner and 5 rows below it, so columns 8
    // to 15 and rows 5 to 15 remain, an area of 8 x 11 pixels.
    txt_put_dbcs_abs(92, 45, SJIS_A, 0);
    // The box's right half from x 100 and its lower part from y 50.
    EXPECT_EQ(region_art(100, 50, 107, 60),
              art_of(8, 11, [](int c, int r) { return placeholder_pixel(c + 8, r + 5); }));
    // Equal counts mean that no pixel was set outside the visible part.
    EXPECT_EQ(count_set(0, 0, 639, 199), count_set(100, 50, 107, 60));
}

// Double-byte characters of every style at random places (every alignment)
// under random viewports, over a patterned screen, against the operation the
// style gives: inside the viewport (and the screen) each pixel of the cell is
// the operation's on the placeholder box, everything else stays as it was.
TEST_F(DbcsTest, RandomCharactersOfEveryStyleMatchTheirOperationInsideTheViewport) {
    no_fonts();
    setfillstyle(HATCH_FILL, 1);
    bar(0, 0, 639, 199);
    // A fixed seed makes a failing trial repeatable. It must not be 0, because the shifts and
    // exclusive-ors below would then give 0 for ever.
    uint32_t seed = 0x2545F491u;
    auto next = [&seed](int n) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // The remainder is taken unsigned, so the result lies in 0 to n - 1 even when the top bit
        // of the seed is set.
        return static_cast<int>(seed % static_cast<uint32_t>(n));
    };
    auto operation = [](uint16_t style, int bg, int b) {
        switch (style) {
        case 1: case 5: return bg ^ b;
        case 2: case 6: return bg | b;
        case 3: return bg & b;
        case 4: return 1 - b;
        default: return b;
        }
    };
    for (int trial = 0; trial < 400; ++trial) {
        // One viewport in three starts at the screen's left edge, and independently one in three
        // at its top, where no cut is possible on that side.
        const int vl = next(3) == 0 ? 0 : next(600), vt = next(3) == 0 ? 0 : next(180);
        // The starts are at most 599 and 179, so a viewport has at least 9 columns and 9 rows even
        // after the limit to the screen.
        const int vr = std::min(639, vl + 8 + next(200)), vb = std::min(199, vt + 8 + next(100));
        gfx_set_viewport(static_cast<int16_t>(vl), static_cast<int16_t>(vt), static_cast<int16_t>(vr),
                         static_cast<int16_t>(vb));
        // The range runs from 17 pixels before the viewport to 16 past its far edge, so the cell
        // may also lie wholly outside. The limit to 0 keeps clear of negative positions, which
        // draw nothing at all and have their own test.
        const int x = std::max(0, vl - 17 + next(vr - vl + 34)), y = std::max(0, vt - 17 + next(vb - vt + 34));
        const auto style = static_cast<uint16_t>(next(10));
        // One pixel larger than the cell on each side, hence the + 1 in the lookups below. The
        // background is what earlier trials left, so it has to be read again for each one.
        Snapshot before(x - 1, y - 1, 18, 18);
        EXPECT_EQ(txt_put_dbcs_abs(static_cast<int16_t>(x), static_cast<int16_t>(y), SJIS_A, style), 16);
        for (int r = -1; r <= 16; ++r) {
            for (int c = -1; c <= 16; ++c) {
                const int sx = x + c, sy = y + r;
                // The border of a cell at the screen's edge has no pixel to compare.
                if (sx < 0 || sx > 639 || sy < 0 || sy > 199) continue;
                const bool drawn = c >= 0 && c < 16 && r >= 0 && r < 16 && sx >= vl && sx <= vr && sy >= vt && sy <= vb;
                const int was = before(c + 1, r + 1);
                const int want = drawn ? operation(style, was, placeholder_pixel(c, r)) : was;
                ASSERT_EQ(pixel(sx, sy), want) << "trial " << trial << ": style " << style << " at (" << x << ", " << y
                                               << "), viewport (" << vl << ", " << vt << ")-(" << vr << ", " << vb
                                               << "), cell pixel (" << c << ", " << r << ")";
            }
        }
    }
}

// Only the writing of the file is checked. The picture shows both kinds of character on one line,
// plain and then inverse.
TEST_F(DbcsTest, ALineOfJapaneseTextAsAScreenshot) {
    require_font();
    txt_goto_abs(8, 20);
    txt_draw_abs("\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\x5C\x8E\xA6\x83\x65\x83\x58\x83\x67\x81\x46"
                 "\xB6\xC0\xB6\xC5\x81\x41\x41\x42\x43\x20\x31\x32\x33\x81\x42");
    txt_goto_abs(8, 44);
    txt_set_style(4);
    // The blank before ABC also ends the escape \xC5. Directly after it the letters would be read
    // as further hex digits.
    txt_draw_abs("\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8 \xB6\xC0\xB6\xC5 ABC");
    const std::string path = std::string(SOMARIK_BINARY_DIR) + "/text_japanese_line.png";
    std::string error;
    EXPECT_TRUE(host::write_screenshot(path, &error)) << error;
}

}  // namespace
}  // namespace somarik
