// The gallery's clock window: a timer draws the time again every second
// while the window runs, and the script's waits move that time on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <somarik/text/font.h>
#include <somarik/text/glyph.h>

#include "tests/gallery/gallery_run.h"
#include "tests/support/system_test.h"

namespace somarik::gallerytest {
namespace {

// From the controls window: " Controls " > " Clock window ".
const std::string OPEN_CLOCK = "key Esc\nkey Right\nkey Right\nkey Down\nkey Down\nkey Down\nkey Enter\n";
constexpr int TIME_X = 420 + 2 + 56;  // the clock's text area, then the time's place in it
constexpr int TIME_Y = 60 + 2 + 12;

// The built-in font's picture of a text in the normal style.
std::string text_art(const std::string& text) {
    std::string out;
    for (int r = 0; r < 16; ++r) {
        for (unsigned char ch : text)
            for (int c = 0; c < 8; ++c)
                out += (txt_font.glyphs[ch][GLYPH_HEADER_BYTES + r] >> (7 - c) & 1) != 0 ? '#' : '.';
        out += '\n';
    }
    return out;
}

std::string shown_time() { return testing::region_art(TIME_X, TIME_Y, TIME_X + 8 * 8 - 1, TIME_Y + 15); }

TEST(GalleryClock, TheTimeMovesOnOnceASecondWhileTheWindowRuns) {
    GalleryRun still = run_gallery(OPEN_CLOCK);
    const host::TimeOfDay start = still.machine->time_of_day();
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", start.seconds / 3600, start.seconds / 60 % 60,
                  start.seconds % 60);
    EXPECT_EQ(shown_time(), text_art(text)) << "at " << text;

    GalleryRun later = run_gallery(OPEN_CLOCK + "wait 2500\n");
    const uint32_t then = start.seconds + 2;  // two ticks in 2.5 s
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", then / 3600, then / 60 % 60, then % 60);
    EXPECT_EQ(shown_time(), text_art(text)) << "at " << text;
}

}  // namespace
}  // namespace somarik::gallerytest
