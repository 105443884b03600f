// The width of a text as the local writer lays it out.
#include <climits>

#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr uint8_t LINE_FEED = 0x0A;
constexpr uint8_t TAB = 0x09;
constexpr uint8_t BLANK = 0x20;

}  // namespace

int16_t txt_width(const char* s) {
    if (s == nullptr) return 0;
    long widest = 0;
    long line = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(s); *p != 0; ++p) {
        const uint8_t b = *p;
        if (b == LINE_FEED) {
            line = 0;
            continue;
        }
        if (txt_is_lead_byte(b)) {
            if (p[1] == 0) break;  // a lead byte without its trail byte ends the text
            ++p;
            line += DBCS_ADVANCE;
        } else if (b >= BLANK) {
            line += txt_char_w;
        } else if (b == TAB) {
            line += static_cast<long>(txt_tab_width) * txt_char_w;
        }
        if (line > widest) widest = line;
        if (widest >= INT16_MAX) return INT16_MAX;
    }
    return static_cast<int16_t>(widest);
}

}  // namespace somarik
