// Browser key presses to BIOS key words (scan code << 8 | character) for the
// browser host. A press arrives as the page saw it: its `key` (the character
// it types with the user's layout, Shift and Caps Lock applied, or a key name
// such as "ArrowUp"), its `code` (the physical key, "KeyA", "Digit1" ...) and
// the modifiers. Characters become key words with the US-layout scan codes of
// key_for_char; the keys that type no character come from their names. With
// Alt held a key gives its BIOS Alt word, found by its physical key.
//
// Presses with Ctrl or Meta (Cmd) give nothing: they belong to the browser
// (Ctrl+Tab, Ctrl+PgUp, zoom, copy and paste ...) and the window system uses
// no control characters. Ctrl together with Alt as AltGr gives the character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace somarik::host {

// Modifier bits of a press, as the page reports them.
namespace dom_mod {
constexpr uint8_t SHIFT = 1;
constexpr uint8_t CTRL = 2;
constexpr uint8_t ALT = 4;
constexpr uint8_t META = 8;
constexpr uint8_t ALT_GRAPH = 16;  // AltGr is down (it may also report Ctrl and Alt)
}  // namespace dom_mod

struct DomKey {
    std::string_view key;
    std::string_view code;
    uint8_t mods = 0;
};

// The key word of a press, or nothing when the press gives no key: a
// modifier, a key the machine does not have, or a press that belongs to the
// browser. alt_held: an Alt key is held as the host's Alt filter sees it.
std::optional<uint16_t> key_word_for_dom(const DomKey& press, bool alt_held);

// The character a press types, when it types one: its `key` is a single
// character, and neither Ctrl nor Meta (AltGr aside) nor a held Alt makes it
// a command.
std::optional<uint32_t> typed_code_point(const DomKey& press, bool alt_held);

// The single code point a `key` value holds, or nothing when it is a key name
// ("Enter"), empty, or more than one character.
std::optional<uint32_t> single_code_point(std::string_view utf8);

// The character the physical key types on a US keyboard without Shift
// ("KeyA" 'a', "Digit1" '1', "Minus" '-'), or 0.
char us_char_for_code(std::string_view code);

// Alt: the left or the right Alt key (AltGr is neither: it types characters).
bool is_alt_key(const DomKey& press);
bool is_right_alt(const DomKey& press);

}  // namespace somarik::host
