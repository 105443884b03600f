// Lines: styles, thickness, the colour form, and the settings left behind.
#include <gtest/gtest.h>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using testing::count_set;
using testing::pixel;
using testing::region_art;
using testing::region_is;
using testing::SystemTest;

// Draws lines on a blanked screen and counts the set pixels to check their thickness, pattern and
// colour. The local forms change the device's line settings or colour while they draw, so the
// tests also check that the solid thin line and the drawing colour are back afterwards.
class LineTest : public SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        open_screen();
        // The whole screen is blanked so that a count finds nothing but the test's own pixels. The
        // solid fill is then put back for the drawing calls.
        setfillstyle(EMPTY_FILL, 0);
        bar(0, 0, gfx_max_x, gfx_max_y);
        setfillstyle(SOLID_FILL, gfx_colour);
        gfx_full_port();
    }
    static void expect_solid_thin_line_settings(const char* after) {
        LineSettings ls;
        getlinesettings(&ls);
        EXPECT_EQ(ls.style, SOLID_LINE) << after;
        EXPECT_EQ(ls.thickness, NORM_WIDTH) << after;
        EXPECT_EQ(getcolor(), gfx_colour) << after;
    }
};

TEST_F(LineTest, ThickLineIsThreePixelsWideAndTheThinLineComesBack) {
    gfx_line(10, 10, 30, 10, 1);
    // Both ends are drawn, so columns 10 to 30 make 21 pixels, on row 10 and on one row either
    // side of it: 63 in all.
    EXPECT_EQ(count_set(10, 9, 30, 11), 3 * 21) << region_art(8, 7, 32, 13);
    EXPECT_EQ(count_set(0, 0, 639, 8), 0);
    EXPECT_EQ(count_set(0, 12, 639, 199), 0);
    expect_solid_thin_line_settings("thick line");
    gfx_line(10, 20, 30, 20, 0);
    EXPECT_EQ(count_set(0, 19, 639, 21), 21);
    gfx_line(50, 20, 50, 40, 1);
    EXPECT_EQ(count_set(49, 20, 51, 40), 3 * 21) << "vertical thick lines widen sideways";
}

TEST_F(LineTest, EachLocalFormPutsTheSolidThinLineBack) {
    struct Case {
        const char* name;
        void (*draw)();
    } cases[] = {
        {"line", [] { gfx_line(0, 0, 100, 0, 1); }},
        {"dotted", [] { gfx_line_dotted(0, 0, 100, 0, 0); }},
        {"dotted thick", [] { gfx_line_dotted(0, 0, 100, 0, 1); }},
        {"styled", [] { gfx_line_styled(0, 0, 100, 0, 0xF0F0, 1); }},
        {"color", [] { gfx_line_color(0, 0, 100, 0, 1, 0); }},
    };
    for (const Case& c : cases) {
        // A form that left the settings alone would pass if they were already solid and thin, so
        // each case starts from a different line.
        setlinestyle(DASHED_LINE, 0, THICK_WIDTH);  // anything but the usual line
        c.draw();
        expect_solid_thin_line_settings(c.name);
    }
}

TEST_F(LineTest, DottedAndStyledLinesLeaveGaps) {
    gfx_line_dotted(0, 10, 63, 10, 0);
    // The exact dot pattern is left open; there must be some pixels and some gaps.
    int dotted = count_set(0, 10, 63, 10);
    EXPECT_GT(dotted, 0);
    EXPECT_LT(dotted, 64);
    // The 16 bit pattern repeats along the line, high bit first. 0xFF00 sets pixels 0 to 7 and 16
    // to 23 and leaves the other 16 blank.
    gfx_line_styled(0, 20, 31, 20, 0xFF00, 0);
    EXPECT_EQ(count_set(0, 20, 31, 20), 16) << region_art(0, 20, 31, 20);
    EXPECT_EQ(count_set(0, 20, 7, 20) + count_set(16, 20, 23, 20), 16) << region_art(0, 20, 31, 20);
}

TEST_F(LineTest, ColourFormDrawsInItsColourAndRestoresTheDrawingColour) {
    gfx_line(0, 5, 20, 5, 0);
    ASSERT_EQ(count_set(0, 5, 20, 5), 21);
    // The last argument is the colour and the one before it the thickness. Colour 0 clears pixels
    // 5 to 15 and leaves five at each end.
    gfx_line_color(5, 5, 15, 5, 0, 0);
    EXPECT_TRUE(region_is(0, 5, "#####...........#####"));
    EXPECT_EQ(getcolor(), 1);
    gfx_line_color(30, 5, 40, 5, 0, 1);
    EXPECT_EQ(count_set(30, 5, 40, 5), 11);
}

TEST_F(LineTest, ExclusiveOrLineDrawnTwiceErases) {
    setwritemode(XOR_PUT);
    gfx_line_abs(3, 3, 90, 40);
    EXPECT_GT(count_set(0, 0, 100, 50), 0);
    gfx_line_abs(3, 3, 90, 40);
    // The write mode stays in force until it is changed, so copying is set again once both lines
    // are drawn.
    setwritemode(COPY_PUT);
    EXPECT_EQ(count_set(0, 0, 100, 50), 0);
}

}  // namespace
}  // namespace somarik
