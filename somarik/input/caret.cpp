// A program's own caret, told to the host as the line editor's is: the
// host's input method composes there.
#include <somarik/gfx/context.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/edit.h>

namespace somarik {

void txt_caret_at(int16_t x, int16_t y, int16_t w, int16_t h) {
    host::kbd_caret(static_cast<int16_t>(x + gfx_origin_x), static_cast<int16_t>(y + gfx_origin_y), w, h);
}

void txt_caret_off() { host::kbd_caret_off(); }

}  // namespace somarik
