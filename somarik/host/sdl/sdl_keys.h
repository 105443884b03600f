// Real keys to BIOS key words (scan code << 8 | character) for the window
// host. Characters come from the system's text input (so Shift, Caps Lock and
// the user's layout are already applied, and an input method's text arrives
// the same way) and become key words by keys_for_text (host/run/keys.h); the
// keys that type no character (Enter, Escape, cursor keys, F1 to F10 ...)
// come from the key press itself.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>

namespace somarik::host {

// The modifiers that change what a key press gives.
struct KeyMods {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // an Alt key is held (as this window saw it)
    bool num_lock = false;
};
KeyMods key_mods(uint16_t sdl_mod, bool alt_held);

// The key word of a key press, or nothing when the press gives no key of its
// own: a modifier, or a printable key, whose character arrives as text input.
// With Alt held a printable key gives the BIOS Alt word (its scan code and no
// character; 78h to 83h for the top row); with Ctrl a letter gives its
// control character (Ctrl+A is 1Eh << 8 | 01h).
std::optional<uint16_t> key_word_for_press(SDL_Keycode sym, KeyMods mods);

}  // namespace somarik::host
