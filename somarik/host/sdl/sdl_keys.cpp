/*
 * Turns a key press into a BIOS key word by trying the narrowest rules first: Shift or Ctrl forms
 * of a few keys, then the fixed tables, the function keys, and last the printable keys under Alt
 * or Ctrl. key_mods supplies the modifiers that steer this. An empty result means the press gives
 * no key word; a plain printable key ends this way, since its character arrives as text input.
 */
#include <somarik/host/sdl/sdl_keys.h>

#include <array>

#include <somarik/host/run/keys.h>

namespace somarik::host {

namespace {

struct PressWord {
    SDL_Keycode sym;
    uint16_t word;
};

// Keys that type no character.
constexpr std::array<PressWord, 15> kPlainKeys = {{
    {SDLK_RETURN, key::ENTER}, {SDLK_KP_ENTER, key::ENTER}, {SDLK_ESCAPE, key::ESC},
    {SDLK_BACKSPACE, key::BACKSPACE}, {SDLK_TAB, key::TAB}, {SDLK_UP, key::UP},
    {SDLK_DOWN, key::DOWN}, {SDLK_LEFT, key::LEFT}, {SDLK_RIGHT, key::RIGHT},
    {SDLK_PAGEUP, key::PGUP}, {SDLK_PAGEDOWN, key::PGDN}, {SDLK_HOME, key::HOME},
    {SDLK_END, key::END}, {SDLK_INSERT, key::INS}, {SDLK_DELETE, key::DEL},
}};

// The keypad with Num Lock off; with it on the digits arrive as text.
constexpr std::array<PressWord, 10> kKeypadKeys = {{
    {SDLK_KP_8, key::UP}, {SDLK_KP_2, key::DOWN}, {SDLK_KP_4, key::LEFT}, {SDLK_KP_6, key::RIGHT},
    {SDLK_KP_9, key::PGUP}, {SDLK_KP_3, key::PGDN}, {SDLK_KP_7, key::HOME}, {SDLK_KP_1, key::END},
    {SDLK_KP_0, key::INS}, {SDLK_KP_PERIOD, key::DEL},
}};

constexpr uint16_t F11 = 0x8500;
constexpr uint16_t ALT_TOP_ROW_FIRST_SCAN = 0x78;  // Alt+1 .. Alt+= are 78h .. 83h
constexpr std::string_view kTopRow = "1234567890-=";

std::optional<uint16_t> find_word(const auto& table, SDL_Keycode sym) {
    for (const PressWord& k : table)
        if (k.sym == sym) return k.word;
    return std::nullopt;
}

bool printable(SDL_Keycode sym) { return sym >= 0x20 && sym <= 0x7E; }

uint16_t scan_only(uint16_t word) { return static_cast<uint16_t>(word & 0xFF00); }

// Searches the top row first because its Alt scan codes differ from the plain ones: '-' is at
// index 10, so 78h + 10 = 82h gives 8200h. The casts keep only the low byte, so the caller must
// pass printable codes only.
std::optional<uint16_t> alt_word(SDL_Keycode sym) {
    size_t top = kTopRow.find(static_cast<char>(sym));
    if (top != std::string_view::npos) return static_cast<uint16_t>((ALT_TOP_ROW_FIRST_SCAN + top) << 8);
    std::optional<uint16_t> plain = key_for_char(static_cast<uint8_t>(sym));
    if (!plain) return std::nullopt;
    return scan_only(*plain);
}

// Ctrl+C keeps the scan code of plain c and gets 'c' - 'a' + 1 = 3 as its character.
std::optional<uint16_t> ctrl_word(SDL_Keycode sym) {
    if (sym < 'a' || sym > 'z') return std::nullopt;
    std::optional<uint16_t> plain = key_for_char(static_cast<uint8_t>(sym));
    if (!plain) return std::nullopt;
    return static_cast<uint16_t>(scan_only(*plain) | (sym - 'a' + 1));
}

}  // namespace

KeyMods key_mods(uint16_t sdl_mod, bool alt_held) {
    KeyMods m;
    m.shift = (sdl_mod & KMOD_SHIFT) != 0;
    m.ctrl = (sdl_mod & KMOD_CTRL) != 0;
    m.alt = alt_held;
    m.num_lock = (sdl_mod & KMOD_NUM) != 0;
    return m;
}

std::optional<uint16_t> key_word_for_press(SDL_Keycode sym, KeyMods mods) {
    // These three checks must precede kPlainKeys, which would return the same keys' unmodified
    // words.
    if (sym == SDLK_TAB && mods.shift) return key::SHIFT_TAB;
    if (sym == SDLK_HOME && mods.ctrl) return key::CTRL_HOME;
    if (sym == SDLK_END && mods.ctrl) return key::CTRL_END;
    if (std::optional<uint16_t> w = find_word(kPlainKeys, sym)) return w;
    if (!mods.num_lock)
        if (std::optional<uint16_t> w = find_word(kKeypadKeys, sym)) return w;
    // F3 is F1's word plus 2 << 8; modifiers play no part.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return static_cast<uint16_t>(key::F1 + ((sym - SDLK_F1) << 8));
    if (sym == SDLK_F11) return F11;
    if (printable(sym) && sym != ' ') {
        // Alt wins when Ctrl is held too.
        if (mods.alt) return alt_word(sym);
        if (mods.ctrl) return ctrl_word(sym);
    }
    return std::nullopt;
}

}  // namespace somarik::host
