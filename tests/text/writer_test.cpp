// The text writers: cursors, line feeds, tabs, control bytes, the fit test
// of the local writers at its exact boundary pixels, the pointer guard, and
// txt_fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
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
using testing::region_art;
using testing::row_bit;

class WriterTest : public testing::TextTest {
protected:
    // The screen is cleared to 0 after the base class has opened it, so count_set over the whole
    // screen counts only what the test itself drew.
    void SetUp() override {
        TextTest::SetUp();
        paint(0, 0, 639, 199, 0);
    }
};

// The cell at (x, y) shows character `code` as style 0 draws it.
::testing::AssertionResult shows_char(int x, int y, uint8_t code) {
    // Character rows are one byte wide, hence the stride of 1. region_art takes inclusive edges,
    // so x + 7 and y + 15 cover the 8 x 16 cell. Background pixels are compared too, and a stray
    // set pixel fails the check.
    const std::string expected = art_of(8, 16, [code](int c, int r) { return row_bit(font_rows(code), 1, c, r); });
    const std::string actual = region_art(x, y, x + 7, y + 15);
    if (expected == actual) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell at (" << x << ", " << y << ") is not character " << int{code}
                                         << "\nexpected:\n" << expected << "actual:\n" << actual;
}

// Counts the calls of the idle callback, which the pointer guard test uses to see the pointer
// being hidden and shown. The count outlives a test, so it must be set to 0 before it is relied
// on.
int idle_calls = 0;
int16_t count_idle() {
    ++idle_calls;
    return 0;
}

TEST_F(WriterTest, AbsoluteTextWithALineFeed) {
    txt_goto_abs(100, 20);
    txt_draw_abs("AB\nC");
    EXPECT_TRUE(shows_char(100, 20, 'A'));
    EXPECT_TRUE(shows_char(108, 20, 'B'));
    EXPECT_TRUE(shows_char(100, 36, 'C'));
    EXPECT_EQ(txt_abs_x(), 108);
    EXPECT_EQ(txt_abs_y(), 36);
}

TEST_F(WriterTest, AbsoluteLineFeedsMoveBySixteenInEveryStyle) {
    txt_set_style(1);
    txt_goto_abs(50, 10);
    // Style 1 cells are 9 wide. The two line feeds go from 10 to 42 and return to x 50, where B
    // moves the cursor to 59.
    txt_draw_abs("AA\n\nB");
    EXPECT_EQ(txt_abs_x(), 59);
    EXPECT_EQ(txt_abs_y(), 42);
}

TEST_F(WriterTest, AbsoluteTextShowsControlPicturesAndIsNotClipped) {
    gfx_set_port(300, 100, 310, 110);  // the absolute writer ignores the port
    txt_goto_abs(20, 30);
    // Unlike the local writer, this one draws a tab and a carriage return as ordinary 8-pixel
    // cells, so the cursor moves from 20 to 36.
    txt_draw_abs("\x09\x0D");
    EXPECT_TRUE(shows_char(20, 30, 0x09));
    EXPECT_TRUE(shows_char(28, 30, 0x0D));
    EXPECT_EQ(txt_abs_x(), 36);
}

TEST_F(WriterTest, AbsoluteTextAtNegativePositionsAdvancesWithoutDrawing) {
    txt_goto_abs(-12, 40);
    txt_draw_abs("ABC");  // A at -12 and B at -4 are skipped, C lands at 4
    EXPECT_EQ(txt_abs_x(), 12);
    EXPECT_TRUE(shows_char(4, 40, 'C'));
    // Equal counts prove that nothing was set outside C's cell. B, at -4, would have had four
    // columns on the screen but is skipped whole.
    EXPECT_EQ(count_set(0, 0, 639, 199), count_set(4, 40, 11, 55));
}

