// Inside the board machine: the run's state that its files share (the
// program's name, shots that failed, whether the display was given back),
// and the end of a run.
#pragma once

#include <cstdint>

#include <somarik/host/main.h>

namespace somarik::host {

struct BoardRunState {
    const char* program = "somarik";
    const char* screenshot = nullptr;  // written when the run ends, or null
    uint32_t failed_shots = 0;  // shot records whose file could not be written
    bool text_mode_restored = false;  // the graphics kernel gave the display back
};
extern BoardRunState board_run_state;

// Writes the screen as a PBM file through the board: false when it cannot.
bool board_write_screenshot(const char* name);

// The feed is used up (stuck: at a record nobody reads, from script line
// `line`): writes the final screenshot, says how the run ended and exits.
[[noreturn]] void board_end_run(bool stuck, uint32_t line);

// Runs the program's entry on the board machine, from a power-on state, and
// exits with its status (1 as well when a screenshot could not be written).
[[noreturn]] void board_run_program(ProgramEntry entry, const char* program, const char* screenshot);

// Puts the machine (input, mouse driver, heap, drive) in its power-on state.
void board_machine_reset();

// Where the mouse driver has the pointer and how it looks, for a board whose
// board_present draws it over the frame (the frame never holds it).
struct BoardPointer {
    int16_t x, y;  // inside the screen
    bool visible;  // the driver's counter is at 0
    int16_t hot_x, hot_y;  // the shape's hot spot
    const uint16_t* masks;  // 16 words of screen mask, 16 of pointer mask; null: the default arrow
};
BoardPointer board_pointer();

// Writes text to the console.
void board_say(const char* text);

}  // namespace somarik::host
