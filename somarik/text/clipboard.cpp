// The clipboard: Shift-JIS text to and from the host's UTF-8 clipboard.
#include <somarik/text/clipboard.h>

#include <cstring>
#include <string>

#include <somarik/host/machine/devices.h>
#include <somarik/text/unicode.h>

namespace somarik {

namespace {

// CR LF and a lone CR as LF, the line end of the program's side.
std::string with_lf_line_ends(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

// Each whole character of the text, and U+FFFD for each piece of bytes that
// is none and for a NUL (a host's clipboard ends its text there).
std::string valid_utf8(const char* text, size_t length) {
    std::string out;
    out.reserve(length);
    char replacement[4];
    const int16_t replacement_size = txt_utf8_encode(TXT_REPLACE_UTF8, replacement);
    size_t at = 0;
    while (at < length) {
        const size_t from = at;
        uint32_t cp = 0;
        if (txt_utf8_next(text, length, &at, &cp) != 0 && cp != 0)
            out.append(text + from, at - from);
        else
            out.append(replacement, static_cast<size_t>(replacement_size));
    }
    return out;
}

// Where a text cut to at most room bytes ends: before the first character
// (or piece of bytes that is none) that does not fit whole.
size_t whole_characters(const std::string& text, size_t room) {
    size_t at = 0;
    while (at < text.size()) {
        size_t next = at;
        uint32_t cp = 0;
        txt_utf8_next(text.data(), text.size(), &next, &cp);
        if (next > room) break;
        at = next;
    }
    return at;
}

// The host's text with LF line ends, for a reader's out of size bytes (left
// empty). False when there is no room or the host holds no text.
bool host_text(char* out, size_t size, std::string* utf8) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    if (!host::clipboard_get_text(utf8) || utf8->empty()) return false;
    *utf8 = with_lf_line_ends(*utf8);
    return true;
}

}  // namespace

int16_t txt_clipboard_put(const char* text) {
    if (text == nullptr) text = "";
    const size_t length = std::strlen(text);
    const TxtConversion need = txt_sjis_to_utf8(text, length, nullptr, 0, TXT_REPLACE_UTF8);
    std::string utf8(need.written + 1, '\0');
    const TxtConversion done = txt_sjis_to_utf8(text, length, utf8.data(), utf8.size(), TXT_REPLACE_UTF8);
    utf8.resize(done.written);
    return host::clipboard_put_text(utf8) ? 1 : 0;
}

int16_t txt_clipboard_get(char* out, size_t size) {
    std::string utf8;
    if (!host_text(out, size, &utf8)) return 0;
    const TxtConversion done = txt_utf8_to_sjis(utf8.data(), utf8.size(), out, size, TXT_REPLACE_SJIS);
    return done.complete;
}

int16_t txt_clipboard_put_utf8(const char* text, size_t length) {
    if (text == nullptr) length = 0;
    return host::clipboard_put_text(valid_utf8(text, length)) ? 1 : 0;
}

int16_t txt_clipboard_get_utf8(char* out, size_t size) {
    std::string utf8;
    if (!host_text(out, size, &utf8)) return 0;
    const size_t kept = whole_characters(utf8, size - 1);
    std::memcpy(out, utf8.data(), kept);
    out[kept] = '\0';
    return kept == utf8.size() ? 1 : 0;
}

}  // namespace somarik