TEST_F(WriterTest, ALeadByteRightBeforeTheEndEndsTheText) {
    txt_goto_abs(10, 10);
    // The byte after 88h is the terminating NUL. Taken as a trail byte, it would send the writer
    // past the end of the string, so only A advances the cursor, from 10 to 18.
    txt_draw_abs("A\x88");
    EXPECT_EQ(txt_abs_x(), 18);
    gfx_full_port();
    txt_draw("A\xE0");
    EXPECT_EQ(txt_x(), 8);
}

// The string writers against their characters drawn one by one, in every
// style, at every alignment, with the viewport at the corner and narrowed
// across the text (cropping), over a patterned screen: the same pixels and
// cursors. `by_string` writes the text at x; `by_characters` does the same
// one character at a time. After a control, a tab, a double-byte pair, a
// line feed and a one-pixel blank come long lines, which the writers draw
// eight characters at a time where they fit: one that the narrowed viewports
// cut, and one after a double-byte pair that runs off the screen.
constexpr char MIXED_TEXT[] =
    "Ab\x01\t~\x82\xA0x\nq\xFCZ\n"
    "the quick brown fox jumps over\x82\xA0 the lazy dog, 0123456789 \xA1\xB2\xDF\xF0\xFB and off the screen";

// Each run draws the string first and keeps the frame and both cursor coordinates, then restores
// the same background and draws the characters singly. Both callables must start at screen
// position x and leave the absolute cursor at the end of the text, since that cursor is what gets
// compared.
template <class ByString, class ByCharacters>
void expect_same_as_characters(ByString by_string, ByCharacters by_characters, int16_t first_x = 200) {
    // With text at x 200 and y 20, the last viewport cuts into the first characters from the left
    // at 203 and into the first line from below at row 30. The second one ends at row 40, inside
    // the second line, which starts at 36.
    const Rect viewports[] = {{0, 0, 639, 199}, {0, 0, 300, 40}, {203, 17, 250, 30}};
    for (const Rect& vp : viewports) {
        auto patterned = [&vp] {
            // The full viewport has to come back before the bar, or the bar would be placed and
            // cut by the narrowed one left from the previous run. The hatch has both set and clear
            // pixels, so a background pixel wrongly kept or wrongly cleared shows up.
            gfx_full_viewport();
            setfillstyle(HATCH_FILL, 1);
            bar(0, 0, 639, 199);
            gfx_set_viewport(vp.left, vp.top, vp.right, vp.bottom);
        };
        for (uint16_t style = 0; style <= 8; ++style) {
            txt_set_style(style);
            // Eight neighbouring positions put the text at every bit offset within a frame byte.
            for (int16_t x = first_x; x < first_x + 8; ++x) {
                patterned();
                by_string(x);
                const std::vector<uint8_t> drawn = frame_copy();
                const int16_t end_x = txt_abs_x(), end_y = txt_abs_y();
                patterned();
                by_characters(x);
                const std::string where = "style " + std::to_string(style) + " at x " + std::to_string(x) +
                                          ", viewport at " + std::to_string(vp.left) + "," + std::to_string(vp.top);
                EXPECT_EQ(frame_difference(frame_copy(), drawn), "") << where;
                EXPECT_EQ(txt_abs_x(), end_x) << where;
                EXPECT_EQ(txt_abs_y(), end_y) << where;
            }
        }
    }
    // The loop ends with the narrowest viewport, which must not stay in force for what the caller
    // draws next.
    gfx_full_viewport();
}

