// Frames by style, cleared, filled and patterned boxes, the drop shadow and
// rounded boxes, drawn on the real frame buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

// Draws boxes and frames on a freshly opened screen and checks them by counting set pixels in a
// region or matching the region against character art. Corners are inclusive, so a box from 0 to
// 10 is 11 pixels wide. The screen starts with the desktop pattern, and tests either blank an area
// first or use the pattern to see what a call clears or leaves. Colour, fill and write mode are
// shared device state, which is why several tests check what a call leaves behind.
class BoxTest : public SystemTest {
protected:
    void SetUp() override {
        // The base set-up comes first because open_screen works on the machine it prepares; the
        // full port then puts local and absolute coordinates on the same origin.
        SystemTest::SetUp();
        open_screen();
        gfx_full_port();
    }
    // Clears an area straight through the device, leaving the usual fill behind.
    static void blank(int16_t left, int16_t top, int16_t right, int16_t bottom) {
        // The empty fill makes bar write colour 0. The solid fill set afterwards keeps this
        // clearing from changing what the next drawing call paints with.
        setfillstyle(EMPTY_FILL, 0);
        bar(left, top, right, bottom);
        setfillstyle(SOLID_FILL, gfx_colour);
    }
};

// An 11 x 11 outline for corners 0 and 10, plus a blank row and column that catch drawing one
// pixel too far.
constexpr const char* OUTLINE_11 = R"(
    ###########.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    #.........#.
    ###########.
    ............
)";

// Values without a style of their own, here 6, 7 and -1, fall back to the single outline. Style 2
// adds a one-pixel ring two pixels further in, and style 3 makes that ring two pixels thick. Style
// 5 looks like the outline on blank ground, so it has its own test over the desktop.
TEST_F(BoxTest, FrameStylesDrawTheirRectangles) {
    struct Case {
        int16_t style;
        const char* art;
    } cases[] = {
        {0, OUTLINE_11},
        {1, OUTLINE_11},
        {6, OUTLINE_11},
        {7, OUTLINE_11},
        {-1, OUTLINE_11},
        {2, R"(
            ###########.
            #.........#.
            #.#######.#.
            #.#.....#.#.
            #.#.....#.#.
            #.#.....#.#.
            #.#.....#.#.
            #.#.....#.#.
            #.#######.#.
            #.........#.
            ###########.
            ............
        )"},
        {3, R"(
            ###########.
            #.........#.
            #.#######.#.
            #.#######.#.
            #.##...##.#.
            #.##...##.#.
            #.##...##.#.
            #.#######.#.
            #.#######.#.
            #.........#.
            ###########.
            ............
        )"},
        {4, R"(
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ###########.
            ............
        )"},
    };
    for (const Case& c : cases) {
        // Blanking before each case keeps the inner ring or solid fill of one style out of the
        // next comparison.
        blank(0, 0, 20, 20);
        gfx_frame_abs(0, 0, 10, 10, c.style);
        EXPECT_TRUE(region_is(0, 0, c.art)) << "style " << c.style;
    }
}

TEST_F(BoxTest, StyleFiveClearsTheBoxBeforeItsOutline) {
    // On the desktop pattern: the inside ends blank, the edge set.
    gfx_frame_abs(20, 20, 30, 30, 5);
    EXPECT_EQ(count_set(21, 21, 29, 29), 0);
    // The edge of an 11 x 11 box is 4 x 10 = 40 pixels, each corner counted once.
    EXPECT_EQ(count_set(20, 20, 30, 30), 40);
    EXPECT_EQ(pixel(31, 20), 1) << "the desktop around the box is untouched";
}

