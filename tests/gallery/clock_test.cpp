// The gallery's clock window: a timer draws the time again every second
// while the window runs, and the script's waits move that time on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/gallery/gallery_run.h"
#include "tests/support/system_test.h"

namespace somarik::gallerytest {
namespace {

// From the controls window: " Controls " > " Clock window " (its third entry).
const std::string OPEN_CLOCK = "key Esc\nkey Right\nkey Right\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n";
constexpr int TIME_X = 420 + 2 + 56;  // the clock's text area, then the time's place in it
constexpr int TIME_Y = 60 + 2 + 12;

std::string shown_time() { return testing::region_art(TIME_X, TIME_Y, TIME_X + 8 * 8 - 1, TIME_Y + 15); }

std::string clock_text(uint32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The second the clock shows, looked for from the headless clock's start
// (09:00:00) on; -1 when it shows none of them.
int shown_second() {
    const std::string shown = shown_time();
    for (uint32_t s = 9 * 3600; s < 9 * 3600 + 60; ++s)
        if (shown == testing::font_text_art(clock_text(s))) return static_cast<int>(s);
    return -1;
}

TEST(GalleryClock, TheTimeMovesOnOnceASecondWhileTheWindowRuns) {
    GalleryRun still = run_gallery(OPEN_CLOCK);
    const int opened = shown_second();
    ASSERT_GE(opened, 0) << "the time of day when the window opened";
    EXPECT_LE(static_cast<uint32_t>(opened), still.machine->time_of_day().seconds);

    // The window opens at the same moment in every run; two ticks in 2.5 s.
    GalleryRun later = run_gallery(OPEN_CLOCK + "wait 2500\n");
    EXPECT_EQ(shown_second(), opened + 2);
}

}  // namespace
}  // namespace somarik::gallerytest
