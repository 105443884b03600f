// Menus for the menu tests: a bar like the demonstration's, with commands
// that record what ran and what the screen looked like when they ran.
#pragma once

#include <string>
#include <vector>

#include <somarik/menu/menu.h>

#include "tests/support/system_test.h"

namespace somarik::testing {

struct CommandLog {
    std::vector<std::string> ran;
    std::vector<Event> events;
    std::vector<uint8_t> screen_when_run;
};
extern CommandLog command_log;

class MenuTest : public SystemTest {
protected:
    void SetUp() override;
    // Places the titles on the bar from x 16 as the bar set-up does.
    void place_bar();

    MenuItem icon_items[4];
    MenuItem what_items[6];
    MenuItem empty_items[1];
    Menu icon;
    Menu what;
    Menu empty;
    Menu* bar[4];
};

}  // namespace somarik::testing
