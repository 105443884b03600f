/*
 * Maps typed characters and script key names to BIOS key words. key_for_char does the lookup in
 * the rows of the US layout, and the code point and name functions both hand single characters to
 * it. next_code_point comes before them when the input is UTF-8; its caller has to compare the
 * position with the end of the text, since an empty result also stands for a malformed sequence.
 */
#include <somarik/host/run/keys.h>

#include <array>
#include <cctype>

namespace somarik::host {

namespace {

// Scan codes of the US layout, by character.
struct ScanRow {
    const char* chars;  // unshifted, then shifted in the same order
    const char* shifted;
    uint8_t first_scan;
};
// Keys in a row have consecutive scan codes, so the index in the string is the offset from
// first_scan. Both strings of a row must have the same length, as one index reads both.
constexpr std::array<ScanRow, 4> kRows = {{
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
}};

bool equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for a negative char, which a byte from 80h up can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

struct NamedKey {
    const char* name;
    uint16_t word;
};
constexpr std::array<NamedKey, 16> kNamed = {{
    {"Enter", key::ENTER}, {"Esc", key::ESC}, {"Backspace", key::BACKSPACE}, {"Tab", key::TAB},
    {"ShiftTab", key::SHIFT_TAB},
    {"Space", key::SPACE}, {"Up", key::UP}, {"Down", key::DOWN}, {"Left", key::LEFT},
    {"Right", key::RIGHT}, {"PgUp", key::PGUP}, {"PgDn", key::PGDN}, {"Home", key::HOME},
    {"End", key::END}, {"Ins", key::INS}, {"Del", key::DEL},
}};

}  // namespace

std::optional<uint16_t> key_for_char(uint8_t c) {
    if (c == ' ') return key::SPACE;
    // Half-width katakana: the high byte, the scan code, stays zero.
    if (c >= 0xA1 && c <= 0xDF) return c;
    for (const ScanRow& row : kRows) {
        for (int i = 0; row.chars[i] != 0; ++i) {
            // For 'G', index 4 in the third row, the scan code is 0x1E + 4 = 0x22 and the word
            // 0x2247; 'g' gives 0x2267, the same scan code with its own character.
            uint16_t scan = static_cast<uint16_t>((row.first_scan + i) << 8);
            if (static_cast<uint8_t>(row.chars[i]) == c || static_cast<uint8_t>(row.shifted[i]) == c)
                return static_cast<uint16_t>(scan | c);
        }
    }
    return std::nullopt;
}

std::optional<uint16_t> key_for_code_point(uint32_t cp) {
    constexpr uint32_t HALF_WIDTH_FIRST = 0xFF61;  // U+FF61..U+FF9F are the bytes A1h..DFh
    constexpr uint32_t HALF_WIDTH_LAST = 0xFF9F;
    constexpr uint32_t HALF_WIDTH_BYTE = 0xA1;
    if (cp >= 0x20 && cp <= 0x7E) return key_for_char(static_cast<uint8_t>(cp));
    // U+FF71 becomes 0xFF71 - 0xFF61 + 0xA1 = 0xB1.
    if (cp >= HALF_WIDTH_FIRST && cp <= HALF_WIDTH_LAST)
        return key_for_char(static_cast<uint8_t>(cp - HALF_WIDTH_FIRST + HALF_WIDTH_BYTE));
    return std::nullopt;
}

std::optional<uint32_t> next_code_point(std::string_view text, size_t* at) {
    if (*at >= text.size()) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    uint8_t lead = byte(*at);
    // The high bits of the lead byte give the length; 0 marks a continuation byte or F8h and
    // above, which start no sequence.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || *at + length > text.size()) {
        ++*at;
        return std::nullopt;
    }
    // Keeps the payload bits of the lead byte. E3 81 82 has length 3, so the mask is 0x0F and cp
    // starts as 3; the two other bytes make it 0xC1 and then 0x3042.
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        uint8_t b = byte(*at + i);
        if ((b & 0xC0) != 0x80) {
            ++*at;
            return std::nullopt;
        }
        cp = cp << 6 | (b & 0x3Fu);
    }
    // Smallest code point that needs each length, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    constexpr std::array<uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
    *at += length;
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

std::optional<uint16_t> key_for_name(std::string_view name) {
    // Comes before the names, so "F" is the letter and not an unfinished function key. A blank is
    // refused here and has to be written as Space.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (c > 0x20 && c < 0x7F) return key_for_char(c);
        return std::nullopt;
    }
    for (const NamedKey& k : kNamed)
        if (equal_nocase(name, k.name)) return k.word;
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        // Neighbouring function keys differ by one scan code: F10 is 0x3B00 + 0x0900 = 0x4400. F11
        // and F12 are refused.
        if (n >= 1 && n <= 10) return static_cast<uint16_t>(key::F1 + ((n - 1) << 8));
        return std::nullopt;
    }
    // At most four digits after 0x, so the value fits the 16-bit word.
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') && name.size() <= 6) {
        uint32_t v = 0;
        for (size_t i = 2; i < name.size(); ++i) {
            int d = std::isdigit(static_cast<unsigned char>(name[i])) ? name[i] - '0'
                    : std::isxdigit(static_cast<unsigned char>(name[i]))
                        ? std::tolower(static_cast<unsigned char>(name[i])) - 'a' + 10
                        : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        if (v == 0) return std::nullopt;  // a zero word is no key at all
        return static_cast<uint16_t>(v);
    }
    return std::nullopt;
}

}  // namespace somarik::host
