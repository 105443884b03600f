// The machine's double-byte font services beyond the "$IBMAFNT" device and
// its entry call (those are in host/machine/devices.h): the driver's font-read
// routine, the BIOS font service and the 640x400 machine's kanji service.
// All of them take the values the window system passes and answer with a
// failure to any other values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik::host {

// Far addresses (segment << 16 | offset) that the machine hands out.
constexpr uint32_t FONT_DRIVER_ENTRY = 0xD2000010u;  // the driver's entry point
constexpr uint32_t FONT_DRIVER_READ = 0xD2000040u;  // its font-read routine
constexpr uint32_t KANJI_WINDOW = 0xE0000000u;  // the kanji service's pattern window
constexpr uint16_t KANJI_WINDOW_BYTES = 32;

// The font driver's read routine at `routine`, called with CX = the
// Shift-JIS code and ES:SI = rows32: writes the code's 32 bytes of rows there.
// False (carry set), with rows32 untouched, when the address is not the
// driver's routine, there is no driver, or the font has no such character.
bool font_driver_read(uint32_t routine, uint16_t code, uint8_t* rows32);
// The same routine's 32 bytes of rows for a code where the machine keeps
// them, read in place; null where font_driver_read fails. They stay while
// the machine keeps its fonts: a caller uses them at once.
const uint8_t* font_driver_rows(uint32_t routine, uint16_t code);

// The BIOS font service (INT 10h). The window system asks with AX = 1800h,
// BX = 0, CX = the Shift-JIS code, DX = 1C1Ch, ES:SI = its 70-byte work buffer.
struct BiosFontRequest {
    uint16_t ax, bx, cx, dx;
};
constexpr size_t BIOS_FONT_WORK_BYTES = 70;
constexpr uint8_t BIOS_FONT_OK = 0x00;  // AL: the rows are at the start of the work buffer
constexpr uint8_t BIOS_FONT_NO_PATTERN = 0x01;  // AL: no font, or no character for the code
constexpr uint8_t BIOS_FONT_UNSUPPORTED = 0xFF;  // AL: not a request this service knows
// Returns AL. On success the first 32 bytes of `work` hold the rows; on any
// failure `work` is untouched. A work area shorter than 32 bytes is refused.
uint8_t bios_font_read(const BiosFontRequest& request, uint8_t* work, size_t work_size);

// The kanji service of the 640x400 machine (INT 60h), asked with AH = 03h,
// AL = 00h, DX = the Shift-JIS code. It answers AL and ES:SI, the far address
// of its pattern window.
//
// The window behaves like a font ROM mapped into memory: reading it gives the
// 32 bytes of the pattern last selected, and its first byte is also a latch
// register, so a store there is taken by the latch and never reaches the
// pattern. The window system's own steps, "store AL | 80h at ES:SI, then
// copy 32 bytes from ES:SI", therefore copy the complete pattern. Stores to
// the rest of the window are ignored (it is read-only); an address outside
// the window reads nothing.
struct KanjiRequest {
    uint8_t ah, al;
    uint16_t dx;
};
struct KanjiAnswer {
    uint8_t al;
    uint32_t pattern;  // ES:SI; 0 when the request was not understood
};
constexpr uint8_t KANJI_OK = 0x00;  // the window shows the code's pattern
constexpr uint8_t KANJI_NO_PATTERN = 0x01;  // no font or no such character: the window is unchanged
constexpr uint8_t KANJI_UNSUPPORTED = 0xFF;  // not a request this service knows: no window
KanjiAnswer kanji_pattern(const KanjiRequest& request);
// A byte store at a far address (the latch, when it is ES:SI of the window).
void kanji_window_store(uint32_t address, uint8_t value);
// Copies count bytes from a far address inside the window; false (dest
// untouched) when the range is not inside the window.
bool kanji_window_read(uint32_t address, uint8_t* dest, uint16_t count);

}  // namespace somarik::host
