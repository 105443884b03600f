/*
 * Gives each menu test a freshly filled three-menu bar and an emptied shared log, which the menu
 * commands append to as they run.
 */
#include "tests/menu/menu_fixture.h"

#include <cstring>

#include <somarik/gfx/pointer.h>
#include <somarik/text/style.h>

namespace somarik::testing {

CommandLog command_log;

namespace {

// The index is a template argument because a command receives only the event; N must stay within
// the seven names.
template <int N>
int16_t record(Event e) {
    static const char* names[] = {"about", "memory", "inverse", "message1", "message2", "message3", "quit"};
    command_log.ran.push_back(names[N]);
    command_log.events.push_back(e);
    // Copied while the command runs, so a test can tell whether the menu's area was already
    // restored.
    command_log.screen_when_run = frame_copy();
    return 0;
}

}  // namespace

void MenuTest::SetUp() {
    SystemTest::SetUp();
    command_log = {};
    icon_items[0] = {" About   ", record<0>};
    icon_items[1] = {" Memory  ", record<1>};
    icon_items[2] = {" Inverse ", record<2>};
    icon_items[3] = {nullptr, nullptr};
    what_items[0] = {" Message - 1 ", record<3>};
    what_items[1] = {" Message - 2 ", record<4>};
    what_items[2] = {" Message - 3 ", record<5>};
    what_items[3] = {"-------------", nullptr};
    what_items[4] = {" Quit        ", record<6>};
    what_items[5] = {nullptr, nullptr};
    empty_items[0] = {nullptr, nullptr};
    icon = {" \xF8\xF9 ", icon_items, 0, 0, 0};
    what = {" What? ", what_items, 0, 0, 0};
    empty = {" Window ", empty_items, 0, 0, 0};
    bar[0] = &icon;
    bar[1] = &what;
    bar[2] = &empty;
    bar[3] = nullptr;
    open_screen();
    txt_set_style(0);
    ptr_init();
}

void MenuTest::place_bar() {
    int16_t x = 16;
    for (Menu** m = bar; *m != nullptr; ++m) {
        menu_place(x, 0, *m);
        // Eight pixels per title byte: the four-byte icon title moves x from 16 to 48, the
        // seven-byte What title to 104.
        x = static_cast<int16_t>(x + std::strlen((*m)->title) * 8);
    }
    menu_bar = bar;
}

}  // namespace somarik::testing
