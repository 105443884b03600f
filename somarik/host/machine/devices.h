// Inside the library: the machine's devices as the window system drives them
// (the BIOS keyboard service, the mouse driver, the processor's interrupt
// flag, the video switches of the 640x400 path, DOS character devices and
// the double-byte font driver's entry, and the font services). An
// application reaches them only through the window system: the events, the
// pointer and the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <somarik/host/machine/machine.h>

namespace somarik::host {

// ---- keyboard (BIOS keyboard service)
bool kbd_key_waiting();  // a key word is ready to be read
uint16_t kbd_read_key();  // the next key word (scan code << 8 | character), waiting for one
uint8_t kbd_shift_state();  // shift state byte; bit 3 (8) is Alt
constexpr uint8_t SHIFT_ALT = 0x08;
// kbd_shift_state, then kbd_key_waiting, in one call (an event poll asks
// both on every pass): the shift state in the low byte, KBD_LOOK_KEY_WAITING
// when a key word is ready. When the Alt bit rises over alt_before (the Alt
// bit of the caller's last look), the key is not looked for
// (KBD_LOOK_KEY_LOOKED clear): the caller answers the press first, then asks
// kbd_key_waiting. One word, not a record: nothing to merge on the way back.
constexpr uint16_t KBD_LOOK_KEY_LOOKED = 0x0100;
constexpr uint16_t KBD_LOOK_KEY_WAITING = 0x0200;
uint16_t kbd_look(uint8_t alt_before);
// The keys of one text typed at once (what an input method commits, a paste)
// share a number: the one of the key kbd_read_key gave last, 0 when that key
// was pressed by itself.
uint32_t kbd_key_run();
// Where the caret stands while the line editor waits for a key, or while a
// program shows one of its own (txt_caret_at): absolute screen pixels, the
// caret's cell, so that a host's input method shows what it is composing
// there; kbd_caret_off when the caret is gone.
void kbd_caret(int16_t x, int16_t y, int16_t w, int16_t h);
void kbd_caret_off();

// ---- the host's window
// The user asked the host to close the program's window (its close box, the
// window manager, a script's close line) since the last call: true once.
bool close_requested();
// SIGTERM or SIGHUP came during the run: its number, else 0. Nobody can be
// asked any more: the program keeps what it can, then the run ends.
int end_signal();
// Ends the run for that signal, back in the host's runner; does not return.
[[noreturn]] void end_run_for_signal(int signal);

// ---- clock
// The window system's next timer is due in ms milliseconds (CLOCK_NO_WAKE:
// none is running): a host that sleeps while it waits for input wakes by then.
constexpr uint32_t CLOCK_NO_WAKE = UINT32_MAX;
void clock_wake_after(uint32_t ms);

// ---- clipboard: the host's, as UTF-8 text
// Puts the text there; false when the host refused it.
bool clipboard_put_text(std::string_view utf8);
// What it holds now; false (out empty) when it holds no text.
bool clipboard_get_text(std::string* utf8);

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

// ---- video switches of the 640x400 display path
void video_write_bios_byte(uint16_t segment, uint16_t offset, uint8_t value);
void video_set_mode(uint8_t mode);
void video_text_mode_restored();  // the graphics kernel gave the display back
// The screen the mouse driver keeps its pointer inside: the graphics kernel's
// frame while it is in graphics mode, else the text screen of 640x200. Only
// the graphics kernel knows it, so it installs the source (gfx_device_reset_state);
// with none installed the text screen is assumed.
struct ScreenExtent {
    int16_t width;
    int16_t height;
};
using ScreenExtentSource = ScreenExtent (*)();
void set_screen_extent_source(ScreenExtentSource source);
ScreenExtent screen_extent();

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

}  // namespace somarik::host

// The driver's font-read routine, the BIOS font service and the kanji service.
#include <somarik/host/machine/dbcs_services.h>
