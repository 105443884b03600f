// One of each control on one screen: each keeps to its own area, and the
// screen is written as ctl_controls.png next to the build for people to look
// at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <somarik/ctl/list.h>
#include <somarik/ctl/slider.h>
#include <somarik/ctl/textfield.h>
#include <somarik/ctl/value.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/picture/screenshot.h>

#include "tests/ctl/ctl_fixture.h"

namespace somarik {
namespace {

using ctltest::CtlTest;

// Each text is padded to six characters, so every choice covers the same cells.
const char* const WAVES[] = {" Saw  ", " Tri  ", " Rect "};
// Nine names and a closing null, which is what ends the list since no count is set. With eight
// rows the last name stays out of view, and one name is wider than the 16 characters a row holds.
const char* const FILES[] = {"AUTOEXEC.BAT", "COMMAND.COM", "CONFIG.SYS", "README.TXT", "SOMARIK.EXE",
                             "A file name that is much too long", "NOTES.TXT", "DATA", "LAST.DOC", nullptr};

class GalleryTest : public CtlTest {
protected:
    // The full port has to come after the base set-up. The areas below are compared with screen
    // pixels without any conversion, so control coordinates must equal screen coordinates.
    void SetUp() override {
        CtlTest::SetUp();
        gfx_full_port();
    }
};

// Both edges belong to a rectangle: a pixel at x == right or y == bottom is still inside.
bool inside_any(const std::vector<Rect>& areas, int x, int y) {
    for (const Rect& r : areas)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return true;
    return false;
}

TEST_F(GalleryTest, EachControlKeepsToItsAreaOnOneScreen) {
    std::vector<Rect> areas;
    // The right edge comes from up_rect, which is zero in the hand-filled fields until they are
    // shown, so this may run only after ctl_value_show.
    auto value_area = [&](const ValueField* f) {
        areas.push_back({f->x, f->y, f->up_rect.right, static_cast<int16_t>(f->y + 16)});
    };

    ValueField* count = ctl_int_new("Count: ", 16, 24, 4, 0, 999, 42, 1);
    ValueField* addr = ctl_hex_new("Addr:  ", 16, 44, 4, 0, 0xFFFF, 0x1F80, 1);
    ValueField* gain = ctl_real_new("Gain:  ", 16, 64, 4, 0.0, 10.0, 2.5, 1, "%.2f dB");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(addr, nullptr);
    ASSERT_NE(gain, nullptr);
    ValueField wave{};
    wave.kind = VF_CHOICE;
    wave.label = "Wave:  ";
    wave.x = 16;
    wave.y = 84;
    wave.min.choices = WAVES;
    // This is the last index of WAVES, not the number of texts.
    wave.max.i = 2;
    wave.value.i = 1;
    wave.arrows = 1;
    ValueField loop{};
    loop.kind = VF_SWITCH;
    loop.label = "Loop:  ";
    loop.x = 16;
    loop.y = 104;
    loop.width = 3;
    loop.value.i = 1;
    loop.arrows = 1;
    for (ValueField* f : {count, addr, gain, &wave, &loop}) {
        ctl_value_show(f);
        value_area(f);
    }
    ctl_value_up(addr);  // one of them highlighted, as while its arrows are held

    Slider* level = ctl_slider_new("Level", 260, 40, 100, 0, 100, 70);
    ASSERT_NE(level, nullptr);
    ctl_slider_draw(level);
    // The area reaches 40 pixels to either side of the track at x 260, and from above the value
    // down past the label.
    areas.push_back({220, 18, 300, 40 + 100 + 32});

    ListBox files{};
    files.x = 330;
    files.y = 24;
    files.title = "Files";
    files.items = FILES;
    files.rows = 8;
    files.width = 16;
    files.selected = 2;
    ctl_list_draw(&files);
    // One character more than the width, less 4 pixels, and one row more than the rows, plus 8:
    // here the box ends at x 462 and y 176.
    areas.push_back({files.x, files.y, static_cast<int16_t>(files.x + 17 * 8 - 4),
                     static_cast<int16_t>(files.y + 9 * 16 + 8)});

    char name[] = "SOMARIK.TXT         ";
    TextField text{};
    text.text = name;
    text.x = 16;
    text.y = 140;
    text.max_len = 20;
    ctl_text_draw(&text);
    // Drawing fills frame_rect, so it is read only afterwards.
    areas.push_back(text.frame_rect);

    int stray = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            if (testing::pixel(x, y) != 0 && !inside_any(areas, x, y)) ++stray;
    EXPECT_EQ(stray, 0) << "pixels drawn outside every control's area";
    // Without this a control that draws nothing would pass the stray check. The index follows the
    // order of the pushes: 0 to 4 the value fields, 5 the slider, 6 the list, 7 the text field.
    for (size_t i = 0; i < areas.size(); ++i)
        EXPECT_GT(testing::count_set(areas[i]), 0) << "control " << i << " drew nothing";

    std::string error;
    const std::string path = std::string(SOMARIK_BINARY_DIR) + "/ctl_controls.png";
    EXPECT_TRUE(host::write_screenshot(path, &error)) << error;

    ctl_slider_free(level);
    // Only the three fields from the constructors are on the heap; wave and loop are locals and
    // must not be freed.
    for (ValueField* f : {count, addr, gain}) host::heap_free(f);
}

}  // namespace
}  // namespace somarik
