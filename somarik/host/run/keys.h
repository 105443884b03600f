// BIOS key words (scan code << 8 | character) for the keys a user can press,
// shared by every host that turns real or scripted keys into the input feed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
constexpr uint16_t CTRL_HOME = 0x7700;
constexpr uint16_t CTRL_END = 0x7500;
}  // namespace key

// The key word a US keyboard gives for a printable ASCII character (0x20 to
// 0x7E), or a half-width katakana byte (0xA1 to 0xDF, no scan code).
std::optional<uint16_t> key_for_char(uint8_t c);
// The key word for one typed character that one key types: printable ASCII
// by the US layout, half-width katakana U+FF61..U+FF9F as the bytes A1h..DFh.
std::optional<uint16_t> key_for_code_point(uint32_t code_point);
// The key words that type one character: the one of key_for_code_point, or
// for a JIS X 0208 character (kana, kanji, full-width forms and symbols) two,
// its Shift-JIS lead byte and then its trail byte, each a character with scan
// code 0, as a front-end processor hands a double-byte character over.
// Nothing for a character the system cannot show, or a control character.
struct CharKeys {
    std::array<uint16_t, 2> words{};
    uint8_t count = 0;
};
std::optional<CharKeys> keys_for_code_point(uint32_t code_point);
// The key words for UTF-8 text (typed, committed by an input method, or
// pasted), character by character, taking at most max_chars characters.
struct TextKeys {
    std::vector<uint16_t> words;
    size_t characters = 0;  // in the whole text; malformed bytes count as characters
    size_t dropped = 0;  // of those taken, the ones that cannot be typed (left out)
};
TextKeys keys_for_text(std::string_view utf8, size_t max_chars = SIZE_MAX);
// Decodes the UTF-8 character at text[*at] and moves *at past it; bytes that
// are no character give nothing and are passed as txt_utf8_next passes them
// (<somarik/text/unicode.h>). At the end of text: nothing.
std::optional<uint32_t> next_code_point(std::string_view text, size_t* at);
// A character named for a message: U+XXXX, followed by the character itself
// in quotes when it is one that shows (not a control or a formatting mark).
std::string describe_code_point(uint32_t code_point);
// A script key name: one printable character, a key name (case does not
// matter: Enter, Esc, Backspace, Tab, ShiftTab, Space, Up, Down, Left, Right,
// PgUp, PgDn, Home, End, Ins, Del, CtrlHome, CtrlEnd, F1 to F10) or a key word in hexadecimal
// (0x4800).
std::optional<uint16_t> key_for_name(std::string_view name);

}  // namespace somarik::host