TEST_F(WriterTest, AbsoluteTextDrawsWhatItsCharactersDraw) {
    expect_same_as_characters(
        [](int16_t x) {
            txt_goto_abs(x, 20);
            txt_draw_abs(MIXED_TEXT);
        },
        [](int16_t x) {
            txt_goto_abs(x, 20);
            // Only the line feed and lead bytes need their own branch here. The tab and 01h in the
            // text fall through to the last one, because the absolute writer draws them as
            // pictures.
            for (const auto* p = reinterpret_cast<const uint8_t*>(MIXED_TEXT); *p != 0; ++p) {
                if (*p == '\n') {
                    txt_goto_abs(x, static_cast<int16_t>(txt_abs_y() + 16));
                } else if (txt_is_lead_byte(*p)) {
                    const int16_t ax = txt_abs_x(), ay = txt_abs_y();
                    // The drawing call returns the width it used, and the cursor is moved by hand.
                    // Bytes 82h A0h are joined to 82A0h, and the extra step of p then skips the
                    // trail byte.
                    txt_goto_abs(static_cast<int16_t>(ax + txt_put_dbcs_abs(ax, ay, static_cast<uint16_t>(p[0] << 8 | p[1]), txt_style)), ay);
                    ++p;
                } else {
                    txt_goto_abs(static_cast<int16_t>(txt_abs_x() + txt_draw_char_abs(txt_abs_x(), txt_abs_y(), *p, txt_style)),
                                 txt_abs_y());
                }
            }
        });
}

// Lines of 8-pixel characters that end at the screen's right edge, just
// before it or past it, at every alignment: drawn together up to the edge.
TEST_F(WriterTest, LinesUpToTheRightEdgeDrawWhatTheirCharactersDraw) {
    // The lengths lie around multiples of eight, where drawing eight at a time passes to single
    // characters. The start is 640 - 8 * length - 4, so 7 characters start at 580 to 587 and end
    // at 636 to 643, on both sides of the edge. Styles with wider cells run further past it.
    for (const int length : {7, 8, 9, 15, 16, 24, 79}) {
        std::string text;
        // The remainder keeps every byte between 21h and 7Eh, free of controls and lead bytes. As
        // 37 and 94 share no factor, no character repeats within a line, and a swapped or doubled
        // one shows.
        for (int i = 0; i < length; ++i) text += static_cast<char>('!' + (i * 37) % 94);
        expect_same_as_characters(
            [&text](int16_t x) {
                txt_goto_abs(x, 20);
                txt_draw_abs(text.c_str());
            },
            [&text](int16_t x) {
                txt_goto_abs(x, 20);
                for (const char c : text)
                    txt_goto_abs(static_cast<int16_t>(txt_abs_x() + txt_draw_char_abs(txt_abs_x(), txt_abs_y(),
                                                                                      static_cast<uint8_t>(c), txt_style)),
                                 txt_abs_y());
            },
            static_cast<int16_t>(640 - 8 * length - 4));
    }
}

TEST_F(WriterTest, LocalTextDrawsWhatItsCharactersDraw) {
    // The port puts the origin at x 150, so the callables subtract 150 to land on the same screen
    // positions as the absolute test.
    gfx_set_port(150, 0, 639, 199);
    expect_same_as_characters(
        [](int16_t x) {
            txt_goto(static_cast<int16_t>(x - 150), 20);
            txt_draw(MIXED_TEXT);
        },
        [](int16_t x) {
            txt_goto(static_cast<int16_t>(x - 150), 20);
            for (const auto* p = reinterpret_cast<const uint8_t*>(MIXED_TEXT); *p != 0; ++p) {
                if (*p == '\n') {
                    // The local line feed moves by the style's line height, not by the fixed 16 of
                    // the absolute writer.
                    txt_goto(static_cast<int16_t>(x - 150), static_cast<int16_t>(txt_local_y + txt_line_h));
                } else if (txt_is_lead_byte(*p)) {
                    txt_put_dbcs(static_cast<uint16_t>(p[0] << 8 | p[1]));
                    ++p;
                } else if (*p == '\t') {
                    // The local writer turns a tab into a run of blanks. Other bytes below 20h
                    // match no branch and write nothing, as in txt_draw.
                    txt_spaces(txt_tab_width);
                } else if (*p >= 0x20) {
                    txt_putc(*p);
                }
            }
            // The local cursor already stands here. The call is made for the absolute cursor,
            // which the helper compares and which txt_draw leaves at the origin plus the local
            // cursor.
            txt_goto(txt_local_x, txt_local_y);
        });
}

