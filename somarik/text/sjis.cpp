#include <somarik/text/sjis.h>

#include <somarik/host/machine/sjis_codes.h>

namespace somarik {

uint16_t txt_sjis_to_jis(uint16_t sjis) { return host::sjis_code_to_jis(sjis); }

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
