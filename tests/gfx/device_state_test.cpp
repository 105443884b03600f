// The device's life: drivers, modes, settings, palette and the frame as hosts see it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "tests/gfx/device_art.h"

#include <somarik/reset_parts_internal.h>

namespace somarik {
namespace {

using device_test::art_is;
using device_test::count_set;
using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::px;

// Checks the state the device keeps between calls: whether it is in graphics mode, which drivers
// are registered, the drawing settings, the palette, the last error and the generation counter.
// All calls act on one shared device, so the plain TEST cases and the table-driven starts begin
// with gfx_device_reset_state and register drivers themselves, while the TEST_F cases get a
// started 640x200 CGA device from the fixture. Settings are changed by the set calls and read back
// by the get calls. What was drawn is read from the frame in absolute coordinates, although
// drawing calls take coordinates relative to the viewport.
TEST(DevicePowerOn, TextModeWithABlank640x200Frame) {
    gfx_device_reset_state();
    FrameView f = device_frame();
    EXPECT_FALSE(f.graphics);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 200);
    EXPECT_EQ(f.stride, 80);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 199);
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
    // Output before initgraph does not reach the frame.
    bar(0, 0, 100, 100);
    line(0, 0, 100, 100);
    putpixel(5, 5, 1);
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
}

TEST(DeviceDrivers, RegisterAcceptsOnlyDriverImages) {
    gfx_device_reset_state();
    EXPECT_EQ(registerbgidriver(&CGA_driver), CGA);
    EXPECT_EQ(registerbgidriver(&ATT_driver), ATT400);
    // Each bad image carries one deviation: this one keeps the driver number CGA and ends its
    // magic in '2', the next has '1' there but the driver number 3. A refusal therefore points to
    // one check.
    const DriverImage bad_magic = {{'B', 'G', 'D', '2'}, CGA};
    const DriverImage bad_driver = {{'B', 'G', 'D', '1'}, 3};
    EXPECT_EQ(registerbgidriver(&bad_magic), grInvalidDriver);
    EXPECT_EQ(registerbgidriver(&bad_driver), grInvalidDriver);
    EXPECT_EQ(registerbgidriver(nullptr), grInvalidDriver);
}

TEST(DeviceDrivers, AnImageThatIsNoDriverRegistersNothing) {
    gfx_device_reset_state();
    const DriverImage bad_magic = {{'X', 'G', 'D', '1'}, CGA};
    registerbgidriver(&bad_magic);
    int16_t driver = CGA, mode = CGAHI;
    initgraph(&driver, &mode, "");
    // initgraph reports failure by overwriting the caller's driver variable. The code is the same
    // one that a known driver gets when it was never registered, so the refused image left no
    // trace.
    EXPECT_EQ(driver, grFileNotFound);
    EXPECT_FALSE(device_frame().graphics);
}

// One start attempt: what is registered, what initgraph is given and what it must leave behind.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct StartCase {
    const char* name;
    bool cga, att;  // registered
    int16_t driver, mode;
    int16_t result_driver;  // *driver afterwards
    int16_t result_mode;  // *mode afterwards
    int16_t width, height;  // 0 when the start fails
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// On failure *driver becomes the error code and *mode keeps the value passed in. A known driver
// that is not registered gives grFileNotFound, while number 3 gives grInvalidDriver even with both
// registered. DETECT prefers CGA when both are there and, on success, replaces the mode 0 it was
// given with the chosen driver's own.
const StartCase START_CASES[] = {
    {"cga", true, false, CGA, CGAHI, CGA, CGAHI, 640, 200},
    {"att", false, true, ATT400, ATT400HI, ATT400, ATT400HI, 640, 400},
    {"cga_not_registered", false, true, CGA, CGAHI, grFileNotFound, CGAHI, 0, 0},
    {"att_not_registered", true, false, ATT400, ATT400HI, grFileNotFound, ATT400HI, 0, 0},
    {"nothing_registered", false, false, CGA, CGAHI, grFileNotFound, CGAHI, 0, 0},
    {"cga_colour_mode", true, false, CGA, 0, grInvalidMode, 0, 0, 0},
    {"att_with_cga_mode", false, true, ATT400, CGAHI, grInvalidMode, CGAHI, 0, 0},
    {"unknown_driver", true, true, 3, 1, grInvalidDriver, 1, 0, 0},
    {"detect_takes_cga", true, true, DETECT, 0, CGA, CGAHI, 640, 200},
    {"detect_takes_att", false, true, DETECT, 0, ATT400, ATT400HI, 640, 400},
    {"detect_without_drivers", false, false, DETECT, 0, grNotDetected, 0, 0, 0},
};

class DeviceStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(DeviceStart, InitgraphSucceedsOnlyForARegisteredDriverAndMode) {
    const StartCase& c = GetParam();
    gfx_device_reset_state();
    if (c.cga) registerbgidriver(&CGA_driver);
    if (c.att) registerbgidriver(&ATT_driver);
    int16_t driver = c.driver, mode = c.mode;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, c.result_driver);
    EXPECT_EQ(mode, c.result_mode);
    // The width doubles as the success flag, so a failing row needs 0 there.
    const bool ok = c.width != 0;
    EXPECT_EQ(graphresult(), ok ? grOk : c.result_driver);
    EXPECT_EQ(graphresult(), grOk);  // read once, then back to grOk
    FrameView f = device_frame();
    EXPECT_EQ(f.graphics, ok);
    if (ok) {
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(getmaxx(), c.width - 1);
        EXPECT_EQ(getmaxy(), c.height - 1);
    } else {
        EXPECT_EQ(getmaxy(), 199);  // still the text-mode frame
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceStart, ::testing::ValuesIn(START_CASES),
                         [](const ::testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

// No reset comes before the second initgraph, so it relies on the CGA driver that the fixture
// registered.
TEST_F(DeviceTest, InitgraphClearsTheFrameAndRestoresEveryDefault) {
    // Change everything, then start again.
    bar(0, 0, 639, 199);
    setviewport(10, 10, 50, 50, 0);
    setcolor(0);
    setlinestyle(DASHED_LINE, 0, THICK_WIDTH);
    setwritemode(XOR_PUT);
    const uint8_t pattern[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    setfillpattern(pattern, 0);
    setpalette(0, 1);
    setaspectratio(5000, 10000);
    int16_t driver = CGA, mode = CGAHI;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(driver, CGA);

    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
    ViewportSettings v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 199);
    EXPECT_EQ(v.clip, 1);
    EXPECT_EQ(getcolor(), 1);
    LineSettings l;
    getlinesettings(&l);
    EXPECT_EQ(l.style, SOLID_LINE);
    EXPECT_EQ(l.pattern, 0xFFFF);
    EXPECT_EQ(l.thickness, NORM_WIDTH);
    EXPECT_EQ(getwritemode(), COPY_PUT);
    FillSettings fill;
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, SOLID_FILL);
    EXPECT_EQ(fill.colour, 1);
    EXPECT_EQ(getpalette(0), 0);
    EXPECT_EQ(getpalette(1), 1);
    // Aspect back to 1:1: a circle of radius 5 is 11 pixels tall.
    arc(100, 100, 0, 360, 5);
    // The circle spans rows 100 - 5 = 95 to 100 + 5 = 105 in its centre column. The empty rows 90
    // to 94 rule out a taller shape left over from another aspect ratio.
    EXPECT_EQ(px(100, 95), 1);
    EXPECT_EQ(px(100, 105), 1);
    EXPECT_EQ(count_set(100, 90, 100, 94), 0);
}

TEST_F(DeviceTest, ClosegraphLeavesTextModeButKeepsTheLastScreen) {
    // A dotted fill leaves both set and clear pixels, so the solid bar drawn after closegraph
    // would show if it reached the frame.
    setfillstyle(CLOSE_DOT_FILL, 1);
    bar(0, 0, 639, 199);
    line(0, 100, 639, 100);
    const std::vector<uint8_t> before = frame_copy();
    closegraph();
    EXPECT_FALSE(device_frame().graphics);
    EXPECT_EQ(frame_copy(), before);
    // Output in text mode is ignored; reading still answers from the frame.
    const uint32_t generation = device_frame().generation;
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 639, 199);
    line(0, 1, 639, 1);
    rectangle(5, 5, 50, 50);
    putpixel(1, 1, 1);
    arc(50, 50, 0, 360, 10);
    // A 1 x 1 image: width - 1 and height - 1 as two-byte values, low byte first, then one row
    // byte whose top bit is the leftmost pixel.
    const uint8_t image[5] = {0, 0, 0, 0, 0x80};
    putimage(1, 1, image, COPY_PUT);
    EXPECT_EQ(frame_copy(), before);
    EXPECT_EQ(device_frame().generation, generation);
    EXPECT_EQ(getpixel(0, 100), 1);
    closegraph();  // a second close changes nothing
    EXPECT_EQ(device_frame().generation, generation);
}

