// The machine the window system runs on: every service it needs from the
// outside world (keyboard, mouse driver, clock and speaker, heap, video
// switches, DOS devices). The window system calls only these functions; each
// host (headless, SDL window, browser) provides them through a Machine.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

// ---- keyboard (BIOS keyboard service)
bool kbd_key_waiting();  // a key word is ready to be read
uint16_t kbd_read_key();  // the next key word (scan code << 8 | character), waiting for one
uint8_t kbd_shift_state();  // shift state byte; bit 3 (8) is Alt
constexpr uint8_t SHIFT_ALT = 0x08;

// ---- mouse driver
struct MouseReset {
    uint16_t ax;  // 0xFFFF when a driver is installed, 0 when not
    uint16_t bx;  // what the driver leaves in BX (see the button-report variants)
};
MouseReset mouse_reset(uint16_t bx_preset);
void mouse_show();  // visibility counter + 1, never above 0
void mouse_hide();  // visibility counter - 1
struct MouseStatus {
    uint16_t ax;
    uint16_t bx;  // button bits, bit 0 left (or, first variant, right button)
    int16_t x;
    int16_t y;
};
MouseStatus mouse_status();
// 16 words of screen mask, then 16 words of pointer mask.
void mouse_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* masks);
void mouse_set_ratio(int16_t horizontal, int16_t vertical);

// ---- processor
void cpu_interrupts(bool enabled);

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

// ---- video switches of the 640x400 display path
void video_write_bios_byte(uint16_t segment, uint16_t offset, uint8_t value);
void video_set_mode(uint8_t mode);
void video_text_mode_restored();  // the graphics kernel gave the display back

// ---- DOS character devices
int16_t dos_open(const char* name, uint8_t access);  // handle, or -1
uint16_t dos_ioctl_read(int16_t handle, void* buffer, uint16_t count);  // bytes read
void dos_close(int16_t handle);

// ---- the double-byte font driver, reached by far calls at the addresses it
// hands out (segment << 16 | offset)
struct FontDriverRequest {
    uint8_t ah, al, bh, bl, dh, dl;
    uint16_t bp;
};
// Calls the driver's entry point. Returns false when the driver answers with
// the carry flag set; otherwise *read_routine is the address it returned in ES:BX.
bool font_driver_entry(uint32_t entry, const FontDriverRequest& request, uint32_t* read_routine);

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

// The driver's font-read routine, the BIOS font service and the kanji service.
#include <somarik/host/machine/dbcs_services.h>
// Drives, directories and the find-first/find-next search.
#include <somarik/host/machine/dos_services.h>
// The files of the drives, for applications.
#include <somarik/host/machine/file_services.h>
