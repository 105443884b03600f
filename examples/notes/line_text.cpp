#include "notes/line_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <somarik/text/dbcs.h>
#include <somarik/text/unicode.h>

namespace notes {

namespace {

using somarik::txt_is_lead_byte;

// ---- the stand-in codes: lead bytes 85h and 86h (rows 9 to 12), each with
// its 188 trail bytes 40h-7Eh and 80h-FCh
constexpr uint8_t STAND_IN_LEAD = 0x85;
constexpr size_t TRAILS_PER_LEAD = 188;
constexpr size_t LOW_TRAILS = 0x7E - 0x40 + 1;  // 40h-7Eh; 7Fh is no trail byte
constexpr uint8_t LOW_TRAIL_FIRST = 0x40;
constexpr uint8_t HIGH_TRAIL_FIRST = 0x80;
constexpr uint8_t HIGH_TRAIL_LAST = 0xFC;
constexpr uint32_t REPLACEMENT = 0xFFFD;
constexpr uint32_t DELETE_CHAR = 0x7F;
constexpr uint32_t FIRST_PRINTABLE = 0x20;

uint16_t stand_in_code(size_t k) {
    k = std::min(k, NOTES_STAND_INS - 1);
    const auto lead = static_cast<uint16_t>(STAND_IN_LEAD + k / TRAILS_PER_LEAD);
    const size_t t = k % TRAILS_PER_LEAD;
    const auto trail = static_cast<uint16_t>(t < LOW_TRAILS ? LOW_TRAIL_FIRST + t : HIGH_TRAIL_FIRST + (t - LOW_TRAILS));
    return static_cast<uint16_t>(lead << 8 | trail);
}

size_t stand_in_number(uint16_t code) {
    const size_t lead = (code >> 8) - STAND_IN_LEAD;
    const auto trail = static_cast<uint8_t>(code & 0xFF);
    const size_t t = trail >= HIGH_TRAIL_FIRST ? LOW_TRAILS + (trail - HIGH_TRAIL_FIRST) : trail - LOW_TRAIL_FIRST;
    return lead * TRAILS_PER_LEAD + t;
}

// ---- one character of a line's bytes, as the screen takes it

enum class Kind { SHOWN, TAB, UNSHOWN };

struct Char {
    Kind kind;
    uint16_t code;  // SHOWN: its Shift-JIS code (below 100h a single byte)
    size_t at;  // where its bytes start
    size_t size;  // and how many they are
};

Kind kind_of(uint32_t cp, uint16_t* code) {
    if (cp == '\t') return Kind::TAB;
    if (cp < FIRST_PRINTABLE || cp == DELETE_CHAR) return Kind::UNSHOWN;
    return somarik::txt_unicode_to_sjis(cp, code) != 0 ? Kind::SHOWN : Kind::UNSHOWN;
}

// The character at *at, which moves past it; bytes that are no character
// come as one unshown piece, as far as the decoder takes them.
Char next_char(std::string_view bytes, size_t* at) {
    Char c{Kind::UNSHOWN, 0, *at, 0};
    uint32_t cp = 0;
    const bool decoded = somarik::txt_utf8_next(bytes.data(), bytes.size(), at, &cp) != 0;
    c.size = *at - c.at;
    if (decoded) c.kind = kind_of(cp, &c.code);
    return c;
}

void append_code(std::string* out, uint16_t code) {
    if (code > 0xFF) out->push_back(static_cast<char>(code >> 8));
    out->push_back(static_cast<char>(code & 0xFF));
}

// Where the unshown pieces of a line's bytes are, in order.
struct Piece {
    size_t at, size;
};

std::vector<Piece> unshown_pieces(std::string_view bytes) {
    std::vector<Piece> pieces;
    for (size_t at = 0; at < bytes.size();) {
        const Char c = next_char(bytes, &at);
        if (c.kind == Kind::UNSHOWN) pieces.push_back({c.at, c.size});
    }
    return pieces;
}

void append_utf8(std::string* out, uint32_t cp) {
    char buffer[4];
    const int16_t n = somarik::txt_utf8_encode(cp, buffer);
    out->append(buffer, static_cast<size_t>(n));
}

// One Shift-JIS character of a shown text at i: its code and its size.
uint16_t shown_code_at(std::string_view shown, size_t i, size_t* size) {
    const auto b = static_cast<uint8_t>(shown[i]);
    if (txt_is_lead_byte(b) && i + 1 < shown.size()) {
        *size = 2;
        return static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(shown[i + 1]));
    }
    *size = 1;
    return b;
}

}  // namespace

bool is_stand_in(uint16_t code) {
    const auto lead = static_cast<uint8_t>(code >> 8);
    const auto trail = static_cast<uint8_t>(code & 0xFF);
    const bool trail_ok = (trail >= LOW_TRAIL_FIRST && trail < LOW_TRAIL_FIRST + LOW_TRAILS) ||
                          (trail >= HIGH_TRAIL_FIRST && trail <= HIGH_TRAIL_LAST);
    return (lead == STAND_IN_LEAD || lead == STAND_IN_LEAD + 1) && trail_ok;
}

ShownLine shown_from_bytes(std::string_view bytes, size_t max_columns) {
    ShownLine line;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t next = at;
        const Char c = next_char(bytes, &next);
        const uint16_t code = c.kind == Kind::UNSHOWN ? stand_in_code(line.stand_ins) : c.code;
        // A column a byte: a double-byte character takes two.
        const size_t columns =
            c.kind == Kind::TAB ? NOTES_TAB_COLUMNS - line.columns % NOTES_TAB_COLUMNS : code > 0xFF ? 2 : 1;
        if (line.columns + columns > max_columns) return line;
        if (c.kind == Kind::TAB)
            line.text.append(columns, ' ');
        else
            append_code(&line.text, code);
        line.columns += columns;
        if (c.kind == Kind::UNSHOWN) ++line.stand_ins;
        at = next;
    }
    line.complete = true;
    return line;
}

std::string bytes_from_shown(std::string_view shown, std::string_view original) {
    std::vector<Piece> pieces;
    bool pieces_found = false;
    std::string out;
    for (size_t i = 0; i < shown.size();) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, i, &size);
        i += size;
        if (size == 2 && is_stand_in(code)) {
            if (!pieces_found) pieces = unshown_pieces(original);
            pieces_found = true;
            const size_t k = stand_in_number(code);
            if (k < pieces.size()) {
                out.append(original.substr(pieces[k].at, pieces[k].size));
                continue;
            }
        }
        uint32_t cp = 0;
        append_utf8(&out, somarik::txt_sjis_to_unicode(code, &cp) != 0 ? cp : REPLACEMENT);
    }
    return out;
}

ShownLine shown_cut(std::string_view shown, size_t max_columns) {
    ShownLine line;
    for (size_t i = 0; i < shown.size();) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, i, &size);
        if (line.columns + size > max_columns) {
            line.text = shown.substr(0, i);
            return line;
        }
        if (size == 2 && is_stand_in(code)) ++line.stand_ins;
        line.columns += size;
        i += size;
    }
    line.text = shown;
    line.complete = true;
    return line;
}

std::string shown_stand_ins_moved(std::string_view shown, size_t by) {
    std::string out;
    for (size_t i = 0; i < shown.size();) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, i, &size);
        i += size;
        append_code(&out, size == 2 && is_stand_in(code) ? stand_in_code(stand_in_number(code) + by) : code);
    }
    return out;
}

size_t shown_columns(std::string_view shown) { return shown_cut(shown, SIZE_MAX).columns; }

std::string without_trailing_blanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace notes
