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
    if (out == nullptr || size == 0) return 0;
    out[0] = '\0';
    std::string utf8;
    if (!host::clipboard_get_text(&utf8) || utf8.empty()) return 0;
    utf8 = with_lf_line_ends(utf8);
    const TxtConversion done = txt_utf8_to_sjis(utf8.data(), utf8.size(), out, size, TXT_REPLACE_SJIS);
    return done.complete;
}

}  // namespace somarik
