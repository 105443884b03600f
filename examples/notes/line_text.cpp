/*
 * Turns a line's UTF-8 bytes into the Shift-JIS text shown and back, and cuts, measures and
 * renumbers that text. Both conversions call the library twice, first without a buffer to learn
 * the size, then to fill the string. Cutting and renumbering step through the text one character
 * at a time, and a character takes as many columns as bytes, 1 or 2.
 */
#include "notes/line_text.h"

#include <algorithm>
#include <cstdint>

#include <somarik/text/dbcs.h>
#include <somarik/text/kept_text.h>

namespace notes {

using namespace somarik;

namespace {

// One Shift-JIS character of a shown text at i: its code and its size.
uint16_t shown_code_at(std::string_view shown, size_t i, size_t* size) {
    const auto b = static_cast<uint8_t>(shown[i]);
    // A lead byte that ends the text counts as a single byte, so no trail byte is read past the
    // end.
    if (txt_is_lead_byte(b) && i + 1 < shown.size()) {
        *size = 2;
        return static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(shown[i + 1]));
    }
    *size = 1;
    return b;
}

// The stand-in codes in their order, two bytes each, as the library shows
// a line of as many pieces it cannot show.
const std::string& stand_in_codes() {
    static const std::string codes = shown_from_bytes(std::string(TXT_STAND_INS, '\x01'), SIZE_MAX).text;
    return codes;
}

}  // namespace

bool is_stand_in(uint16_t code) { return txt_is_stand_in(code) != 0; }

// The library's kept text, in a string: its size first, then the text.
ShownLine shown_from_bytes(std::string_view bytes, size_t max_columns) {
    const TxtShown need = txt_shown_from_utf8(bytes.data(), bytes.size(), max_columns, nullptr, 0);
    ShownLine line;
    line.text.resize(need.written + 1);
    const TxtShown done =
        txt_shown_from_utf8(bytes.data(), bytes.size(), max_columns, line.text.data(), line.text.size());
    line.text.resize(done.written);
    line.columns = done.columns;
    line.complete = done.complete != 0;
    line.stand_ins = done.stand_ins;
    return line;
}

std::string bytes_from_shown(std::string_view shown, std::string_view original) {
    const TxtConversion need =
        txt_utf8_from_shown(shown.data(), shown.size(), original.data(), original.size(), nullptr, 0);
    std::string out(need.written + 1, '\0');
    const TxtConversion done =
        txt_utf8_from_shown(shown.data(), shown.size(), original.data(), original.size(), out.data(), out.size());
    out.resize(done.written);
    return out;
}

ShownLine shown_cut(std::string_view shown, size_t max_columns) {
    ShownLine line;
    for (size_t i = 0; i < shown.size();) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, i, &size);
        // With a limit of 3, two double-byte characters give only the first (2 columns), as the
        // second would reach 4; complete then stays false.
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
    const std::string& codes = stand_in_codes();
    std::string out;
    for (size_t i = 0; i < shown.size();) {
        size_t size = 0;
        const uint16_t code = shown_code_at(shown, i, &size);
        const size_t at = size == 2 && is_stand_in(code) ? codes.find(shown.substr(i, 2)) : std::string::npos;
        if (at != std::string::npos && at % 2 == 0) {
            const size_t k = std::min(at / 2 + by, TXT_STAND_INS - 1);  // past the last, all show the last
            out.append(codes, 2 * k, 2);
        } else {
            out.append(shown.substr(i, size));
        }
        i += size;
    }
    return out;
}

size_t shown_columns(std::string_view shown) { return shown_cut(shown, SIZE_MAX).columns; }

std::string without_trailing_blanks(std::string_view text) {
    // A text of blanks alone gives npos and so an empty string. A blank (0x20) is no Shift-JIS
    // trail byte, so no double-byte character is cut in half.
    const size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace notes