TEST_F(WriterTest, SingleCharactersAndBlanksAtTheAbsoluteCursor) {
    // Blanks in style 4 set their whole cell, so three of them give 24 x 16 set pixels and their
    // extent can be measured.
    txt_set_style(4);
    txt_goto_abs(40, 60);
    txt_putc_abs(0x07);  // below 20h: ignored
    EXPECT_EQ(txt_abs_x(), 40);
    txt_spaces_abs(3);
    EXPECT_EQ(txt_abs_x(), 64);
    EXPECT_EQ(count_set(40, 60, 63, 75), 24 * 16);
    EXPECT_EQ(count_set(0, 0, 639, 199), 24 * 16);
    txt_spaces_abs(0);
    EXPECT_EQ(txt_abs_x(), 64);
}

TEST_F(WriterTest, LocalCharactersMustEndTwoPixelsBeforeTheRightEdge) {
    // Inverse blanks make the drawn cell visible to the last pixel.
    txt_set_style(4);
    gfx_set_port(0, 0, 200, 150);
    txt_goto(191, 10);
    // The cell must end before the port's right edge: 191 + 8 = 199 is below 200, while 192 + 8 =
    // 200 is refused below, with neither the cursor nor a pixel changed.
    EXPECT_EQ(txt_putc(' '), 1);  // the cell ends at 198
    EXPECT_EQ(txt_x(), 199);
    EXPECT_EQ(count_set(191, 10, 198, 25), 128);
    EXPECT_EQ(count_set(199, 0, 639, 199), 0);

    paint(0, 0, 639, 199, 0);
    txt_goto(192, 10);
    EXPECT_EQ(txt_putc(' '), 0);
    EXPECT_EQ(txt_x(), 192);
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
}

TEST_F(WriterTest, ARefusedCharacterRefusesTheRestOfItsLine) {
    txt_set_style(4);
    gfx_set_port(0, 0, 200, 150);
    txt_goto(176, 10);
    // Blanks at 176 and 184 fit, and the third would reach 192 + 8 = 200. The line feed lifts the
    // refusal and goes back to x 176, so the last blank leaves the cursor at 184.
    txt_draw("    \n ");
    EXPECT_EQ(count_set(176, 10, 191, 25), 256);  // two blanks fit
    EXPECT_EQ(count_set(192, 0, 639, 199), 0);
    EXPECT_EQ(count_set(176, 26, 183, 41), 128);  // the next line starts again
    EXPECT_EQ(txt_x(), 184);
    EXPECT_EQ(txt_y(), 26);
    EXPECT_EQ(txt_abs_x(), 184);
    EXPECT_EQ(txt_abs_y(), 26);
}

TEST_F(WriterTest, TheLocalFitTestAtEveryEdge) {
    struct Case {
        Rect port;
        int16_t x, y;
        uint16_t style;
        // The expected return of txt_putc. The loop also derives from it whether the cursor moves
        // and whether any pixel is set.
        int16_t drawn;
        const char* what;
    } cases[] = {
        {{0, 0, 639, 199}, 630, 10, 0, 1, "cell ends at 637"},
        {{0, 0, 639, 199}, 631, 10, 0, 0, "631 + 8 reaches gfx_max_x"},
        {{0, 0, 639, 199}, 629, 10, 1, 1, "bold: 629 + 9 < 639"},
        {{0, 0, 639, 199}, 630, 10, 1, 0, "bold: 630 + 9 reaches gfx_max_x"},
        {{0, 0, 639, 199}, 10, 182, 0, 1, "cell ends at row 197"},
        {{0, 0, 639, 199}, 10, 183, 0, 0, "183 + 16 reaches gfx_max_y"},
        {{0, 20, 639, 120}, 10, 83, 0, 1, "20 + 83 + 16 < clip bottom 120"},
        {{0, 20, 639, 120}, 10, 84, 0, 0, "20 + 84 + 16 reaches the clip bottom"},
        {{100, 20, 300, 120}, 0, -1, 0, 0, "above the clip top"},
        {{100, 20, 300, 120}, -5, 0, 0, 1, "left of the clip: the left edge is not tested"},
    };
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        txt_set_style(k.style);
        // The port sets both origin and clip. In the last two rows, y -1 means screen row 19,
        // above the clip top of 20, while x -5 means column 95, left of the port and still
        // accepted.
        gfx_set_port(k.port.left, k.port.top, k.port.right, k.port.bottom);
        txt_goto(k.x, k.y);
        EXPECT_EQ(txt_putc('#'), k.drawn) << k.what;
        // The advance is read from the current style, so it is 9 in the bold rows.
        EXPECT_EQ(txt_x(), k.drawn ? k.x + txt_char_w : k.x) << k.what;
        EXPECT_EQ(count_set(0, 0, 639, 199) > 0, k.drawn == 1) << k.what;
    }
}

