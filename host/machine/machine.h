// The machine the window system runs on: the services an application may
// call too (clock and speaker, standard output, the budgeted heap, the DOS
// critical-error handler, ending the program, and the DOS file services).
// The devices the window system drives itself (BIOS keyboard, mouse driver,
// video switches, DOS character devices, font services) are inside the
// library (host/machine/devices.h). Each host (headless, SDL window, browser)
// provides them all through a Machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

// ---- clock, speaker, standard output
struct TimeOfDay {
    uint32_t seconds;  // since midnight
    uint16_t milliseconds;
};
TimeOfDay clock_time_of_day();
void clock_delay(uint16_t ms);
void snd_tone(uint16_t hz, uint16_t ms);  // sounds for ms, then silence
void stdout_write(const char* bytes, size_t n);

// ---- heap (budgeted)
void* heap_alloc(size_t bytes);  // null when the budget would be passed
void heap_free(void* block);  // null is ignored
uint32_t heap_free_bytes();

// ---- DOS critical errors (drive not ready, read fault ...): the handler the
// program installs decides what the failing call does.
using CriticalErrorHandler = int16_t (*)(int16_t error);
constexpr int16_t CRITICAL_IGNORE = 0;
constexpr int16_t CRITICAL_RETRY = 1;
constexpr int16_t CRITICAL_ABORT = 2;
constexpr int16_t CRITICAL_FAIL = 3;
void dos_set_critical_error_handler(CriticalErrorHandler handler);

// ---- ending the program from inside: a condition the program cannot run
// under (such as no memory for its start-up buffers). The host reports the
// message and ends the run with exit status 1.
[[noreturn]] void abort_program(const char* message);

}  // namespace somarik::host
// Drives, directories and the find-first/find-next search.
#include <somarik/host/machine/dos_services.h>