TEST_F(BoxTest, StyleFourFillsBeforeTheOutline) {
    // An outline in colour 0 over the solid fill shows the order.
    blank(0, 0, 20, 20);
    // The box is 7 x 7. Filled first, it keeps a 5 x 5 core after the colour 0 outline cuts its
    // edge away; with the order reversed the fill would cover the outline and leave a full square.
    gfx_frame_color(2, 2, 8, 8, 4, 0);
    EXPECT_TRUE(region_is(2, 2, R"(
        .......
        .#####.
        .#####.
        .#####.
        .#####.
        .#####.
        .......
    )"));
}

TEST_F(BoxTest, ExclusiveOrFramesDrawnTwiceErase) {
    for (int16_t style : {int16_t{1}, int16_t{2}, int16_t{3}}) {
        blank(0, 0, 40, 40);
        setwritemode(XOR_PUT);
        gfx_frame_abs(5, 5, 25, 25, style);
        // Counted between the two drawings: a frame that drew nothing would pass the erase check
        // too.
        int drawn = count_set(0, 0, 40, 40);
        gfx_frame_abs(5, 5, 25, 25, style);
        setwritemode(COPY_PUT);
        EXPECT_GT(drawn, 0) << "style " << style;
        EXPECT_EQ(count_set(0, 0, 40, 40), 0) << "style " << style;
    }
    // Exclusive-or over the desktop inverts the edge: twice gives it back.
    std::vector<uint8_t> before = testing::frame_copy();
    setwritemode(XOR_PUT);
    gfx_frame_abs(100, 50, 200, 100, 1);
    EXPECT_NE(testing::frame_difference(before, testing::frame_copy()), "");
    gfx_frame_abs(100, 50, 200, 100, 1);
    setwritemode(COPY_PUT);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

TEST_F(BoxTest, ClearBoxClearsAndFramesByStyle) {
    gfx_clear_box_abs(10, 10, 20, 15, 0);
    EXPECT_EQ(count_set(10, 10, 20, 15), 0) << "style 0 draws no outline";
    // Row 10 of the desktop pattern is fully set, so the pixels on either side of the box show
    // that the clearing stops at its edges.
    EXPECT_EQ(pixel(21, 10), 1);
    EXPECT_EQ(pixel(9, 10), 1);
    gfx_clear_box_abs(30, 10, 40, 15, 4);
    EXPECT_EQ(count_set(30, 10, 40, 15), 11 * 6) << "style 4 ends filled solid";
    gfx_clear_box_abs(50, 10, 60, 15, 1);
    EXPECT_EQ(count_set(51, 11, 59, 14), 0);
    // Two rows of 11 and two sides of 4 between them make 30. Unlike gfx_frame_abs, where style 0
    // still draws an outline, the clear box takes 0 as no frame.
    EXPECT_EQ(count_set(50, 10, 60, 15), 2 * 11 + 2 * 4);
}

TEST_F(BoxTest, FillBoxUsesItsColourAndFramesInTheCurrentOne) {
    gfx_fill_box_abs(10, 10, 20, 20, 0, 0);
    EXPECT_EQ(count_set(10, 10, 20, 20), 0);
    blank(30, 10, 50, 30);
    gfx_fill_box_abs(30, 10, 40, 20, 1, 0);
    EXPECT_EQ(count_set(30, 10, 40, 20), 121);
    EXPECT_EQ(count_set(41, 10, 50, 30), 0);
    // Cleared with colour 0, then a frame of style 2 in colour 1.
    gfx_fill_box_abs(60, 10, 70, 20, 0, 2);
    // The outer ring of 11 x 11 has 40 pixels and the inner ring of 7 x 7 has 24. The area was not
    // blanked, so the desktop must have been cleared by the fill itself.
    EXPECT_EQ(count_set(60, 10, 70, 20), 40 + 24);
    EXPECT_EQ(pixel(65, 15), 0);
}

TEST_F(BoxTest, SolidBoxFillsInTheDrawingColour) {
    blank(0, 0, 40, 40);
    gfx_solid_box_abs(5, 5, 15, 15, 0);
    EXPECT_EQ(count_set(0, 0, 40, 40), 121);
    // The global colour and the device's colour are set together. Style 1 adds a frame, so fill
    // and frame must both use colour 0 for the earlier 121 pixels to vanish.
    gfx_colour = 0;
    setcolor(0);
    gfx_solid_box_abs(5, 5, 15, 15, 1);
    EXPECT_EQ(count_set(0, 0, 40, 40), 0);
}

TEST_F(BoxTest, PatternBoxPaintsDeviceFillsAndTheDesktop) {
    blank(0, 0, 100, 40);
    gfx_pattern_box_abs(0, 0, 15, 7, GFX_FILL_DESKTOP);
    EXPECT_TRUE(region_is(0, 0, R"(
        ################
        .#.#.#.#.#.#.#.#
        ################
        .#.#.#.#.#.#.#.#
        ################
        .#.#.#.#.#.#.#.#
        ################
        .#.#.#.#.#.#.#.#
    )"));
    gfx_pattern_box_abs(20, 0, 35, 7, SOLID_FILL);
    EXPECT_EQ(count_set(20, 0, 35, 7), 16 * 8);
    // Painted over the solid box just drawn, so a count of 0 shows that the empty fill writes
    // background pixels rather than skipping them.
    gfx_pattern_box_abs(20, 0, 35, 7, EMPTY_FILL);
    EXPECT_EQ(count_set(20, 0, 35, 7), 0);
    gfx_pattern_box_abs(40, 0, 55, 7, CLOSE_DOT_FILL);
    int dots = count_set(40, 0, 55, 7);
    EXPECT_GT(dots, 0);
    EXPECT_LT(dots, 16 * 8);
}

TEST_F(BoxTest, EveryBoxAndFrameLeavesTheSolidFillInTheDrawingColour) {
    struct Case {
        const char* name;
        void (*draw)();
        // Marks the cases that must leave the pattern fill set before them; the others must end
        // with the solid fill.
        bool line_drawn = false;  // drawn with lines and arcs only: the fill is not touched
    } cases[] = {
        {"frame_abs 0", [] { gfx_frame_abs(10, 10, 50, 50, 0); }},
        {"frame_abs 4", [] { gfx_frame_abs(10, 10, 50, 50, 4); }},
        {"frame_abs 5", [] { gfx_frame_abs(10, 10, 50, 50, 5); }},
        {"frame", [] { gfx_frame(10, 10, 50, 50, 3); }},
        {"frame_color", [] { gfx_frame_color(10, 10, 50, 50, 5, 0); }},
        {"frame_rect_abs", [] { gfx_frame_rect_abs({10, 10, 50, 50}, 2); }},
        {"frame_rect", [] { gfx_frame_rect({10, 10, 50, 50}, 1); }},
        {"clear_box_abs 0", [] { gfx_clear_box_abs(10, 10, 50, 50, 0); }},
        {"clear_box_abs 1", [] { gfx_clear_box_abs(10, 10, 50, 50, 1); }},
        {"clear_box", [] { gfx_clear_box(10, 10, 50, 50, 0); }},
        {"clear_rect_abs", [] { gfx_clear_rect_abs({10, 10, 50, 50}, 0); }},
        {"fill_box_abs 0", [] { gfx_fill_box_abs(10, 10, 50, 50, 0, 0); }},
        {"fill_box_abs 5", [] { gfx_fill_box_abs(10, 10, 50, 50, 0, 5); }},
        {"solid_box_abs", [] { gfx_solid_box_abs(10, 10, 50, 50, 0); }},
        {"pattern_box_abs 12", [] { gfx_pattern_box_abs(10, 10, 50, 50, GFX_FILL_DESKTOP); }},
        {"pattern_box_abs 11", [] { gfx_pattern_box_abs(10, 10, 50, 50, CLOSE_DOT_FILL); }},
        {"pattern_box_abs 0", [] { gfx_pattern_box_abs(10, 10, 50, 50, EMPTY_FILL); }},
        {"shadow_abs", [] { gfx_shadow_abs(10, 10, 50, 50); }, true},
        {"round_box_abs", [] { gfx_round_box_abs(10, 10, 50, 50, 4, 1); }, true},
    };
    // The pattern is set again for each case, since the solid fill left by the previous one would
    // hide a call that fails to restore it.
    for (const Case& c : cases) {
        // Start as the screen start-up leaves the device: the desktop pattern is the fill.
        setfillpattern(gfx_desktop_pattern, gfx_colour);
        c.draw();
        FillSettings fill;
        getfillsettings(&fill);
        EXPECT_EQ(fill.pattern, c.line_drawn ? USER_FILL : SOLID_FILL) << c.name;
        EXPECT_EQ(fill.colour, gfx_colour) << c.name;
        LineSettings ls;
        getlinesettings(&ls);
        EXPECT_EQ(ls.style, SOLID_LINE) << c.name;
        EXPECT_EQ(ls.thickness, NORM_WIDTH) << c.name;
        // The frame_color case draws in colour 0, so this catches a call that leaves its temporary
        // colour behind.
        EXPECT_EQ(getcolor(), gfx_colour) << c.name;
        EXPECT_EQ(getwritemode(), COPY_PUT) << c.name;
    }
}

TEST_F(BoxTest, FramesRightAfterStartUpLeaveTheSolidFill) {
    FillSettings fill;
    getfillsettings(&fill);
    // The test depends on the pattern fill left by start-up. Calling blank first would set the
    // solid fill and make the later check pass whatever the frame did.
    ASSERT_EQ(fill.pattern, USER_FILL);
    gfx_frame_abs(10, 10, 20, 20, 1);
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.colour, 1);
}

TEST_F(BoxTest, ShadowIsOnePixelDownAndRight) {
    blank(0, 0, 40, 40);
    gfx_shadow_abs(10, 10, 20, 20);
    EXPECT_EQ(count_set(21, 11, 21, 21), 11);
    EXPECT_EQ(count_set(11, 21, 21, 21), 11);
    // The column and the row have 11 pixels each and share the corner (21, 21), hence 11 + 11 - 1
    // = 21.
    EXPECT_EQ(count_set(0, 0, 40, 40), 21);
    EXPECT_EQ(pixel(21, 10), 0);
    EXPECT_EQ(pixel(10, 21), 0);
}

TEST_F(BoxTest, LocalShadowAddsTheOriginButIsNotClamped) {
    blank(0, 0, 200, 100);
    gfx_set_port(100, 50, 110, 60);
    gfx_shadow(0, 0, 10, 10);
    // The port ends at column 110 and row 60, and the shadow lands on column 111 and row 61,
    // outside it.
    EXPECT_EQ(count_set(111, 51, 111, 61), 11);
    EXPECT_EQ(count_set(101, 61, 111, 61), 11);
    EXPECT_EQ(count_set(0, 0, 200, 100), 21);
}

TEST_F(BoxTest, RoundBoxWithAnExtraRingDrawsTwoNestedOutlines) {
    blank(0, 0, 70, 30);
    // The straight top edge runs from 4 to 60 - 4 = 56, which is 53 pixels. The inner ring is
    // inset by one and keeps the same corner size, so its edge runs from 5 to 55, 51 pixels.
    gfx_round_box_abs(0, 0, 60, 24, 4, 1);
    // Straight edges: the outer ring on row/column 0 and 60/24, the inner
    // one a pixel further in, each running between its corner arcs.
    EXPECT_EQ(count_set(4, 0, 56, 0), 53);
    EXPECT_EQ(count_set(5, 1, 55, 1), 51);
    EXPECT_EQ(count_set(4, 24, 56, 24), 53);
    EXPECT_EQ(count_set(5, 23, 55, 23), 51);
    EXPECT_EQ(count_set(0, 4, 0, 20), 17);
    EXPECT_EQ(count_set(1, 5, 1, 19), 15);
    EXPECT_EQ(count_set(60, 4, 60, 20), 17);
    EXPECT_EQ(count_set(59, 5, 59, 19), 15);
    // The corners are rounded and the inside stays blank.
    EXPECT_EQ(pixel(0, 0), 0);
    EXPECT_EQ(pixel(60, 24), 0);
    EXPECT_EQ(count_set(3, 3, 57, 21), 0) << region_art(0, 0, 12, 8);
    EXPECT_EQ(count_set(61, 0, 70, 30), 0);
    EXPECT_EQ(count_set(0, 25, 70, 30), 0);
    // The top-left corner: the outer arc, and the inner one a pixel further in.
    EXPECT_TRUE(region_is(0, 0, R"(
        ...######
        .##.#####
        .###.....
        #.#......
        ##.......
        ##.......
    )"));
}

TEST_F(BoxTest, RoundBoxWithoutExtraRingIsOneOutline) {
    blank(0, 0, 70, 30);
    // The last argument counts rings beyond the first: 0 leaves the single outline, 1 gives the
    // two of the test above.
    gfx_round_box_abs(0, 0, 60, 24, 4, 0);
    EXPECT_EQ(count_set(4, 0, 56, 0), 53);
    EXPECT_EQ(count_set(5, 1, 55, 1), 0);
    EXPECT_EQ(count_set(1, 5, 1, 19), 0);
}

}  // namespace
}  // namespace somarik
