// UTF-8 and Shift-JIS, one character at a time and as whole texts, through
// the JIS X 0208 tables of text/jis_unicode_table.cpp.
#include <somarik/text/unicode.h>

#include <algorithm>
#include <array>
#include <cstring>

#include <somarik/text/dbcs.h>
#include <somarik/text/jis_unicode_internal.h>
#include <somarik/text/sjis.h>

namespace somarik {

namespace {

constexpr uint32_t ASCII_LAST = 0x7F;
constexpr uint32_t HALF_KANA_FIRST = 0xFF61;  // U+FF61..U+FF9F are the bytes A1h..DFh
constexpr uint32_t HALF_KANA_LAST = 0xFF9F;
constexpr uint16_t HALF_KANA_BYTE_FIRST = 0xA1;
constexpr uint16_t HALF_KANA_BYTE_LAST = 0xDF;
constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr uint32_t SURROGATE_FIRST = 0xD800;
constexpr uint32_t SURROGATE_LAST = 0xDFFF;

// Other forms of JIS X 0208 characters that users type: the Windows code
// page's choices for seven of them, the em dash for the dash, and the yen
// sign and overline that Shift-JIS keeps in 5Ch and 7Eh where this system
// has ASCII. Sorted by code point.
struct Variant {
    uint32_t code_point;
    uint16_t sjis;
};
constexpr std::array<Variant, 9> VARIANTS = {{
    {0x00A5, 0x818F},  // YEN SIGN: FULLWIDTH YEN SIGN
    {0x2014, 0x815C},  // EM DASH: the JIS dash (U+2015)
    {0x203E, 0x8150},  // OVERLINE: FULLWIDTH MACRON
    {0x2225, 0x8161},  // PARALLEL TO: DOUBLE VERTICAL LINE
    {0xFF0D, 0x817C},  // FULLWIDTH HYPHEN-MINUS: MINUS SIGN
    {0xFF5E, 0x8160},  // FULLWIDTH TILDE: WAVE DASH
    {0xFFE0, 0x8191},  // FULLWIDTH CENT SIGN: CENT SIGN
    {0xFFE1, 0x8192},  // FULLWIDTH POUND SIGN: POUND SIGN
    {0xFFE2, 0x81CA},  // FULLWIDTH NOT SIGN: NOT SIGN
}};

bool is_character(uint32_t cp) { return cp <= LAST_CODE_POINT && (cp < SURROGATE_FIRST || cp > SURROGATE_LAST); }

int16_t jis_x0208_sjis(uint32_t cp, uint16_t* code) {
    const auto& table = jis::UNICODE_TO_SJIS;
    auto it = std::lower_bound(table.begin(), table.end(), cp,
                               [](const jis::UnicodeSjis& entry, uint32_t key) { return entry.code_point < key; });
    if (it != table.end() && it->code_point == cp) {
        *code = it->sjis;
        return 1;
    }
    for (const Variant& v : VARIANTS) {
        if (v.code_point == cp) {
            *code = v.sjis;
            return 1;
        }
    }
    return 0;
}

// One source character's output: its bytes, or nothing when it had no code.
struct Piece {
    size_t source_bytes = 1;
    std::array<char, 4> bytes{};
    int16_t count = 0;
    bool converted = false;
};

// The Shift-JIS bytes of a code as a converted piece: one byte, or a
// double-byte code's lead and trail.
void put_sjis(uint16_t code, Piece* p) {
    p->converted = true;
    if (code > 0xFF) {
        p->bytes[0] = static_cast<char>(code >> 8);
        p->bytes[1] = static_cast<char>(code & 0xFF);
        p->count = 2;
    } else {
        p->bytes[0] = static_cast<char>(code);
        p->count = 1;
    }
}

Piece utf8_piece(const char* src, size_t len, size_t at) {
    Piece p;
    size_t next = at;
    uint32_t cp = 0;
    uint16_t code = 0;
    const int16_t decoded = txt_utf8_next(src, len, &next, &cp);
    p.source_bytes = next - at;
    if (decoded != 0 && txt_unicode_to_sjis(cp, &code) != 0) put_sjis(code, &p);
    return p;
}

Piece sjis_piece(const char* src, size_t len, size_t at) {
    Piece p;
    const auto lead = static_cast<uint8_t>(src[at]);
    uint16_t code = lead;
    if (txt_is_lead_byte(lead)) {
        // A lead byte without its trail byte is unconverted alone.
        if (at + 1 >= len || !txt_is_trail_byte(static_cast<uint8_t>(src[at + 1]))) return p;
        code = static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(src[at + 1]));
        p.source_bytes = 2;
    }
    uint32_t cp = 0;
    if (txt_sjis_to_unicode(code, &cp) == 0) return p;
    p.count = txt_utf8_encode(cp, p.bytes.data());
    p.converted = true;
    return p;
}

// The destination: bytes go in while they fit with room for the closing
// NUL; without a buffer they are only counted.
class Output {
public:
    Output(char* dst, size_t size) : dst_(dst), size_(size) {}
    bool fits(size_t n) const { return dst_ == nullptr || (written_ < size_ && n < size_ - written_); }
    void put(const char* bytes, size_t n) {
        if (dst_ != nullptr) std::memcpy(dst_ + written_, bytes, n);
        written_ += n;
    }
    void close() {
        if (dst_ != nullptr && size_ > 0) dst_[written_] = '\0';
    }
    size_t written() const { return written_; }

private:
    char* dst_;
    size_t size_;
    size_t written_ = 0;
};

template <class NextPiece>
TxtConversion convert(const char* src, size_t src_len, char* dst, size_t dst_size, const Piece& replacement,
                      NextPiece next_piece) {
    if (src == nullptr) src_len = 0;
    TxtConversion r = {0, 0, 0, 0, 1};
    bool any_unconverted = false;
    Output out(dst, dst_size);
    size_t at = 0;
    while (at < src_len) {
        const Piece p = next_piece(src, src_len, at);
        const Piece& shown = p.converted ? p : replacement;
        if (!out.fits(static_cast<size_t>(shown.count))) {
            r.complete = 0;
            break;
        }
        out.put(shown.bytes.data(), static_cast<size_t>(shown.count));
        if (!p.converted) {
            if (!any_unconverted) r.first_unconverted = at;
            any_unconverted = true;
            ++r.unconverted;
        }
        at += p.source_bytes;
    }
    out.close();
    r.read = at;
    r.written = out.written();
    if (!any_unconverted) r.first_unconverted = at;
    return r;
}

}  // namespace

