// Inside the library: the fit test that the local writers and the
// double-byte writer share, and the walk through a text that the writers and
// the measure share.
#pragma once

#include <cstdint>

#include <somarik/text/dbcs.h>

namespace somarik {

// The local writers' fit test for a cell of width pixels at the local cursor:
// 1 when it ends at least two pixels before the clip rectangle's right and
// bottom edges and the screen's, and starts at or below the clip top and the
// screen top (the left edge is not tested). The cell's absolute position goes
// to *ax, *ay either way.
int16_t txt_cell_fits(int16_t width, int16_t* ax, int16_t* ay);

constexpr uint8_t TEXT_LINE_FEED = 0x0A;
constexpr uint8_t TEXT_TAB = 0x09;
constexpr uint8_t TEXT_BLANK = 0x20;

// The bytes of a text up to its NUL, as the writers take them, each handed
// to one step: steps.line_feed(); steps.pair(code) for a double-byte
// character (lead byte * 256 + trail byte; a lead byte without its trail
// byte ends the text); steps.character(b) from 20h up; steps.tab();
// steps.control(b) for the other bytes below 20h. Steps that have
// characters(p, n) take each run of bytes that `run_byte` accepts (a subset
// of the bytes for steps.character) there instead, n >= 1.
template <class Steps>
[[gnu::always_inline]] inline void walk_text(const char* s, Steps& steps) {
    for (const auto* p = reinterpret_cast<const uint8_t*>(s); *p != 0; ++p) {
        const uint8_t b = *p;
        if constexpr (requires { steps.characters(p, 1); }) {
            if (Steps::run_byte(b)) {
                const uint8_t* end = p + 1;
                while (Steps::run_byte(*end)) ++end;
                steps.characters(p, static_cast<int>(end - p));
                p = end - 1;
                continue;
            }
        }
        if (b == TEXT_LINE_FEED) {
            steps.line_feed();
        } else if (txt_is_lead_byte(b)) {
            if (p[1] == 0) return;
            ++p;
            steps.pair(static_cast<uint16_t>(b << 8 | *p));
        } else if (b >= TEXT_BLANK) {
            steps.character(b);
        } else if (b == TEXT_TAB) {
            steps.tab();
        } else {
            steps.control(b);
        }
    }
}

}  // namespace somarik
