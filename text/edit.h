// The line editor: edits a fixed-length text in place on one line of the
// screen until Enter, Up, Down, Tab (returned) or Escape (0).
#pragma once

#include <cstdint>

namespace somarik {

constexpr int16_t TXT_EDIT_MAX = 82;  // longest text the editor takes

int16_t txt_edit_at(int16_t x, int16_t y, char* buffer, int16_t len);
int16_t txt_edit(char* buffer, int16_t len);

}  // namespace somarik
