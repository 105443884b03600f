/*
 * Turns a browser key press into a BIOS key word by trying rules in a fixed order: the Ctrl pairs
 * with words of their own, the refusal of other Ctrl and Meta presses, Shift+Tab, keys known by
 * name, Alt words, and last the typed character. AltGr lifts both the refusal and the Alt rule,
 * since it may report those modifiers while typing a character. Alt words go by the physical key,
 * so the user's layout does not change them.
 */
#include <somarik/host/web/web_keys.h>

#include <array>

#include <somarik/host/run/keys.h>
#include <somarik/host/run/number.h>

namespace somarik::host {

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t word;
};

// Keys that type no character, by their `key` names. The keypad's keys
// arrive under these names too while Num Lock is off.
constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"Enter", key::ENTER}, {"Escape", key::ESC}, {"Backspace", key::BACKSPACE}, {"Tab", key::TAB},
    {"ArrowUp", key::UP}, {"ArrowDown", key::DOWN}, {"ArrowLeft", key::LEFT}, {"ArrowRight", key::RIGHT},
    {"PageUp", key::PGUP}, {"PageDown", key::PGDN}, {"Home", key::HOME}, {"End", key::END},
    {"Insert", key::INS}, {"Delete", key::DEL},
}};

struct CodeChar {
    std::string_view code;
    char c;
};

// The punctuation keys of a US keyboard, by their `code` names.
constexpr std::array<CodeChar, 11> kPunctuationCodes = {{
    {"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"BracketRight", ']'}, {"Backslash", '\\'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'}, {"Comma", ','}, {"Period", '.'}, {"Slash", '/'},
}};

// Outside the F1 to F10 run, which would put it at 0x4500, so named_word tests for it separately.
constexpr uint16_t F11 = 0x8500;
constexpr int FUNCTION_KEYS = 10;  // F1 to F10 are 0x3B00 to 0x4400
constexpr uint16_t ALT_TOP_ROW_FIRST_SCAN = 0x78;  // Alt+1 .. Alt+= are 78h .. 83h
constexpr std::string_view kTopRow = "1234567890-=";

bool has(uint8_t mods, uint8_t bit) { return (mods & bit) != 0; }

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::optional<uint16_t> named_word(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (k.name == name) return k.word;
    if (name == "F11") return F11;
    // A lone "F" is the letter, not a function key, and is left to the character rules.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
    std::optional<int64_t> n = parse_number(name.substr(1), {1, FUNCTION_KEYS});
    if (!n) return std::nullopt;
    // The scan code is the high byte: F3 gives 0x3B00 + (2 << 8) = 0x3D00.
    return static_cast<uint16_t>(key::F1 + ((*n - 1) << 8));
}

uint16_t scan_only(uint16_t word) { return static_cast<uint16_t>(word & 0xFF00); }

// Top-row keys have Alt scan codes of their own: '1' gives 0x7800, '=' (index 11) gives 0x8300.
// Other keys keep their plain scan code with the character byte cleared, as 0x1E61 becomes 0x1E00.
std::optional<uint16_t> alt_word(char us) {
    size_t top = kTopRow.find(us);
    if (top != std::string_view::npos) return static_cast<uint16_t>((ALT_TOP_ROW_FIRST_SCAN + top) << 8);
    std::optional<uint16_t> plain = key_for_char(static_cast<uint8_t>(us));
    if (!plain) return std::nullopt;
    return scan_only(*plain);
}

}  // namespace

std::optional<uint32_t> single_code_point(std::string_view s) {
    size_t at = 0;
    std::optional<uint32_t> cp = next_code_point(s, &at);
    // Bytes left after the first code point mean a name: "Enter" stops at 1 of 5.
    return at == s.size() ? cp : std::nullopt;
}

char us_char_for_code(std::string_view code) {
    // The length is tested before the index, so a short code is not read past its end.
    if (starts_with(code, "Key") && code.size() == 4 && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (starts_with(code, "Digit") && code.size() == 6 && code[5] >= '0' && code[5] <= '9') return code[5];
    for (const CodeChar& k : kPunctuationCodes)
        if (k.code == code) return k.c;
    return 0;
}

// Both tests are needed: AltGr can arrive with the code "AltRight" but the key "AltGraph".
bool is_alt_key(const DomKey& press) { return press.key == "Alt" && starts_with(press.code, "Alt"); }
bool is_right_alt(const DomKey& press) { return press.code == "AltRight"; }

std::optional<uint32_t> typed_code_point(const DomKey& press, bool alt_held) {
    const bool alt_graph = has(press.mods, dom_mod::ALT_GRAPH);
    if ((has(press.mods, dom_mod::CTRL) || has(press.mods, dom_mod::META)) && !alt_graph) return std::nullopt;
    if (alt_held && !alt_graph) return std::nullopt;
    return single_code_point(press.key);
}

std::optional<uint16_t> key_word_for_dom(const DomKey& press, bool alt_held) {
    bool alt_graph = has(press.mods, dom_mod::ALT_GRAPH);
    // Must precede the Ctrl refusal below, which would drop the press.
    if (has(press.mods, dom_mod::CTRL) && press.key == "Home") return key::CTRL_HOME;
    if (has(press.mods, dom_mod::CTRL) && press.key == "End") return key::CTRL_END;
    if ((has(press.mods, dom_mod::CTRL) || has(press.mods, dom_mod::META)) && !alt_graph) return std::nullopt;
    // Must precede the name table, which would give the plain Tab word.
    if (press.key == "Tab" && has(press.mods, dom_mod::SHIFT)) return key::SHIFT_TAB;
    if (std::optional<uint16_t> w = named_word(press.key)) return w;
    if (alt_held && !alt_graph) {
        char us = us_char_for_code(press.code);
        return us != 0 ? alt_word(us) : std::nullopt;
    }
    std::optional<uint32_t> cp = typed_code_point(press, alt_held);
    return cp ? key_for_code_point(*cp) : std::nullopt;
}

}  // namespace somarik::host
