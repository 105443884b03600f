// The PC speaker.
#include <somarik/input/event.h>

namespace somarik {

uint16_t snd_beep(uint16_t hz, uint16_t ms) {
    host::snd_tone(hz, ms);  // sounds for the duration, then silence
    return ms;
}

}  // namespace somarik
