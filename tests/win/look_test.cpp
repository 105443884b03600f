// The looks of a window, pixel for pixel: the active look (frame, shadow,
// striped title bar, centred title, close box, grow box, scroll bars with
// their arrows, track and thumb), the inactive look, and the content area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/win/geometry_internal.h>

#include "tests/win/win_fixture.h"

namespace somarik::wintest {
namespace {

using testing::count_set;
using testing::pixel;
using testing::region_art;
using testing::region_is;

// The body used by most looks: L 100, T 60, R 300, B 180 (W = 199).
constexpr Rect BODY = {100, 60, 300, 180};

class WinLookTest : public WinTest {
protected:
    Window* open_blank(const char* title, Rect r, uint16_t flags) {
        blank_screen();
        Window* w = win_new_at(title, r, flags);
        EXPECT_NE(w, nullptr);
        if (w != nullptr) {
            EXPECT_EQ(win_open(w), 1);
        }
        return w;
    }

    // The title's cells on the screen, for a comparison with text_art.
    static std::string title_cells(int x, int chars, int16_t top) {
        return region_art(x, top - 18, x + chars * 8 - 1, top - 3);
    }
};

constexpr const char* CLOSE_BOX_AND_STRIPES = R"(
    .................
    ..#############..
    ###...........###
    ..#...........#..
    ###...........###
    ..#...........#..
    ###...........###
    ..#...........#..
    ###...........###
    ..#...........#..
    ###...........###
    ..#...........#..
    ###...........###
    ..#############..
    .................
)";

TEST_F(WinLookTest, ActiveLookWithoutBars) {
    Window* w = open_blank("Test", BODY, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->state, WIN_ACTIVE);
    // Outer frame (100, 40, 299, 179).
    EXPECT_EQ(count_set(100, 40, 299, 40), 200);
    EXPECT_EQ(count_set(100, 40, 100, 179), 140);
    EXPECT_EQ(count_set(299, 40, 299, 179), 140);
    EXPECT_EQ(count_set(100, 179, 299, 179), 200);
    // Shadow: column x = R from T - 19 to B, row y = B from L + 1 to R.
    EXPECT_EQ(count_set(300, 41, 300, 180), 140);
    EXPECT_EQ(pixel(300, 40), 0);
    EXPECT_EQ(count_set(101, 180, 300, 180), 200);
    EXPECT_EQ(pixel(100, 180), 0);
    // Title bar bottom on rect.top; the six stripes on T-15, T-13 ... T-5.
    EXPECT_EQ(count_set(100, 60, 299, 60), 200);
    for (int y = 41; y <= 59; ++y) {
        const bool stripe = y >= 45 && y <= 55 && (y - 45) % 2 == 0;
        EXPECT_EQ(count_set(130, y, 170, y), stripe ? 41 : 0) << "row " << y;
        EXPECT_EQ(count_set(230, y, 298, y), stripe ? 69 : 0) << "row " << y;
    }
    // Close box (106, 44, 118, 56), drawn last over the stripes.
    EXPECT_TRUE(same_rect(w->close_box, {106, 44, 118, 56})) << rect_text(w->close_box);
    EXPECT_TRUE(region_is(104, 43, CLOSE_BOX_AND_STRIPES));
    // "Test" (32 pixels) at x = 100 + (199 - 32) / 2 = 183, y = 42, its
    // cells copied whole over the stripes, which go on either side of it.
    EXPECT_EQ(title_cells(183, 4, 60), text_art("Test"));
    EXPECT_EQ(pixel(182, 45), 1);
    EXPECT_EQ(pixel(215, 45), 1);
    // Grow box (284, 164, 300, 180): cleared and framed, then the outer frame
    // and the shadow run through it.
    EXPECT_TRUE(same_rect(w->grow_box, {284, 164, 300, 180})) << rect_text(w->grow_box);
    EXPECT_TRUE(region_is(283, 163, R"(
        ................##
        .#################
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        .#..............##
        ##################
        ##################
    )"));
    // No bars: both bar rectangles empty, the content untouched.
    EXPECT_TRUE(same_rect(w->vbar.bar, {0, 0, 0, 0}));
    EXPECT_TRUE(same_rect(w->hbar.bar, {0, 0, 0, 0}));
    EXPECT_EQ(count_set(101, 61, 283, 163), 0);
}

TEST_F(WinLookTest, TitlesAreCutAndCentred) {
    // A body 300 wide: W = 299, so up to 31 characters (248 <= 251) stay whole.
    constexpr Rect WIDE = {100, 60, 400, 180};
    struct Case {
        std::string title;
        std::string shown;
        int x;
    } cases[] = {
        {"A", "A", 100 + (299 - 8) / 2},
        {std::string(31, 'M'), std::string(31, 'M'), 100 + (299 - 248) / 2},
        {std::string(32, 'M'), "MMMM..", 100 + (299 - 48) / 2},
        {"Window of notes and other things here", "Wind..", 225},
    };
    for (const Case& c : cases) {
        Window* w = open_blank(c.title.c_str(), WIDE, 0);
        ASSERT_NE(w, nullptr);
        const int chars = static_cast<int>(c.shown.size());
        EXPECT_EQ(title_cells(c.x, chars, 60), text_art(c.shown)) << c.title;
        // The stripe goes on up to the cell before and from the cell after.
        EXPECT_EQ(pixel(c.x - 1, 45), 1) << c.title;
        EXPECT_EQ(pixel(c.x + chars * 8, 45), 1) << c.title;
        win_state_reset_state();
    }
}

TEST_F(WinLookTest, TitleNeverReadsPastItsFieldOrCharacters39) {
    // A title field filled to the end without a terminator: only the first
    // 39 characters are drawn. The body is wide enough to keep them whole.
    blank_screen();
    Window* w = win_new_at("", {0, 60, 639, 180}, 0);
    ASSERT_NE(w, nullptr);
    std::memset(w->title, 'X', sizeof w->title);
    ASSERT_EQ(win_open(w), 1);
    const int x = (638 - 39 * 8) / 2;
    EXPECT_EQ(title_cells(x, 39, 60), text_art(std::string(39, 'X')));
    EXPECT_EQ(pixel(x + 39 * 8, 45), 1);  // the stripe again after the 39th
}

TEST_F(WinLookTest, NarrowWindowsCentreWithoutCutting) {
    // W = 39: W - 48 wraps as an unsigned number, so nothing is cut, and the
    // text starts left of the window: x = 10 + floor((39 - 80) / 2) = -11.
    // Cells at a negative x are left out; the rest follow from there.
    Window* w = open_blank("ABCDEFGHIJ", {10, 60, 50, 150}, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(count_set(0, 41, 4, 59), 0);  // the cells at -11 and -3
    // F to J at 29 to 68, right of the close box (16 to 28), which comes last.
    EXPECT_EQ(region_art(29, 42, 68, 57), text_art("FGHIJ"));
    // A window far off the left edge draws what falls on the screen only.
    Window* off = open_blank("Far left", {-500, 60, -100, 150}, WIN_VSCROLL | WIN_HSCROLL);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(count_set(0, 17, 639, 199), 0);
}

// The vertical bar of BODY with both bars: (284, 60, 300, 163), n = 55.
constexpr const char* UP_ARROW_IN_BAR = R"(
    ##################
    ##.....#.#......##
    ##....#...#.....##
    ##...#.....#....##
    ##..#.......#...##
    ##.#.........#..##
    ###...........#.##
    #####.......######
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#########...##
    ##..............##
    ##################
)";

constexpr const char* DOWN_ARROW_IN_BAR = R"(
    ##################
    ##..#########...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    ##..#.......#...##
    #####.......######
    ###...........#.##
    ##.#.........#..##
    ##..#.......#...##
    ##...#.....#....##
    ##....#...#.....##
    ##.....#.#......##
    ##......#.......##
    ##################
)";

// The horizontal bar of BODY: (100, 163, 283, 179), n = 135.
constexpr const char* LEFT_ARROW_IN_BAR = R"(
    #################
    #......#........#
    #.....##........#
    #....#.#........#
    #...#..########.#
    #..#..........#.#
    #.#...........#.#
    ##............#.#
    #.............#.#
    ##............#.#
    #.#...........###
    #..#..........#.#
    #...#..########.#
    #....#.#........#
    #.....##........#
    #......#........#
    #################
)";

