#include "tests/support/message_box.h"

#include <somarik/gfx/device.h>
#include <somarik/gfx/prims.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "tests/support/system_test.h"

namespace somarik::testing {

namespace {

// The message boxes of the dialog layer: (180, 40) to (434, 148), the text
// 24 pixels below the top, centred by its byte count.
constexpr int BOX_LEFT = 180;
constexpr int BOX_TOP = 40;
constexpr int BOX_W = 254;
constexpr int BOX_BOTTOM = 148;
constexpr int TEXT_Y = BOX_TOP + 24;
constexpr int CELL_H = 16;
// Where the reference text is drawn: the last text row of the screen, below
// the box on either screen.
int scratch_y() { return device::getmaxy() + 1 - CELL_H; }

}  // namespace

::testing::AssertionResult message_box_shows(host::Machine* machine, const std::string& text, uint16_t style) {
    if (no_message_box()) return ::testing::AssertionFailure() << "no message box is open";
    const int width = static_cast<int>(text.size()) * txt_char_width(style);
    const int x = BOX_LEFT + (BOX_W - width) / 2;
    host::set_current(machine);
    const int scratch = scratch_y();
    // On a clear row: the bold style leaves the pixels between its glyphs as they were.
    const auto top = static_cast<int16_t>(scratch);
    gfx_clear_box_abs(0, top, static_cast<int16_t>(width + 8), static_cast<int16_t>(scratch + CELL_H - 1), 0);
    txt_set_style(style);
    txt_goto_abs(0, top);
    txt_draw_abs(text.c_str());
    txt_set_style(0);
    host::set_current(nullptr);
    const std::string want = region_art(0, scratch, width - 1, scratch + CELL_H - 1);
    const std::string got = region_art(x, TEXT_Y, x + width - 1, TEXT_Y + CELL_H - 1);
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the message box does not show \"" << text << "\":\n"
                                         << want << "where it shows:\n" << got;
}

// A box's edge: a line all round. (Without memory to save the area under
// it, the box is drawn over the screen as it is.)
bool no_message_box() {
    for (int y = BOX_TOP; y <= BOX_BOTTOM; ++y)
        if (pixel(BOX_LEFT, y) != 1 || pixel(BOX_LEFT + BOX_W, y) != 1) return true;
    for (int x = BOX_LEFT; x <= BOX_LEFT + BOX_W; ++x)
        if (pixel(x, BOX_TOP) != 1 || pixel(x, BOX_BOTTOM) != 1) return true;
    return false;
}

}  // namespace somarik::testing
