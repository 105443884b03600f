#include <somarik/host/run/keys.h>

#include <array>
#include <cctype>
#include <cstdio>

#include <somarik/host/run/number.h>
#include <somarik/text/unicode.h>

namespace somarik::host {

namespace {

// Scan codes of the US layout, by character.
struct ScanRow {
    const char* chars;  // unshifted, then shifted in the same order
    const char* shifted;
    uint8_t first_scan;
};
constexpr std::array<ScanRow, 4> kRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct NamedKey {
    const char* name;
    uint16_t word;
};
constexpr std::array<NamedKey, 18> kNamed = {{
    {"Enter", key::ENTER}, {"Esc", key::ESC}, {"Backspace", key::BACKSPACE}, {"Tab", key::TAB},
    {"ShiftTab", key::SHIFT_TAB},
    {"Space", key::SPACE}, {"Up", key::UP}, {"Down", key::DOWN}, {"Left", key::LEFT},
    {"Right", key::RIGHT}, {"PgUp", key::PGUP}, {"PgDn", key::PGDN}, {"Home", key::HOME},
    {"End", key::END}, {"Ins", key::INS}, {"Del", key::DEL}, {"CtrlHome", key::CTRL_HOME},
    {"CtrlEnd", key::CTRL_END},
}};

// Characters that a message can show as they are: none of the controls,
// and none of the marks that only steer how text is laid out (zero-width
// spaces and joiners, the direction marks and overrides, the byte-order mark).
struct CodeRange {
    uint32_t first, last;
};
constexpr std::array<CodeRange, 8> kUnshown = {{
    {0x0000, 0x001F}, {0x007F, 0x009F}, {0x200B, 0x200F}, {0x2028, 0x202E},
    {0x2060, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0xE0000, 0xE007F},
}};

bool shows(uint32_t cp) {
    for (const CodeRange& r : kUnshown)
        if (cp >= r.first && cp <= r.last) return false;
    return true;
}

// The key names of key_for_name, a kind at a time.

// A printable character other than the blank, as its key.
std::optional<uint16_t> printable_key(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7F) return key_for_char(u);
    return std::nullopt;
}

std::optional<uint16_t> named_key(std::string_view name) {
    for (const NamedKey& k : kNamed)
        if (equal_nocase(name, k.name)) return k.word;
    return std::nullopt;
}

// F1 to F10: F of either case and the key's number in one or two digits.
std::optional<uint16_t> function_key(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f')) return std::nullopt;
    std::optional<int64_t> n = parse_number(name.substr(1), {1, 10});
    if (!n) return std::nullopt;
    return static_cast<uint16_t>(key::F1 + ((*n - 1) << 8));
}

// A key word as 0x (or 0X) and one to four hexadecimal digits; a zero word
// is no key at all.
std::optional<uint16_t> key_word_in_hex(std::string_view name) {
    if (name.size() < 3 || name.size() > 6 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return std::nullopt;
    std::optional<int64_t> word = parse_number(name.substr(2), {1, 0xFFFF}, 16);
    if (!word) return std::nullopt;
    return static_cast<uint16_t>(*word);
}

}  // namespace

std::optional<uint16_t> key_for_char(uint8_t c) {
    if (c == ' ') return key::SPACE;
    if (c >= 0xA1 && c <= 0xDF) return c;
    for (const ScanRow& row : kRows) {
        for (int i = 0; row.chars[i] != 0; ++i) {
            uint16_t scan = static_cast<uint16_t>((row.first_scan + i) << 8);
            if (static_cast<uint8_t>(row.chars[i]) == c || static_cast<uint8_t>(row.shifted[i]) == c)
                return static_cast<uint16_t>(scan | c);
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> key_for_code_point(uint32_t cp) {
    // The character's single-byte code, when it has one, typed as that byte.
    uint16_t code = 0;
    if (txt_unicode_to_sjis(cp, &code) == 0 || code > 0xFF) return std::nullopt;
    return key_for_char(static_cast<uint8_t>(code));
}

std::optional<CharKeys> keys_for_code_point(uint32_t cp) {
    uint16_t code = 0;
    if (txt_unicode_to_sjis(cp, &code) == 0) return std::nullopt;
    CharKeys keys;
    if (code <= 0xFF) {
        std::optional<uint16_t> word = key_for_char(static_cast<uint8_t>(code));
        if (!word) return std::nullopt;  // a control character
        keys.words[0] = *word;
        keys.count = 1;
        return keys;
    }
    keys.words = {static_cast<uint16_t>(code >> 8), static_cast<uint16_t>(code & 0xFF)};
    keys.count = 2;
    return keys;
}

TextKeys keys_for_text(std::string_view utf8, size_t max_chars) {
    TextKeys out;
    for (size_t at = 0; at < utf8.size(); ++out.characters) {
        std::optional<uint32_t> cp = next_code_point(utf8, &at);
        if (out.characters >= max_chars) continue;
        std::optional<CharKeys> keys = cp ? keys_for_code_point(*cp) : std::nullopt;
        if (!keys) {
            ++out.dropped;
            continue;
        }
        out.words.insert(out.words.end(), keys->words.begin(), keys->words.begin() + keys->count);
    }
    return out;
}

std::optional<uint32_t> next_code_point(std::string_view text, size_t* at) {
    uint32_t cp = 0;
    if (txt_utf8_next(text.data(), text.size(), at, &cp) == 0) return std::nullopt;
    return cp;
}

std::string describe_code_point(uint32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    char utf8[4];
    const int16_t n = txt_utf8_encode(cp, utf8);
    if (n == 0 || !shows(cp)) return name;
    return std::string(name) + " \"" + std::string(utf8, static_cast<size_t>(n)) + "\"";
}

std::optional<uint16_t> key_for_name(std::string_view name) {
    if (name.size() == 1) return printable_key(name[0]);
    if (std::optional<uint16_t> word = named_key(name)) return word;
    if (std::optional<uint16_t> word = function_key(name)) return word;
    return key_word_in_hex(name);
}

}  // namespace somarik::host