constexpr const char* RIGHT_ARROW_IN_BAR = R"(
    #################
    #.......##......#
    #.......#.#.....#
    #.#######..#....#
    ##..........#...#
    ##...........#..#
    ##............#.#
    ##.............##
    ##............#.#
    ##...........#..#
    ##..........#...#
    #.#######..#....#
    #.......#.#.....#
    #.......##......#
    #.......#.......#
    #...............#
    #################
)";

// A cleared box with a one-pixel frame.
::testing::AssertionResult framed_empty(const Rect& r) {
    const int w = r.right - r.left + 1;
    const int h = r.bottom - r.top + 1;
    const int edge = count_set(r);
    const int inside = count_set(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    if (edge == 2 * w + 2 * h - 4 && inside == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << rect_text(r) << ": " << edge << " set, " << inside << " inside";
}

// Close dots: every second pixel of every second row, nothing between.
::testing::AssertionResult close_dots(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y) {
        const int n = count_set(left, y, right, y);
        const int width = right - left + 1;
        const bool dotted = n == width / 2 || n == (width + 1) / 2;
        bool alternating = true;
        for (int x = left + 1; x <= right; ++x)
            if (n != 0 && pixel(x, y) == pixel(x - 1, y)) alternating = false;
        const bool ok = n == 0 || (dotted && alternating);
        const bool next_empty = y == bottom || n == 0 || count_set(left, y + 1, right, y + 1) == 0;
        if (!ok || !next_empty) return ::testing::AssertionFailure() << "row " << y << ": " << region_art(left, y, right, y);
    }
    if (count_set(left, top, right, bottom) == 0) return ::testing::AssertionFailure() << "no dots";
    return ::testing::AssertionSuccess();
}

TEST_F(WinLookTest, ScrollBarsActiveLook) {
    Window* w = open_blank("Bars", BODY, WIN_VSCROLL | WIN_HSCROLL);
    ASSERT_NE(w, nullptr);
    const ScrollBar& v = w->vbar;
    const ScrollBar& h = w->hbar;
    EXPECT_TRUE(same_rect(v.bar, {284, 60, 300, 163})) << rect_text(v.bar);
    EXPECT_TRUE(same_rect(h.bar, {100, 163, 283, 179})) << rect_text(h.bar);
    EXPECT_TRUE(same_rect(v.arrow_dec, {284, 60, 300, 76}));
    EXPECT_TRUE(same_rect(v.arrow_inc, {284, 147, 300, 163}));
    EXPECT_TRUE(same_rect(h.arrow_dec, {100, 163, 116, 179}));
    EXPECT_TRUE(same_rect(h.arrow_inc, {267, 163, 283, 179}));
    EXPECT_TRUE(region_is(283, 60, UP_ARROW_IN_BAR));
    EXPECT_TRUE(region_is(283, 147, DOWN_ARROW_IN_BAR));
    EXPECT_TRUE(region_is(100, 163, LEFT_ARROW_IN_BAR));
    EXPECT_TRUE(region_is(267, 163, RIGHT_ARROW_IN_BAR));
    // Thumbs at value 0: one pixel past the track frame's first line.
    EXPECT_TRUE(same_rect(v.thumb, {285, 77, 298, 91})) << rect_text(v.thumb);
    EXPECT_TRUE(same_rect(h.thumb, {117, 164, 131, 178})) << rect_text(h.thumb);
    EXPECT_TRUE(framed_empty(v.thumb));
    EXPECT_TRUE(framed_empty(h.thumb));
    // The tracks: close dots inside a frame, up to the thumbs.
    EXPECT_TRUE(close_dots(285, 92, 298, 146));
    EXPECT_EQ(count_set(284, 76, 300, 76), 17);  // track frame top
    EXPECT_EQ(count_set(284, 147, 300, 147), 17);  // and bottom
    EXPECT_TRUE(close_dots(132, 164, 265, 178));
    EXPECT_EQ(count_set(116, 163, 116, 179), 17);  // track frame ends
    EXPECT_EQ(count_set(267, 163, 267, 179), 17);
    // The vertical bar's left edge is doubled: x 283 and 284 all along it.
    EXPECT_EQ(count_set(283, 60, 284, 163), 2 * 104);
}

TEST_F(WinLookTest, ThumbsAtMinMidMaxAndOutOfRange) {
    struct Case {
        int16_t value;
        int16_t stored;
        int16_t v_top;  // T + p + 16 with p = v * 55 / 100 + 1
        int16_t h_left;  // L + p + 16 with p = v * 135 / 100 + 1
    } cases[] = {
        {0, 0, 77, 117},
        {50, 50, 104, 184},
        {100, 100, 132, 252},  // far edges 146 and 266: one short of the frame
        {150, 100, 132, 252},
        {-5, 0, 77, 117},
    };
    for (const Case& c : cases) {
        blank_screen();
        Window* w = win_new_at("T", BODY, WIN_VSCROLL | WIN_HSCROLL);
        ASSERT_NE(w, nullptr);
        w->vbar.value = c.value;
        w->hbar.value = c.value;
        ASSERT_EQ(win_open(w), 1);
        EXPECT_EQ(w->vbar.value, c.stored);
        EXPECT_EQ(w->hbar.value, c.stored);
        const Rect vt = {285, c.v_top, 298, static_cast<int16_t>(c.v_top + 14)};
        const Rect ht = {c.h_left, 164, static_cast<int16_t>(c.h_left + 14), 178};
        EXPECT_TRUE(same_rect(w->vbar.thumb, vt)) << c.value << ": " << rect_text(w->vbar.thumb);
        EXPECT_TRUE(same_rect(w->hbar.thumb, ht)) << c.value << ": " << rect_text(w->hbar.thumb);
        EXPECT_TRUE(framed_empty(vt)) << c.value;
        EXPECT_TRUE(framed_empty(ht)) << c.value;
        win_state_reset_state();
    }
}

TEST_F(WinLookTest, UnusualRangesKeepTheThumbInItsTrack) {
    struct Case {
        int16_t min, max, value;
        int16_t v_top;
    } cases[] = {
        {7, 7, 7, 77},  // no range: the thumb at the start
        {50, 150, 100, 104},  // min above 0 counts from min: halfway
        {0, 1000, 1000, 132},  // 1000 * 55 passes 16 bits: the thumb still at the end
    };
    for (const Case& c : cases) {
        blank_screen();
        Window* w = win_new_at("T", BODY, WIN_VSCROLL);
        ASSERT_NE(w, nullptr);
        w->vbar.min = c.min;
        w->vbar.max = c.max;
        w->vbar.value = c.value;
        ASSERT_EQ(win_open(w), 1);
        EXPECT_EQ(w->vbar.thumb.top, c.v_top) << c.min << ".." << c.max;
        EXPECT_GE(w->vbar.thumb.top, 77);
        EXPECT_LE(w->vbar.thumb.bottom, 146 + 17);  // bar without hbar ends at B - 17 = 163
        win_state_reset_state();
    }
}

// A track of 283 pixels (a bar 331 long) at the end of a range of 129: the
// 16-bit product 129 * 283 would overflow and put the thumb at the top.
TEST_F(WinLookTest, ThumbOfALongBarSitsAtTheEndOfALongRange) {
    blank_screen();
    Window* w = win_new_at("T", {100, 10, 300, 358}, WIN_VSCROLL);
    ASSERT_NE(w, nullptr);
    w->vbar.max = 129;
    w->vbar.value = 129;
    ASSERT_EQ(win_open(w), 1);
    EXPECT_EQ(w->vbar.thumb.top, 10 + 284 + 16);
}

// The thumb offset (value - min) * n / (max - min) + 1: as the 16-bit product
// always drew it wherever that product fits, and the exact offset everywhere.
TEST(ScrollBarArithmeticTest, ThumbOffsetIsExactForEveryRange) {
    const int16_t lengths[] = {0, 1, 7, 55, 135, 283, 550, 1000, 32767};
    const int16_t ranges[][2] = {{0, 1},     {0, 2},      {0, 10},      {0, 100},   {0, 129},
                                 {0, 595},   {0, 1000},   {0, 32767},   {50, 150},  {-100, 100},
                                 {-30000, 30000}, {-32768, 32767}, {7, 7}};
    for (int16_t n : lengths) {
        for (const auto& range : ranges) {
            ScrollBar sb{};
            sb.min = range[0];
            sb.max = range[1];
            const int span = sb.max - sb.min;
            const int step = span > 4000 ? span / 997 : 1;
            for (int v = sb.min; v <= sb.max; v += step) {
                sb.value = static_cast<int16_t>(v);
                const int16_t p = sbar_offset(&sb, n);
                const int64_t exact =
                    std::min<int64_t>(span == 0 ? 1 : (static_cast<int64_t>(v) - sb.min) * n / span + 1, INT16_MAX);
                EXPECT_EQ(p, exact) << "n " << n << ", " << sb.min << ".." << sb.max << " at " << v;
                const int32_t wide = (v - sb.min) * static_cast<int32_t>(n);
                if (span != 0 && v - sb.min <= INT16_MAX && wide <= INT16_MAX) {
                    const auto narrow = static_cast<int16_t>(static_cast<int16_t>(v - sb.min) * n);
                    EXPECT_EQ(p, std::min(narrow / span + 1, INT16_MAX)) << "n " << n << ", " << sb.min << ".." << sb.max << " at " << v;
                }
            }
        }
    }
}

// The value for a thumb dragged to offset p is one whose thumb is drawn at p
// (the smallest), or at the next place a value has where the track is longer
// than the range; the offset of the current value gives the current value.
TEST(ScrollBarArithmeticTest, ValueAtAnOffsetIsDrawnThere) {
    const int16_t lengths[] = {1, 55, 135, 283};
    const int16_t ranges[][2] = {{0, 10}, {0, 100}, {0, 129}, {0, 1000}, {-40, 60}, {-30000, 30000}};
    for (int16_t n : lengths) {
        for (const auto& range : ranges) {
            ScrollBar sb{};
            sb.min = range[0];
            sb.max = range[1];
            for (int16_t p = 1; p <= n + 1; ++p) {
                sb.value = sb.min;
                const int16_t v = sbar_value_at(&sb, p, n);
                ASSERT_GE(v, sb.min);
                ASSERT_LE(v, sb.max);
                sb.value = v;
                const int16_t drawn = sbar_offset(&sb, n);
                if (sb.max - sb.min >= n)
                    EXPECT_EQ(drawn, p) << "n " << n << ", " << sb.min << ".." << sb.max << " at p " << p;
                else
                    EXPECT_GE(drawn, p) << "n " << n << ", " << sb.min << ".." << sb.max << " at p " << p;
                if (v > sb.min) {
                    sb.value = static_cast<int16_t>(v - 1);
                    EXPECT_LT(sbar_offset(&sb, n), p) << "the smallest value drawn there";
                }
                sb.value = v;
                EXPECT_EQ(sbar_value_at(&sb, drawn, n), v) << "the current value stays";
            }
        }
    }
}

TEST_F(WinLookTest, InactiveLook) {
    Window* w = open_blank("Test", BODY, WIN_VSCROLL | WIN_HSCROLL);
    ASSERT_NE(w, nullptr);
    const std::string grow_before = region_art(283, 163, 300, 180);
    const std::string outer_before = region_art(100, 61, 100, 179) + region_art(300, 40, 300, 180);
    EXPECT_EQ(win_deactivate(w), 1);
    EXPECT_EQ(w->state, WIN_INACTIVE);
    // Title bar: framed, no stripes, no close box, the same title.
    EXPECT_EQ(count_set(101, 41, 182, 59), 0);
    EXPECT_EQ(count_set(215, 41, 298, 59), 0);
    EXPECT_EQ(count_set(100, 40, 299, 40), 200);
    EXPECT_EQ(count_set(100, 60, 299, 60), 200);
    EXPECT_EQ(title_cells(183, 4, 60), text_art("Test"));
    // The vertical bar keeps its arrows over an empty framed track.
    EXPECT_TRUE(region_is(283, 60, UP_ARROW_IN_BAR));
    EXPECT_TRUE(region_is(283, 147, DOWN_ARROW_IN_BAR));
    EXPECT_TRUE(framed_empty({284, 76, 299, 147}));
    EXPECT_EQ(count_set(300, 60, 300, 163), 104);
    // The horizontal bar is an empty framed box: the arrows are gone too.
    EXPECT_TRUE(framed_empty(w->hbar.bar));
    // The thumbs are not changed; frame, shadow and grow box stay.
    EXPECT_TRUE(same_rect(w->vbar.thumb, {285, 77, 298, 91}));
    EXPECT_EQ(region_art(283, 163, 300, 180), grow_before);
    EXPECT_EQ(region_art(100, 61, 100, 179) + region_art(300, 40, 300, 180), outer_before);
    // A window that is not active is not drawn again.
    const auto before = testing::frame_copy();
    EXPECT_EQ(win_deactivate(w), 0);
    EXPECT_EQ(testing::frame_difference(before, testing::frame_copy()), "");
}

TEST_F(WinLookTest, RedrawActiveLeavesTableAndOthersAlone) {
    Window* a = open_blank("A", {40, 60, 200, 150}, 0);
    Window* b = win_new_at("B", {300, 60, 500, 150}, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    win_set_active(a);
    win_redraw_active(b);
    EXPECT_EQ(b->state, WIN_ACTIVE);
    EXPECT_EQ(a->state, WIN_ACTIVE);  // not deactivated
    EXPECT_EQ(win_stack[1], nullptr);  // b not entered
    EXPECT_EQ(win_menu_items[1].label, nullptr);
    EXPECT_TRUE(same_rect(b->close_box, {306, 44, 318, 56}));
    EXPECT_EQ(count_set(300, 40, 499, 40), 200);
}

TEST_F(WinLookTest, ContentClearFillAndClip) {
    Window* w = open_blank("C", BODY, WIN_VSCROLL | WIN_HSCROLL);
    ASSERT_NE(w, nullptr);
    // Content (L, T, R - 17, B - 17) = (100, 60, 283, 163).
    gfx_fill_box_abs(101, 61, 282, 162, 1, 0);
    win_clear_content(w);
    EXPECT_TRUE(framed_empty({100, 60, 283, 163}));
    win_fill_content(w, 1);
    EXPECT_EQ(count_set(101, 61, 282, 162), 182 * 102);
    EXPECT_EQ(count_set(100, 60, 283, 60) + count_set(100, 163, 283, 163), 0);  // frame in colour 0
    EXPECT_EQ(getcolor(), gfx_colour);
    win_content_clip(w);
    EXPECT_TRUE(same_rect(gfx_clip, {102, 62, 282, 162})) << rect_text(gfx_clip);
    EXPECT_EQ(gfx_origin_x, 102);
    EXPECT_EQ(gfx_origin_y, 62);
    // Without bars the content reaches R - 1 and B - 1.
    Window* plain = open_blank("P", BODY, 0);
    ASSERT_NE(plain, nullptr);
    gfx_fill_box_abs(101, 61, 298, 178, 1, 0);
    win_clear_content(plain);
    EXPECT_TRUE(framed_empty({100, 60, 299, 179}));
    win_content_clip(plain);
    EXPECT_TRUE(same_rect(gfx_clip, {102, 62, 298, 178})) << rect_text(gfx_clip);
}

TEST_F(WinLookTest, ClearExposedClearsOnlyTheUncoveredPart) {
    Window* w = open_blank("E", BODY, 0);
    ASSERT_NE(w, nullptr);
    struct Case {
        Rect exposed;
        bool framed_content;  // else only the shared part is cleared
    } cases[] = {
        {{0, 0, 0, 0}, true},
        {{400, 60, 500, 100}, true},  // does not meet the window
        {{250, 100, 400, 150}, false},
    };
    for (const Case& c : cases) {
        gfx_fill_box_abs(100, 40, 300, 180, 1, 0);
        win_exposed = c.exposed;
        win_clear_exposed(w);
        if (c.framed_content) {
            EXPECT_TRUE(framed_empty({100, 60, 299, 179})) << rect_text(c.exposed);
            EXPECT_EQ(count_set(100, 40, 300, 59), 201 * 20);
        } else {
            // (L + 1, T - 20, R - 2, B - 2) with the exposed area: (250, 100, 298, 150).
            EXPECT_EQ(count_set(250, 100, 298, 150), 0);
            EXPECT_EQ(count_set(100, 40, 300, 180), 201 * 141 - 49 * 51);
        }
        win_exposed_clip();
        if (!c.framed_content) {
            EXPECT_TRUE(same_rect(gfx_clip, c.exposed));
        }
    }
    win_exposed = {0, 0, 0, 0};
}

}  // namespace
}  // namespace somarik::wintest
