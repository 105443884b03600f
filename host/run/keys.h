// BIOS key words (scan code << 8 | character) for the keys a user can press,
// shared by every host that turns real or scripted keys into the input feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace somarik::host {

namespace key {
constexpr uint16_t ENTER = 0x1C0D;
constexpr uint16_t ESC = 0x011B;
constexpr uint16_t BACKSPACE = 0x0E08;
constexpr uint16_t TAB = 0x0F09;
constexpr uint16_t SHIFT_TAB = 0x0F00;  // Tab's scan code without a character
constexpr uint16_t SPACE = 0x3920;
constexpr uint16_t UP = 0x4800;
constexpr uint16_t DOWN = 0x5000;
constexpr uint16_t LEFT = 0x4B00;
constexpr uint16_t RIGHT = 0x4D00;
constexpr uint16_t PGUP = 0x4900;
constexpr uint16_t PGDN = 0x5100;
constexpr uint16_t HOME = 0x4700;
constexpr uint16_t END = 0x4F00;
constexpr uint16_t INS = 0x5200;
constexpr uint16_t DEL = 0x5300;
constexpr uint16_t F1 = 0x3B00;  // F1 to F10 are 0x3B00 to 0x4400
}  // namespace key

// The key word a US keyboard gives for a printable ASCII character (0x20 to
// 0x7E), or a half-width katakana byte (0xA1 to 0xDF, no scan code).
std::optional<uint16_t> key_for_char(uint8_t c);
// The key word for one typed character: printable ASCII by the US layout,
// half-width katakana U+FF61..U+FF9F as the bytes A1h..DFh; nothing else.
std::optional<uint16_t> key_for_code_point(uint32_t code_point);
// Decodes the UTF-8 sequence at text[*at] and moves *at past it. A byte that
// starts no sequence, or a sequence cut short, gives nothing and moves on by
// one byte; a whole sequence for no character (an overlong form, a surrogate,
// past U+10FFFF) gives nothing and moves past it. At the end of text: nothing.
std::optional<uint32_t> next_code_point(std::string_view text, size_t* at);
// A script key name: one printable character, a key name (case does not
// matter: Enter, Esc, Backspace, Tab, ShiftTab, Space, Up, Down, Left, Right,
// PgUp, PgDn, Home, End, Ins, Del, F1 to F10) or a key word in hexadecimal
// (0x4800).
std::optional<uint16_t> key_for_name(std::string_view name);

}  // namespace somarik::host