TEST_F(WriterTest, TheLocalWriterRefusesNegativeScreenRows) {
    // Clip and origin are set apart so that the clip reaches above the screen. Local row 0 is then
    // screen row -20, inside the clip, and only the test for negative rows can refuse it. Local
    // row 20 is screen row 0.
    gfx_set_clip(0, -40, 639, 199);
    gfx_set_origin(0, -20);
    txt_goto(5, 0);
    EXPECT_EQ(txt_putc('A'), 0);
    txt_goto(5, 20);
    EXPECT_EQ(txt_putc('A'), 1);
    EXPECT_TRUE(shows_char(5, 0, 'A'));
}

TEST_F(WriterTest, LocalTextAtTheOriginWithLineFeeds) {
    gfx_set_port(100, 50, 400, 190);
    txt_goto(4, 2);
    txt_draw("AB\nC");
    EXPECT_TRUE(shows_char(104, 52, 'A'));
    EXPECT_TRUE(shows_char(112, 52, 'B'));
    EXPECT_TRUE(shows_char(104, 68, 'C'));
    EXPECT_EQ(txt_x(), 12);
    EXPECT_EQ(txt_y(), 18);
    EXPECT_EQ(txt_abs_x(), 112);  // origin + local cursor
    EXPECT_EQ(txt_abs_y(), 68);
}

TEST_F(WriterTest, TabsWriteEightBlanksAndOtherControlsAreIgnored) {
    gfx_full_port();
    struct Case {
        uint16_t style;
        int16_t start;
        // A tab is eight blanks wherever it starts and not a jump to a tab stop: from 13 it still
        // moves 64 pixels, to 77. In bold it is 8 x 9 = 72.
        int16_t width;
    } cases[] = {{0, 0, 64}, {1, 0, 72}, {0, 13, 64}, {4, 5, 64}};
    for (const Case& k : cases) {
        paint(0, 0, 639, 199, 0);
        txt_set_style(k.style);
        txt_goto(k.start, 30);
        txt_draw("\t\x01\x0D\x1B");
        EXPECT_EQ(txt_x(), k.start + k.width) << "style " << k.style << " from " << k.start;
        EXPECT_EQ(count_set(0, 0, 639, 199), k.style == 4 ? k.width * 16 : 0) << "style " << k.style;
    }
}

TEST_F(WriterTest, TheStringWritersGuardThePointerAndANullStringTouchesNothing) {
    ptr_init();
    ptr_guard(1);
    ev_set_idle(count_idle);
    // The counter is noted after the guard is switched on, so the later comparison shows that
    // hides and shows balance.
    const int16_t counter = machine().mouse.counter;
    const std::vector<uint8_t> before = frame_copy();

    idle_calls = 0;
    const uint32_t disables = machine().interrupt_disables;
    // A null string must return before the guard, so it makes no idle call and does not disable
    // interrupts.
    txt_draw(nullptr);
    EXPECT_EQ(idle_calls, 0);
    EXPECT_EQ(machine().interrupt_disables, disables);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");

    gfx_full_port();
    txt_draw("AB");
    EXPECT_EQ(idle_calls, 2);  // hidden once, shown once
    txt_draw_abs("AB");
    EXPECT_EQ(idle_calls, 4);
    txt_putc('A');
    txt_putc_abs('A');
    EXPECT_EQ(idle_calls, 4);  // the single-character writers are unguarded
    EXPECT_EQ(machine().mouse.counter, counter);
    // The callback is global state and would otherwise go on counting in later tests.
    ev_set_idle(nullptr);
}

