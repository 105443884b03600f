// What the message box of the dialog layer shows (a notice or an OK/cancel
// question), for tests of the programs that open one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <somarik/host/machine/machine_core.h>

namespace somarik::testing {

// True when the box open on the screen shows exactly text, drawn as the text
// style draws it (0 for a notice, 1, bold, for a question). It draws the text
// on the screen's last text row to compare: call it last. The machine is the
// one that ran the program (the writer hides its pointer while it draws).
::testing::AssertionResult message_box_shows(host::Machine* machine, const std::string& text, uint16_t style);

// True when no message box is open over the screen's middle.
bool no_message_box();

}  // namespace somarik::testing
