// Screen start-up and shut-down on both display paths.
#include <gtest/gtest.h>

#include <cstring>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/host/machine/run_end.h>

#include "tests/support/system_test.h"

namespace somarik {
namespace {

using host::VideoEvent;
using testing::pixel;
using testing::SystemTest;

// Opens the graphics screen on its two display paths and checks what start-up and shut-down leave
// behind. Tests pass 1 to open_screen for 640x200 or 0 for 640x400, then read the gfx_ and dbcs_
// globals, the device settings and the simulated machine's heap and video events. What start-up
// depends on, such as the heap budget or the font driver, has to be set before opening.
class ScreenTest : public SystemTest {};

// Even rows are solid and odd rows have their odd columns set: (0, 0) and (1, 1) are set, (0, 1)
// is clear.
bool desktop_pixel(int x, int y) { return (y % 2 == 0) || (x % 2 == 1); }

TEST_F(ScreenTest, StartUpPaintsTheDesktopWithSwappedPalette) {
    open_screen(1);
    EXPECT_EQ(gfx_max_x, 639);
    EXPECT_EQ(gfx_max_y, 199);
    EXPECT_EQ(gfx_colour, 1);
    // Mismatches over the 128,000 pixels are counted first, so a wrong pattern gives one failure
    // instead of thousands.
    int wrong = 0;
    for (int y = 0; y <= 199; ++y)
        for (int x = 0; x <= 639; ++x) wrong += pixel(x, y) != desktop_pixel(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(getpalette(0), 1);
    EXPECT_EQ(getpalette(1), 0);
    FrameView f = device_frame();
    EXPECT_TRUE(f.graphics);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 200);
}

TEST_F(ScreenTest, StartUpLeavesTheDeviceInAKnownState) {
    open_screen(1);
    FillSettings fill;
    getfillsettings(&fill);
    EXPECT_EQ(fill.pattern, USER_FILL);  // the desktop pattern stays the current fill
    EXPECT_EQ(fill.colour, 1);
    uint8_t pattern[8];
    // USER_FILL says that a custom pattern is current, but not which one, so its eight bytes are
    // compared too.
    getfillpattern(pattern);
    EXPECT_EQ(std::memcmp(pattern, gfx_desktop_pattern, 8), 0);
    LineSettings line;
    getlinesettings(&line);
    EXPECT_EQ(line.style, SOLID_LINE);
    EXPECT_EQ(line.thickness, NORM_WIDTH);
    ViewportSettings v;
    getviewsettings(&v);
    EXPECT_EQ(v.left, 0);
    EXPECT_EQ(v.top, 0);
    EXPECT_EQ(v.right, 639);
    EXPECT_EQ(v.bottom, 199);
    EXPECT_EQ(v.clip, 1);
    EXPECT_EQ(gfx_viewport.right, 639);
    EXPECT_EQ(gfx_viewport.bottom, 199);
    // The rest of the drawing context is untouched: the clip is the pixel (0, 0).
    EXPECT_EQ(gfx_clip.left, 0);
    EXPECT_EQ(gfx_clip.right, 0);
    EXPECT_EQ(gfx_clip.bottom, 0);
    EXPECT_EQ(gfx_origin_x, 0);
}

TEST_F(ScreenTest, BuffersAreTakenInOrder) {
    open_screen(1);
    ASSERT_NE(gfx_glyph_image, nullptr);
    EXPECT_EQ(machine().heap.size_of(gfx_glyph_image), GFX_GLYPH_IMAGE_BYTES);
    EXPECT_EQ(machine().heap.size_of(gfx_glyph_work_a), GFX_GLYPH_WORK_BYTES);
    EXPECT_EQ(machine().heap.size_of(gfx_glyph_work_b), GFX_GLYPH_WORK_BYTES);
    // The total of 5096 bytes shows that start-up holds no block besides these three.
    EXPECT_EQ(machine().heap.used(), 3048u + 1024u + 1024u);
}

TEST_F(ScreenTest, NoMemoryForTheBuffersEndsTheProgramCleanly) {
    // Budgets 0 and 3047 fail the 3048-byte image, 4071 is one byte short for the first work
    // buffer and 5095 one short for the second. The last two therefore also test that blocks
    // already taken are given back.
    for (uint32_t budget : {0u, 3047u, 3048u + 1023u, 5095u}) {
        machine().heap.set_budget(budget);
        gfx_platform = 1;
        try {
            gfx_open();
            ADD_FAILURE() << "gfx_open returned with a budget of " << budget;
        } catch (const host::ProgramAborted& abort) {
            EXPECT_NE(abort.message.find("memory"), std::string::npos) << abort.message;
        }
        // The next budget is worked out for an empty heap, so a block left over here would also
        // upset the following round.
        EXPECT_EQ(machine().heap.used(), 0u) << budget;  // nothing is left allocated
        EXPECT_EQ(gfx_glyph_image, nullptr);
        EXPECT_FALSE(device_frame().graphics) << "graphics mode set without its buffers";
    }
}

TEST_F(ScreenTest, CgaPathMakesNoBiosCallsOfItsOwn) {
    open_screen(1);
    EXPECT_TRUE(machine().video_events.empty());
    gfx_close();
    // The list was empty before the close, so this single event comes from gfx_close. ASSERT
    // guards the index below.
    ASSERT_EQ(machine().video_events.size(), 1u);
    EXPECT_EQ(machine().video_events[0].kind, VideoEvent::TextModeRestored);
    EXPECT_FALSE(device_frame().graphics);
}

TEST_F(ScreenTest, AttPathSwitchesVideoWithInterruptsOff) {
    open_screen(0);
    EXPECT_EQ(gfx_max_x, 639);
    EXPECT_EQ(gfx_max_y, 399);
    EXPECT_EQ(device_frame().height, 400);
    // Row 398 is even and so solid, while row 399 is odd and has its odd columns set.
    EXPECT_EQ(pixel(0, 398), 1);  // the last rows keep the pattern too
    EXPECT_EQ(pixel(1, 399), 1);
    EXPECT_EQ(pixel(0, 399), 0);
    ASSERT_EQ(machine().video_events.size(), 2u);
    EXPECT_EQ(machine().video_events[0].kind, VideoEvent::BiosByte);
    EXPECT_EQ(machine().video_events[0].segment, 0x0040);
    EXPECT_EQ(machine().video_events[0].offset, 0x00D0);
    EXPECT_EQ(machine().video_events[0].value, 0x00);
    EXPECT_EQ(machine().video_events[1].kind, VideoEvent::SetMode);
    EXPECT_EQ(machine().video_events[1].value, 0x02);
    // One disable covers both events, and interrupts must be on again afterwards.
    EXPECT_EQ(machine().interrupt_disables, 1u);
    EXPECT_TRUE(machine().interrupts_enabled);

    gfx_close();
    // Events pile up across open and close, so those of the close start at index 2: text mode
    // first, then the BIOS byte, then the mode.
    ASSERT_EQ(machine().video_events.size(), 5u);
    EXPECT_EQ(machine().video_events[2].kind, VideoEvent::TextModeRestored);
    EXPECT_EQ(machine().video_events[3].kind, VideoEvent::BiosByte);
    EXPECT_EQ(machine().video_events[3].value, 0x41);
    EXPECT_EQ(machine().video_events[4].kind, VideoEvent::SetMode);
    EXPECT_EQ(machine().video_events[4].value, 0x74);
    EXPECT_EQ(machine().interrupt_disables, 2u);
}

TEST_F(ScreenTest, NoFontDriverIsNotAnError) {
    host::DbcsSettings no_device;
    no_device.driver_device = false;
    no_device.report = false;
    // The driver is looked for during start-up, so the device must be switched off before
    // open_screen.
    machine().dbcs.configure(no_device);
    open_screen(1);
    EXPECT_EQ(dbcs_driver_ok, 0);
    EXPECT_EQ(dbcs_read, 0u);
}

TEST_F(ScreenTest, TheFontDriverHandsOverItsReadRoutine) {
    if (!machine().dbcs.has_font()) GTEST_SKIP() << "no double-byte font installed";
    open_screen(1);
    EXPECT_EQ(dbcs_driver_ok, 1);
    EXPECT_EQ(dbcs_entry, host::FONT_DRIVER_ENTRY);
    EXPECT_EQ(dbcs_read, host::FONT_DRIVER_READ);
}

TEST_F(ScreenTest, TheTallScreenDoesNotLookForTheFontDriver) {
    open_screen(0);
    EXPECT_EQ(dbcs_driver_ok, 0);
    EXPECT_EQ(dbcs_entry, 0u);
}

TEST_F(ScreenTest, CloseKeepsTheLastGraphicsScreen) {
    open_screen(1);
    gfx_close();
    // These three pixels tell the desktop pattern from a blank or a solid screen.
    EXPECT_EQ(pixel(0, 0), 1);
    EXPECT_EQ(pixel(1, 1), 1);
    EXPECT_EQ(pixel(0, 1), 0);
}

}  // namespace
}  // namespace somarik