TEST_F(DeviceTest, GenerationGrowsWithEveryChangeOfTheScreen) {
    // The zero header makes this a 1 x 1 image for putimage. The buffer is also the target of
    // getimage below, which needs 4 header bytes plus 8 rows of 1 byte, 12 of the 16.
    uint8_t image[16] = {0, 0, 0, 0, 0xFF};
    // The order matters: output in text mode does not raise the generation, so closegraph has to
    // follow the drawing calls, and initgraph comes last to return to graphics mode.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"line", [] { line(0, 0, 10, 10); }},
        {"rectangle", [] { rectangle(0, 0, 10, 10); }},
        {"bar", [] { bar(0, 0, 10, 10); }},
        {"arc", [] { arc(20, 20, 0, 90, 5); }},
        {"putpixel", [] { putpixel(3, 3, 1); }},
        {"putimage", [&] { putimage(30, 30, image, XOR_PUT); }},
        {"setpalette", [] { setpalette(0, 1); }},
        {"closegraph", [] { closegraph(); }},
        {"initgraph", [] {
             int16_t d = CGA, m = CGAHI;
             initgraph(&d, &m, "");
         }},
    };
    for (const auto& [name, change] : changes) {
        const uint32_t before = device_frame().generation;
        change();
        EXPECT_GT(device_frame().generation, before) << name;
    }
    // Reading the screen is no change.
    const uint32_t before = device_frame().generation;
    getpixel(1, 1);
    getimage(0, 0, 7, 7, image);
    imagesize(0, 0, 7, 7);
    device_frame();
    EXPECT_EQ(device_frame().generation, before);
}

TEST_F(DeviceTest, GenerationCountsCallsNotPixels) {
    const uint32_t before = device_frame().generation;
    // This fills 640 * 200 = 128000 pixels and still counts as one change.
    bar(0, 0, 639, 199);
    EXPECT_EQ(device_frame().generation, before + 1);
}

TEST_F(DeviceTest, PaletteMapsPixelValuesToPhysicalColours) {
    setpalette(0, 1);
    setpalette(1, 0);
    EXPECT_EQ(getpalette(0), 1);
    EXPECT_EQ(getpalette(1), 0);
    FrameView f = device_frame();
    EXPECT_EQ(f.palette[0], 1);
    EXPECT_EQ(f.palette[1], 0);
    // Entries or colours other than 0 and 1 are refused.
    setpalette(2, 0);
    setpalette(0, 2);
    setpalette(-1, 1);
    EXPECT_EQ(graphresult(), grError);
    EXPECT_EQ(getpalette(0), 1);
    EXPECT_EQ(getpalette(1), 0);
    EXPECT_EQ(getpalette(2), -1);
    // The palette does not change the stored pixel values.
    putpixel(0, 0, 1);
    // Value 1 now maps to physical colour 0, yet the frame holds 1. Whoever shows the frame has to
    // apply its palette.
    EXPECT_EQ(px(0, 0), 1);
}

TEST_F(DeviceTest, RefusedSettingsChangeNothing) {
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    // The style here is valid and differs from the one in force, so a call that stored the style
    // before refusing the thickness would be caught.
    setlinestyle(SOLID_LINE, 0, 2);  // thickness neither 1 nor 3
    setlinestyle(7, 0, NORM_WIDTH);  // no such style
    LineSettings l;
    getlinesettings(&l);
    EXPECT_EQ(l.style, DOTTED_LINE);
    EXPECT_EQ(l.thickness, NORM_WIDTH);
    EXPECT_EQ(graphresult(), grError);

    setwritemode(XOR_PUT);
    // OR_PUT is an operation for putimage but is not accepted as a write mode for lines.
    setwritemode(OR_PUT);
    setwritemode(-1);
    EXPECT_EQ(getwritemode(), XOR_PUT);

    setfillstyle(HATCH_FILL, 1);
    // The refused calls pass colour 0 while colour 1 is in force, so the colour check below also
    // catches a half-applied call.
    setfillstyle(13, 0);
    setfillstyle(-1, 0);
    setfillpattern(nullptr, 0);
    FillSettings f;
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, HATCH_FILL);
    EXPECT_EQ(f.colour, 1);
}

