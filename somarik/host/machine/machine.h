/// @file
/// The machine the window system runs on: the services an application may
/// call too (clock and speaker, standard output, the budgeted heap, the DOS
/// critical-error handler, ending the program, and the DOS file services).
/// The devices the window system drives itself (BIOS keyboard, mouse driver,
/// video switches, DOS character devices, font services) stay inside the
/// library and are not installed: an application reaches them only through
/// the window system (events, pointer, screen). Each host (headless, SDL
/// window, browser) provides all of them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

// ---- clock, speaker, standard output
/// A time of day.
struct TimeOfDay {
    uint32_t seconds;  ///< since midnight
    uint16_t milliseconds;  ///< and milliseconds, 0 to 999
};
/// The time of day (the headless host's clock moves only by script waits and delays).
TimeOfDay clock_time_of_day();
/// Waits ms milliseconds (the headless host only moves its clock on).
void clock_delay(uint16_t ms);
void snd_tone(uint16_t hz, uint16_t ms);  ///< sounds for ms, then silence
/// Writes n bytes to standard output.
void stdout_write(const char* bytes, size_t n);

// ---- heap (budgeted)
void* heap_alloc(size_t bytes);  ///< null when the budget would be passed
void heap_free(void* block);  ///< null is ignored
/// Bytes the heap's budget has left.
uint32_t heap_free_bytes();

// ---- DOS critical errors (drive not ready, read fault ...): the handler the
/// program installs decides what the failing call does.
using CriticalErrorHandler = int16_t (*)(int16_t error);
constexpr int16_t CRITICAL_IGNORE = 0;  ///< ignore the error: the call fails all the same
constexpr int16_t CRITICAL_RETRY = 1;  ///< try the call again (a few times at most)
constexpr int16_t CRITICAL_ABORT = 2;  ///< give up: the call fails
constexpr int16_t CRITICAL_FAIL = 3;  ///< fail the call
/// Installs the handler that a failing disk call asks what to do; nothing
/// ever prompts the user.
void dos_set_critical_error_handler(CriticalErrorHandler handler);

// ---- ending the program from inside: a condition the program cannot run
/// under (such as no memory for its start-up buffers). The host reports the
/// message and ends the run with exit status 1.
[[noreturn]] void abort_program(const char* message);

}  // namespace somarik::host
// Drives, directories and the find-first/find-next search.
#include <somarik/host/machine/dos_services.h>
// The files of the drives, for applications.
#include <somarik/host/machine/file_services.h>