TEST_F(WriterTest, FitPadsTruncatesAndBlanksWhatIsNotPlainText) {
    struct Case {
        std::string source;
        int16_t len;
        std::string expected;
    } cases[] = {
        {"AB", 5, "AB   "},
        {"ABCDEFG", 3, "ABC"},
        {"A\tB\x85\xB1" "C", 6, "A B  C"},
        {std::string("A\0BC", 4), 4, "A   "},  // the copy stops after the NUL
        {"XYZ", 0, ""},
        {"\x7F~", 2, "\x7F~"},
    };
    // The fit writes exactly len characters and a NUL. In the third case the tab, 85h and B1h
    // become one blank each, giving six characters, while 7Fh in the last case is kept.
    for (const Case& k : cases) {
        char dst[16];
        // The filler shows any write past the NUL: for a length of 6 the NUL is at index 6 and
        // index 7 must still hold '@'.
        std::fill(std::begin(dst), std::end(dst), '@');
        txt_fit(k.source.c_str(), dst, k.len);
        EXPECT_EQ(std::string(dst), k.expected) << k.source;
        EXPECT_EQ(dst[k.len + 1], '@') << "nothing past the NUL is written";
    }
}

TEST_F(WriterTest, FitOfANegativeLengthGivesAnEmptyText) {
    char dst[4] = {'@', '@', '@', '@'};
    // A negative length is treated like 0: the NUL goes to the first byte and nothing follows it.
    txt_fit("AB", dst, -3);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(dst[1], '@');
}

TEST_F(WriterTest, WidthIsWhatTheLocalWriterAdvances) {
    struct Case {
        const char* text;
        uint16_t style;
        int16_t width;
    } cases[] = {
        {"ABC", 0, 24},
        {"ABC", 1, 27},  // bold cells are 9 wide
        {"A\x88\x9F" "B", 0, 32},  // a double-byte character is 16 wide
        {"A\x88\x9F" "B", 1, 34},  // in bold too
        {"\xB1\xB2", 0, 16},  // half-width katakana are single bytes
        {"A\tB", 0, 80},  // a tab writes eight blanks
        {"A\x01\x1B" "B", 0, 16},  // other control bytes write nothing
        {"A\x88", 0, 8},  // a lead byte without its trail byte ends the text
        {"", 0, 0},
    };
    // Each width is checked against a fixed number and against the real advance of txt_draw, so
    // the two cannot drift apart. "A", a tab and "B" make 8 + 64 + 8 = 80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        txt_set_style(c.style);
        EXPECT_EQ(txt_width(c.text), c.width);
        // The clip leaves ample room: the widest case ends at 180. If a character were refused,
        // the cursor would stop early and the advance would no longer equal the width.
        gfx_set_clip(0, 0, 639, 199);
        gfx_set_origin(0, 0);
        txt_goto(100, 40);
        txt_draw(c.text);
        EXPECT_EQ(txt_x() - 100, c.width) << "the writer's advance";
    }
    txt_set_style(0);
    // The four characters of the middle line count, 4 x 8 = 32, neither the last line nor the sum
    // of all.
    EXPECT_EQ(txt_width("AB\nABCD\nC"), 32) << "the widest line";
    EXPECT_EQ(txt_width(nullptr), 0);
    // 5000 characters of 8 pixels make 40000, more than int16_t holds. Without the limit the
    // result would wrap to a negative width.
    const std::string huge(5000, 'W');
    EXPECT_EQ(txt_width(huge.c_str()), 32767) << "held at the largest width";
}

}  // namespace
}  // namespace somarik
