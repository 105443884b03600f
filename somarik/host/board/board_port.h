// What one board gives the board machine (host/board/): the file a port to a
// board writes is the definitions of these calls, nothing else. The machine
// builds the keyboard, mouse driver, clock, speaker, heap, frame buffer,
// fonts and drives of host/machine/ on top of them.
//
// The emulated board (board/mps2/) takes its input from an encoded script
// read through semihosting, keeps a virtual clock that moves only by the
// script's waits and the program's delays, and writes screenshots through
// semihosting; a real board answers the same calls from its hardware.
#pragma once

#include <cstddef>
#include <cstdint>

#include <somarik/host/board/board_feed.h>
#include <somarik/host/main.h>

namespace somarik::host {

// ---- start: a board program's main calls this with its entry and name; the
// board finds its run's settings (the emulated board: the feed file and the
// final screenshot's name on its command line) and runs the entry with
// board_run_program (host/board/board_machine.h).
[[noreturn]] void board_start(ProgramEntry entry, const char* program);

// ---- input: the next record of the feed, taken out of it (false when the
// board has none now: a real board's queue is empty, the emulated board's
// script is used up).
bool board_next_input(BoardInput* out);
// The program waits for input and none is there: a real board sleeps until
// an interrupt; the emulated board returns at once.
void board_idle();
// The program has asked for input many times in a row and got none; `head`
// is the record nobody reads, or null. The emulated board ends the run here
// (board_end_run); a real board goes on waiting.
void board_starved(const BoardInput* head);

// ---- the clock: milliseconds since midnight of the first day, never going back.
uint64_t board_clock_ms();
// A Wait record: the clock moves on (a real board, whose clock runs by
// itself, gets none).
void board_clock_advance(uint32_t ms);
// The program's own delay: waits ms milliseconds.
void board_delay(uint16_t ms);
// The window system's next timer is due in ms milliseconds (CLOCK_NO_WAKE of
// host/machine/devices.h: none runs): a board that sleeps in board_idle sets
// its wake-up timer so; the emulated board, whose clock stands still while it
// waits, has nothing to do.
void board_wake_after(uint32_t ms);

// ---- output
// The frame buffer changed (the machine calls it once a read finds no input):
// a board that copies the frame to its display does it here.
void board_present();
// Sounds hz for ms, then silence (0 Hz: silence).
void board_tone(uint16_t hz, uint16_t ms);
// Standard output: the board's console, if it has one.
void board_console(const char* bytes, size_t n);
// A file on the machine the board reports to (screenshots): created empty
// (a handle >= 0, or -1 when it cannot be), written, closed (false when a
// byte could not be kept). A board without such a place returns -1.
int board_file_create(const char* name);
bool board_file_write(int handle, const uint8_t* bytes, size_t n);
bool board_file_close(int handle);
// Turns the processor's interrupts off or back on.
void board_interrupts(bool enabled);
// Ends the program with the exit status: the emulated board leaves QEMU with
// it; a real board halts.
[[noreturn]] void board_exit(int status);

}  // namespace somarik::host
