/// @file
/// The mouse pointer and the idle hook. The pointer is the mouse driver's own
/// cursor; every drawing operation hides it while it draws (ptr_guard(0)) and
/// shows it again afterwards (ptr_guard(1)). One show issues two driver shows,
/// so it undoes up to two hides.
#pragma once

#include <cstdint>

namespace somarik {

/// A pointer position in screen pixels.
struct PointerPos {
    int16_t x;  ///< the column
    int16_t y;  ///< the row
};

/// A function run on every input poll (ev_idle); its result is not used.
using IdleHook = int16_t (*)();

extern uint16_t ptr_present;  ///< 0xFFFF with a mouse driver, 0 without
extern uint16_t ptr_enabled;  ///< 0 turns every pointer operation and the mouse poll off
extern PointerPos ptr_pos;  ///< as of the last mouse poll
extern uint16_t ptr_variant;  ///< button-report variant, 1 or 2, set by ptr_init

/// Looks for a mouse driver (two resets tell the button-report variant).
/// 1 when there is one, the pointer then hidden once; else 0.
int16_t ptr_init();
/// Runs the idle hook, then hides the pointer (show 0) or shows it (any
/// other value: two driver shows, undoing up to two hides). Nothing without
/// a mouse driver or while the pointer is disabled.
void ptr_guard(int16_t show);
/// Turns the pointer and the mouse poll on (non-zero) or off (0), showing
/// or hiding it as it does. Nothing without a mouse driver.
void ptr_enable(int16_t on);
/// The pointer's x as of the last poll, or -1 without a driver or while disabled.
int16_t ptr_x();
/// The pointer's y as of the last poll, or -1 without a driver or while disabled.
int16_t ptr_y();
/// Sets the driver's motion ratio to n both ways; returns 0.
int16_t ptr_set_ratio(int16_t n);
/// mask: 16 words of screen mask, then 16 words of pointer mask.
int16_t ptr_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* mask);

/// Runs the idle hook, if one is installed.
void ev_idle();
/// Installs the idle hook; null removes it.
void ev_set_idle(IdleHook hook);

}  // namespace somarik
