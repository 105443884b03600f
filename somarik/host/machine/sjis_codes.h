// Shift-JIS codes as the double-byte font driver takes them: the conversion
// to the JIS row and cell that the text layer gives (txt_sjis_to_jis); the
// driver's look-up table (host/machine/dbcs_sources.cpp) agrees with it.
#pragma once

#include <cstdint>

namespace somarik::host {

// The JIS code (row byte, cell byte) of a Shift-JIS code (lead byte, trail
// byte). Byte arithmetic throughout: the row step wraps modulo 256, so any
// word gives a result; only valid Shift-JIS codes give a meaningful one.
constexpr uint16_t sjis_code_to_jis(uint16_t sjis) {
    auto h = static_cast<uint8_t>(sjis >> 8);
    auto l = static_cast<uint8_t>(sjis & 0xFF);
    if (h >= 0xE0) h = static_cast<uint8_t>(h - 0x40);
    h = static_cast<uint8_t>(2 * h - 0xE1);
    if (l > 0x7F) l = static_cast<uint8_t>(l - 1);
    if (l > 0x9D) {
        h = static_cast<uint8_t>(h + 1);
        l = static_cast<uint8_t>(l - 0x7D);
    } else {
        l = static_cast<uint8_t>(l - 0x1F);
    }
    return static_cast<uint16_t>(h << 8 | l);
}

}  // namespace somarik::host
