// Where the screen goes in the window (integer scale, tall pixels, letterbox)
// and the way back from window coordinates to screen pixels.
#include <gtest/gtest.h>

#include <vector>

#include <somarik/host/sdl/sdl_layout.h>

namespace somarik::host {
namespace {

TEST(SdlLayoutTest, TheScreenGetsTheLargestIntegerScaleCentred) {
    struct Case {
        int dw, dh, sw, sh;
        ScreenBox box;
    } cases[] = {
        {640, 400, 640, 200, {0, 0, 640, 400}},  // 200 rows: pixels twice as tall
        {1280, 800, 640, 200, {0, 0, 1280, 800}},
        {1280, 800, 640, 400, {0, 0, 1280, 800}},  // 400 rows: square pixels, same window
        {1000, 900, 640, 200, {180, 250, 640, 400}},  // bars on all sides
        {2000, 800, 640, 200, {360, 0, 1280, 800}},  // wide window: bars left and right
        {1279, 1600, 640, 200, {319, 600, 640, 400}},  // one pixel short of scale 2
        {5200, 3300, 640, 200, {40, 50, 5120, 3200}},  // scale 8
        {320, 400, 640, 200, {0, 100, 320, 200}},  // too small for scale 1: fitted, same shape
        {640, 100, 640, 200, {240, 0, 160, 100}},
    };
    for (const Case& c : cases) {
        ScreenBox b = fit_screen(c.dw, c.dh, c.sw, c.sh);
        EXPECT_EQ(b.x, c.box.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.y, c.box.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.w, c.box.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.h, c.box.h) << c.dw << "x" << c.dh;
    }
}

TEST(SdlLayoutTest, WindowPointsMapBackToScreenPixels) {
    struct Case {
        View view;
        int wx, wy;
        int sx, sy;
        bool inside;
    } cases[] = {
        // Scale 1: a screen pixel is 1 wide, 2 tall.
        {make_view(640, 400, 640, 400, 640, 200), 0, 0, 0, 0, true},
        {make_view(640, 400, 640, 400, 640, 200), 639, 399, 639, 199, true},
        {make_view(640, 400, 640, 400, 640, 200), 17, 35, 17, 17, true},
        // Scale 3: 3 wide, 6 tall.
        {make_view(1920, 1200, 1920, 1200, 640, 200), 5, 11, 1, 1, true},
        {make_view(1920, 1200, 1920, 1200, 640, 200), 6, 12, 2, 2, true},
        // The 400-row screen has square pixels.
        {make_view(640, 400, 640, 400, 640, 400), 17, 35, 17, 35, true},
        // Letterbox: bars at 180 left and 250 top; points on them clamp to the edge.
        {make_view(1000, 900, 1000, 900, 640, 200), 180, 250, 0, 0, true},
        {make_view(1000, 900, 1000, 900, 640, 200), 179, 249, 0, 0, false},
        {make_view(1000, 900, 1000, 900, 640, 200), 819, 649, 639, 199, true},
        {make_view(1000, 900, 1000, 900, 640, 200), 820, 650, 639, 199, false},
        {make_view(1000, 900, 1000, 900, 640, 200), 999, 300, 639, 25, false},
        {make_view(1000, 900, 1000, 900, 640, 200), -40, 300, 0, 25, false},
        // A 200% display: the window has half as many units as real pixels.
        {make_view(640, 400, 1280, 800, 640, 200), 320, 200, 320, 100, true},
        {make_view(640, 400, 1280, 800, 640, 200), 639, 399, 639, 199, true},
        {make_view(640, 400, 1280, 800, 640, 200), 1, 1, 1, 0, true},
        // 200% with a letterbox in real pixels.
        {make_view(500, 450, 1000, 900, 640, 200), 90, 125, 0, 0, true},
        {make_view(500, 450, 1000, 900, 640, 200), 250, 225, 320, 100, true},
    };
    for (const Case& c : cases) {
        ScreenPoint p = window_to_screen(c.view, c.wx, c.wy);
        EXPECT_EQ(p.x, c.sx) << "(" << c.wx << ", " << c.wy << ") in " << c.view.window_w << "x" << c.view.window_h;
        EXPECT_EQ(p.y, c.sy) << "(" << c.wx << ", " << c.wy << ") in " << c.view.window_w << "x" << c.view.window_h;
        EXPECT_EQ(p.inside, c.inside) << "(" << c.wx << ", " << c.wy << ")";
    }
}

TEST(SdlLayoutTest, EveryWindowPixelOfAScreenPixelMapsBackToIt) {
    View v = make_view(2000, 1300, 2000, 1300, 640, 200);  // scale 3, letterboxed: box (40, 50, 1920, 1200)
    ASSERT_EQ(v.box.x, 40);
    for (int sy : {0, 1, 99, 199})
        for (int sx : {0, 1, 320, 639})
            for (int dy = 0; dy < 6; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    ScreenPoint p = window_to_screen(v, v.box.x + sx * 3 + dx, v.box.y + sy * 6 + dy);
                    ASSERT_EQ(p.x, sx);
                    ASSERT_EQ(p.y, sy);
                    ASSERT_TRUE(p.inside);
                }
}

TEST(SdlLayoutTest, ScreenRectanglesMapToTheWindowsUnits) {
    struct Case {
        View view;
        int x, y, w, h;  // screen pixels
        WindowRect expected;
    } cases[] = {
        {make_view(640, 400, 640, 400, 640, 200), 100, 50, 16, 16, {100, 100, 16, 32}},  // scale 1, tall pixels
        {make_view(1920, 1200, 1920, 1200, 640, 200), 8, 10, 8, 16, {24, 60, 24, 96}},  // scale 3
        {make_view(2000, 1300, 2000, 1300, 640, 200), 0, 0, 8, 16, {40, 50, 24, 96}},  // letterboxed
        {make_view(640, 400, 1280, 800, 640, 200), 100, 50, 16, 16, {100, 100, 16, 32}},  // a 200% display
        {make_view(640, 400, 640, 400, 640, 400), 100, 50, 16, 16, {100, 50, 16, 16}},  // square pixels
    };
    for (const Case& c : cases) {
        WindowRect r = screen_to_window(c.view, c.x, c.y, c.w, c.h);
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}),
                  (std::vector<int>{c.expected.x, c.expected.y, c.expected.w, c.expected.h}))
            << "(" << c.x << ", " << c.y << ") in " << c.view.window_w << "x" << c.view.window_h;
        // The rectangle's corner maps back to the pixel it came from.
        ScreenPoint back = window_to_screen(c.view, r.x, r.y);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
    }
}

TEST(SdlLayoutTest, TheDefaultScaleFitsTheDisplay) {
    EXPECT_EQ(default_scale(1920, 1050, 640, 200), 2);  // 1280x800
    EXPECT_EQ(default_scale(3840, 2100, 640, 200), 4);  // a 200% display in real pixels: same size
    EXPECT_EQ(default_scale(1366, 740, 640, 200), 1);
    EXPECT_EQ(default_scale(800, 600, 640, 200), 1);  // never below 1
    EXPECT_EQ(default_scale(100000, 100000, 640, 200), 8);  // never above 8
    PixelSize s = window_pixels(3, 640, 200);
    EXPECT_EQ(s.w, 1920);
    EXPECT_EQ(s.h, 1200);
}

}  // namespace
}  // namespace somarik::host
