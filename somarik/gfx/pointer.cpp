/*
 * Passes pointer requests to the host's mouse calls, gated by two shared flags. ptr_init fills
 * ptr_present from a driver reset and ptr_enable sets ptr_enabled; while either is 0, ptr_guard
 * makes no driver call and the position reads give -1.
 */
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/pointer_internal.h>

#include <somarik/host/machine/devices.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

uint16_t ptr_present = 0;
uint16_t ptr_enabled = 1;
PointerPos ptr_pos = {0, 0};
uint16_t ptr_variant = 0;

IdleHook ev_idle_hook = nullptr;

namespace {
constexpr uint16_t RESET_BX_PRESET = 0xFFFF;

bool pointer_off() { return ptr_present == 0 || ptr_enabled == 0; }
}  // namespace

int16_t ptr_init() {
    host::cpu_interrupts(false);
    host::MouseReset first = host::mouse_reset(RESET_BX_PRESET);
    // A BX still at the 0xFFFF preset means variant 1; any other value, say 2, means variant 2.
    ptr_variant = first.bx == RESET_BX_PRESET ? 1 : 2;
    ptr_present = host::mouse_reset(RESET_BX_PRESET).ax;
    host::cpu_interrupts(true);
    if (ptr_present == 0) return 0;
    ptr_guard(0);
    return 1;
}

void ptr_guard(int16_t show) {
    // Comes before the test, so the hook runs even without a mouse, and before interrupts go off.
    ev_idle();
    if (pointer_off()) return;
    host::cpu_interrupts(false);
    if (show == 0) {
        host::mouse_hide();
    } else {
        host::mouse_show();
        host::mouse_show();
    }
    host::cpu_interrupts(true);
}

void ptr_enable(int16_t on) {
    if (ptr_present == 0) return;
    // Raised first because ptr_guard returns early while this is 0; otherwise ptr_enable(1) after
    // ptr_enable(0) would show nothing.
    ptr_enabled = 1;
    ptr_guard(on);
    ptr_enabled = static_cast<uint16_t>(on);
}

int16_t ptr_x() { return pointer_off() ? int16_t{-1} : ptr_pos.x; }
int16_t ptr_y() { return pointer_off() ? int16_t{-1} : ptr_pos.y; }

int16_t ptr_set_ratio(int16_t n) {
    host::mouse_set_ratio(n, n);
    return 0;
}

int16_t ptr_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* mask) {
    if (pointer_off()) return -1;
    host::mouse_set_shape(hot_x, hot_y, mask);
    return 0;
}

void ev_idle() { ev_idle_pass(); }

void ev_set_idle(IdleHook hook) { ev_idle_hook = hook; }

// Resets variables only, with no driver call.
void gfx_pointer_reset_state() {
    ptr_present = 0;
    ptr_enabled = 1;
    ptr_pos = {0, 0};
    ptr_variant = 0;
    ev_idle_hook = nullptr;
}

}  // namespace somarik
