// The mouse pointer and the idle hook. The pointer is the mouse driver's own
// cursor; every drawing operation hides it while it draws (ptr_guard(0)) and
// shows it again afterwards (ptr_guard(1)). One show issues two driver shows,
// so it undoes up to two hides.
#pragma once

#include <cstdint>

namespace somarik {

struct PointerPos {
    int16_t x;
    int16_t y;
};

using IdleHook = int16_t (*)();

extern uint16_t ptr_present;  // 0xFFFF with a mouse driver, 0 without
extern uint16_t ptr_enabled;  // 0 turns every pointer operation and the mouse poll off
extern PointerPos ptr_pos;  // as of the last mouse poll
extern uint16_t ptr_variant;  // button-report variant, 1 or 2, set by ptr_init

int16_t ptr_init();
void ptr_guard(int16_t show);
void ptr_enable(int16_t on);
int16_t ptr_x();
int16_t ptr_y();
int16_t ptr_set_ratio(int16_t n);
// mask: 16 words of screen mask, then 16 words of pointer mask.
int16_t ptr_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* mask);

void ev_idle();
void ev_set_idle(IdleHook hook);

}  // namespace somarik
