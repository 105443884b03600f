// Showing a line's UTF-8 as Shift-JIS with numbered stand-ins for what has no
// code, and writing a shown text back with each stand-in's piece.
#include <somarik/text/kept_text.h>

#include <algorithm>
#include <array>
#include <cstring>

#include <somarik/text/dbcs.h>

namespace somarik {

namespace {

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
    k = std::min(k, TXT_STAND_INS - 1);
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
    return txt_unicode_to_sjis(cp, code) != 0 ? Kind::SHOWN : Kind::UNSHOWN;
}

// The character at *at, which moves past it; bytes that are no character
// come as one unshown piece, as far as the decoder takes them.
Char next_char(const char* bytes, size_t len, size_t* at) {
    Char c{Kind::UNSHOWN, 0, *at, 0};
    uint32_t cp = 0;
    const bool decoded = txt_utf8_next(bytes, len, at, &cp) != 0;
    c.size = *at - c.at;
    if (decoded) c.kind = kind_of(cp, &c.code);
    return c;
}

// Bytes into a destination of a given size, always leaving room for the NUL;
// with no destination it only counts.
struct Output {
    char* dst;
    size_t size;
    size_t written = 0;
    bool fits(size_t n) const { return dst == nullptr || written + n < size; }
    void put(const char* bytes, size_t n) {
        if (dst != nullptr) std::memcpy(dst + written, bytes, n);
        written += n;
    }
    void close() const {
        if (dst != nullptr && size > 0) dst[std::min(written, size - 1)] = '\0';
    }
};

// A character's bytes: a Shift-JIS code, or blanks for a tab.
size_t code_bytes(uint16_t code, char out[2]) {
    if (code > 0xFF) {
        out[0] = static_cast<char>(code >> 8);
        out[1] = static_cast<char>(code & 0xFF);
        return 2;
    }
    out[0] = static_cast<char>(code);
    return 1;
}

// Where the unshown pieces of a line's bytes are, in order (the first
// TXT_STAND_INS of them).
struct Pieces {
    struct Piece {
        size_t at, size;
    };
    std::array<Piece, TXT_STAND_INS> piece;
    size_t count = 0;
};

void find_pieces(const char* bytes, size_t len, Pieces* out) {
    for (size_t at = 0; at < len && out->count < TXT_STAND_INS;) {
        const Char c = next_char(bytes, len, &at);
        if (c.kind == Kind::UNSHOWN) out->piece[out->count++] = {c.at, c.size};
    }
}

// One Shift-JIS character of a shown text at i: its code and its size.
uint16_t shown_code_at(const char* shown, size_t len, size_t i, size_t* size) {
    const auto b = static_cast<uint8_t>(shown[i]);
    if (txt_is_lead_byte(b) && i + 1 < len) {
        *size = 2;
        return static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(shown[i + 1]));
    }
    *size = 1;
    return b;
}

}  // namespace

int16_t txt_is_stand_in(uint16_t code) {
    const auto lead = static_cast<uint8_t>(code >> 8);
    const auto trail = static_cast<uint8_t>(code & 0xFF);
    const bool trail_ok = (trail >= LOW_TRAIL_FIRST && trail < LOW_TRAIL_FIRST + LOW_TRAILS) ||
                          (trail >= HIGH_TRAIL_FIRST && trail <= HIGH_TRAIL_LAST);
    return (lead == STAND_IN_LEAD || lead == STAND_IN_LEAD + 1) && trail_ok ? 1 : 0;
}

TxtShown txt_shown_from_utf8(const char* src, size_t src_len, size_t max_columns, char* dst, size_t dst_size) {
    TxtShown shown{0, 0, 0, 0, 0};
    Output out{dst, dst_size};
    if (src == nullptr) src_len = 0;
    static constexpr char BLANKS[TXT_TAB_COLUMNS + 1] = "        ";
    while (shown.read < src_len) {
        size_t next = shown.read;
        const Char c = next_char(src, src_len, &next);
        const uint16_t code = c.kind == Kind::UNSHOWN ? stand_in_code(shown.stand_ins) : c.code;
        char bytes[2];
        const size_t n = c.kind == Kind::TAB ? TXT_TAB_COLUMNS - shown.columns % TXT_TAB_COLUMNS : code_bytes(code, bytes);
        // A column a byte: a double-byte character takes two, a tab its blanks.
        if (shown.columns + n > max_columns || !out.fits(n)) break;
        out.put(c.kind == Kind::TAB ? BLANKS : bytes, n);
        shown.columns += n;
        if (c.kind == Kind::UNSHOWN) ++shown.stand_ins;
        shown.read = next;
    }
    shown.complete = shown.read >= src_len ? 1 : 0;
    shown.written = out.written;
    out.close();
    return shown;
}

TxtConversion txt_utf8_from_shown(const char* shown, size_t shown_len, const char* original, size_t original_len,
                                  char* dst, size_t dst_size) {
    TxtConversion result{0, 0, 0, 0, 0};
    Output out{dst, dst_size};
    if (shown == nullptr) shown_len = 0;
    if (original == nullptr) original_len = 0;
    Pieces pieces;
    bool pieces_found = false;
    size_t i = 0;
    while (i < shown_len) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, shown_len, i, &size);
        char utf8[4];
        const char* bytes = utf8;
        size_t n = 0;
        if (size == 2 && txt_is_stand_in(code) != 0) {
            if (!pieces_found) find_pieces(original, original_len, &pieces);
            pieces_found = true;
            const size_t k = stand_in_number(code);
            if (k < pieces.count) {
                bytes = original + pieces.piece[k].at;
                n = pieces.piece[k].size;
            }
        }
        if (bytes == utf8) {
            uint32_t cp = 0;
            if (txt_sjis_to_unicode(code, &cp) == 0) {
                if (result.unconverted++ == 0) result.first_unconverted = i;
                cp = REPLACEMENT;
            }
            n = static_cast<size_t>(txt_utf8_encode(cp, utf8));
        }
        if (!out.fits(n)) break;
        out.put(bytes, n);
        i += size;
    }
    result.read = i;
    if (result.unconverted == 0) result.first_unconverted = i;
    result.complete = i >= shown_len ? 1 : 0;
    result.written = out.written;
    out.close();
    return result;
}

}  // namespace somarik