int16_t txt_unicode_to_sjis(uint32_t cp, uint16_t* code) {
    if (cp <= ASCII_LAST) {
        *code = static_cast<uint16_t>(cp);
        return 1;
    }
    if (cp >= HALF_KANA_FIRST && cp <= HALF_KANA_LAST) {
        *code = static_cast<uint16_t>(cp - HALF_KANA_FIRST + HALF_KANA_BYTE_FIRST);
        return 1;
    }
    return jis_x0208_sjis(cp, code);
}

int16_t txt_sjis_to_unicode(uint16_t code, uint32_t* cp) {
    if (code <= ASCII_LAST) {
        *cp = code;
        return 1;
    }
    if (code >= HALF_KANA_BYTE_FIRST && code <= HALF_KANA_BYTE_LAST) {
        *cp = code - HALF_KANA_BYTE_FIRST + HALF_KANA_FIRST;
        return 1;
    }
    if (!txt_is_lead_byte(static_cast<uint8_t>(code >> 8)) || !txt_is_trail_byte(static_cast<uint8_t>(code & 0xFF)))
        return 0;
    const uint16_t jis_code = txt_sjis_to_jis(code);
    const int row = (jis_code >> 8) - jis::FIRST;
    const int cell = (jis_code & 0xFF) - jis::FIRST;
    if (row < 0 || row >= jis::SIDE || cell < 0 || cell >= jis::SIDE) return 0;
    const uint16_t found = jis::JIS_TO_UNICODE[static_cast<size_t>(row * jis::SIDE + cell)];
    if (found == 0) return 0;
    *cp = found;
    return 1;
}

int16_t txt_utf8_next(const char* text, size_t len, size_t* at, uint32_t* code_point) {
    if (text == nullptr || *at >= len) return 0;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[*at + i]); };
    const uint8_t lead = byte(0);
    const size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0) {
        ++*at;
        return 0;
    }
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    const size_t available = std::min(length, len - *at);
    size_t taken = 1;
    for (; taken < available && (byte(taken) & 0xC0) == 0x80; ++taken) cp = cp << 6 | (byte(taken) & 0x3Fu);
    *at += taken;
    if (taken < length) return 0;  // cut short: the lead byte and the continuation bytes it had
    constexpr std::array<uint32_t, 5> SMALLEST = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[length] || !is_character(cp)) return 0;
    *code_point = cp;
    return 1;
}

int16_t txt_utf8_encode(uint32_t cp, char out[4]) {
    if (!is_character(cp)) return 0;
    auto put = [&](int i, uint32_t v) { out[i] = static_cast<char>(static_cast<uint8_t>(v)); };
    if (cp < 0x80) {
        put(0, cp);
        return 1;
    }
    if (cp < 0x800) {
        put(0, 0xC0 | cp >> 6);
        put(1, 0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        put(0, 0xE0 | cp >> 12);
        put(1, 0x80 | (cp >> 6 & 0x3F));
        put(2, 0x80 | (cp & 0x3F));
        return 3;
    }
    put(0, 0xF0 | cp >> 18);
    put(1, 0x80 | (cp >> 12 & 0x3F));
    put(2, 0x80 | (cp >> 6 & 0x3F));
    put(3, 0x80 | (cp & 0x3F));
    return 4;
}

TxtConversion txt_utf8_to_sjis(const char* src, size_t src_len, char* dst, size_t dst_size, uint32_t replacement) {
    Piece shown;
    uint16_t code = 0;
    if (replacement != TXT_REPLACE_NONE && txt_unicode_to_sjis(replacement, &code) != 0) put_sjis(code, &shown);
    return convert(src, src_len, dst, dst_size, shown, utf8_piece);
}

TxtConversion txt_sjis_to_utf8(const char* src, size_t src_len, char* dst, size_t dst_size, uint32_t replacement) {
    Piece shown;
    if (replacement != TXT_REPLACE_NONE) shown.count = txt_utf8_encode(replacement, shown.bytes.data());
    return convert(src, src_len, dst, dst_size, shown, sjis_piece);
}

}  // namespace somarik
