#include <somarik/text/sjis.h>

namespace somarik {

uint16_t txt_sjis_to_jis(uint16_t sjis) {
    // Byte arithmetic throughout: the row step wraps modulo 256.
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

uint16_t txt_jis_to_sjis(uint16_t jis) {
    // Two JIS rows share one Shift-JIS lead byte: odd rows take the trail
    // bytes 40h-9Eh (skipping 7Fh), even rows 9Fh-FCh.
    const int row = jis >> 8;
    const int cell = jis & 0xFF;
    int lead = (row + 1) / 2 + 0x70;
    if (lead >= 0xA0) lead += 0x40;
    int trail = 0;
    if (row % 2 == 1) {
        trail = cell + 0x1F;
        if (trail >= 0x7F) ++trail;
    } else {
        trail = cell + 0x7E;
    }
    return static_cast<uint16_t>((lead & 0xFF) << 8 | (trail & 0xFF));
}

}  // namespace somarik
