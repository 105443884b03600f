// The width of a text as the local writer lays it out.
#include <cstdint>

#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/text/writer_internal.h>

namespace somarik {

namespace {

// The widths that the local writer gives a text's lines, the widest kept.
struct WidthSteps {
    int64_t widest = 0;
    int64_t line = 0;

    void add(int64_t pixels) {
        line += pixels;
        if (line > widest) widest = line;
    }
    void line_feed() { line = 0; }
    void pair(uint16_t) { add(DBCS_ADVANCE); }
    void character(uint8_t) { add(txt_char_w); }
    void tab() { add(int64_t{txt_tab_width} * txt_char_w); }
    void control(uint8_t) {}
};

}  // namespace

int16_t txt_width(const char* s) {
    if (s == nullptr) return 0;
    WidthSteps steps;
    walk_text(s, steps);
    return static_cast<int16_t>(steps.widest < INT16_MAX ? steps.widest : INT16_MAX);
}

}  // namespace somarik