TEST_F(DeviceTest, ColoursAreOneBit) {
    setcolor(0);
    EXPECT_EQ(getcolor(), 0);
    setcolor(7);  // any non-zero colour is colour 1
    EXPECT_EQ(getcolor(), 1);
    setfillstyle(SOLID_FILL, 15);
    FillSettings f;
    getfillsettings(&f);
    EXPECT_EQ(f.colour, 1);
    putpixel(4, 4, 3);
    EXPECT_EQ(px(4, 4), 1);
}

TEST_F(DeviceTest, LineSettingsReportThePatternInUse) {
    struct Case {
        int16_t style;
        uint16_t given, reported;
    };
    // Only USERBIT_LINE takes the given pattern; SOLID_LINE ignores 0x1234 and reports 0xFFFF.
    // Patterns are read from the top bit: 0xCCCC is two pixels on, two off, and 0xF8F8 is five on,
    // three off.
    const Case cases[] = {{SOLID_LINE, 0x1234, 0xFFFF},
                          {DOTTED_LINE, 0, 0xCCCC},
                          {CENTER_LINE, 0, 0xFF18},
                          {DASHED_LINE, 0, 0xF8F8},
                          {USERBIT_LINE, 0x1234, 0x1234}};
    for (const Case& c : cases) {
        setlinestyle(c.style, c.given, THICK_WIDTH);
        LineSettings l;
        getlinesettings(&l);
        EXPECT_EQ(l.style, c.style);
        EXPECT_EQ(l.pattern, c.reported) << c.style;
        EXPECT_EQ(l.thickness, THICK_WIDTH);
    }
}

TEST_F(DeviceTest, TurnedViewportsAreRefused) {
    setviewport(10, 20, 100, 80, 1);
    setviewport(50, 20, 40, 80, 1);  // left > right
    setviewport(10, 90, 100, 80, 1);  // top > bottom
    EXPECT_EQ(graphresult(), grError);
    ViewportSettings v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 10);
    EXPECT_EQ(v.top, 20);
    EXPECT_EQ(v.right, 100);
    EXPECT_EQ(v.bottom, 80);
    // The bar reaches far past the viewport, so the count gives the clip area itself. Both edges
    // belong to it: 100 - 10 + 1 = 91 columns and 80 - 20 + 1 = 61 rows.
    bar(0, 0, 1000, 1000);
    EXPECT_EQ(count_set(0, 0, 639, 199), 91 * 61);
}

TEST_F(DeviceTest, AViewportPastTheScreenIsCutToTheScreen) {
    // The cut limits what is drawn but does not move the origin: relative (5, 3) is still the
    // screen's pixel (0, 0).
    setviewport(-5, -3, 700, 300, 1);
    bar(0, 0, 2, 2);  // absolute (-5..-3, -3..-1): off the screen
    EXPECT_EQ(count_set(0, 0, 639, 199), 0);
    bar(4, 2, 6, 4);  // absolute (-1..1, -1..1)
    EXPECT_TRUE(art_is(0, 0, R"(
        ##.
        ##.
        ...)"));
    bar(0, 0, 10000, 10000);
    EXPECT_EQ(count_set(0, 0, 639, 199), 640 * 200);
}

TEST_F(DeviceTest, ClipOffDrawsOutsideTheViewportButNotOffTheScreen) {
    setviewport(100, 50, 110, 60, 0);
    line(-5, 0, 20, 0);  // absolute 95..120 on row 50
    EXPECT_EQ(count_set(0, 50, 639, 50), 26);
    EXPECT_EQ(px(95, 50), 1);
    EXPECT_EQ(px(120, 50), 1);
    // Absolute -100 to 800 on row 55, which the screen cuts to its 640 columns.
    line(-200, 5, 700, 5);
    EXPECT_EQ(count_set(0, 55, 639, 55), 640);
}

TEST(DeviceAtt, The640x400ScreenUsesAllItsRows) {
    gfx_device_reset_state();
    registerbgidriver(&ATT_driver);
    int16_t d = ATT400, m = ATT400HI;
    initgraph(&d, &m, "");
    ASSERT_EQ(d, ATT400);
    bar(0, 0, 639, 399);
    EXPECT_EQ(count_set(0, 0, 639, 399), 640 * 400);
    // The drawing colour is separate from the fill colour, so the bar above was painted with 1 and
    // this line erases the last row, 399.
    setcolor(0);
    line(0, 399, 639, 399);
    EXPECT_EQ(count_set(0, 399, 639, 399), 0);
}

}  // namespace
}  // namespace somarik
