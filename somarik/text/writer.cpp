#include <somarik/text/writer.h>
#include <somarik/text/writer_internal.h>

#include <somarik/gfx/context.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

namespace somarik {

int16_t txt_tab_width = 8;

namespace {

constexpr uint8_t LINE_FEED = 0x0A;
constexpr uint8_t TAB = 0x09;
constexpr uint8_t BLANK = 0x20;
// Line feeds of the absolute writer always move by the built-in font's height.
constexpr int16_t ABS_LINE_FEED = 16;

inline uint16_t pair_code(uint8_t lead, uint8_t trail) { return static_cast<uint16_t>(lead << 8 | trail); }

}  // namespace

int16_t txt_cell_fits(int16_t width, int16_t* ax, int16_t* ay) {
    const int x = txt_local_x + gfx_origin_x;
    const int y = txt_local_y + gfx_origin_y;
    *ax = static_cast<int16_t>(x);
    *ay = static_cast<int16_t>(y);
    if (y < gfx_clip.top || y < 0) return 0;
    if (x + width >= gfx_clip.right || x + width >= gfx_max_x) return 0;
    if (y + txt_line_h >= gfx_clip.bottom || y + txt_line_h >= gfx_max_y) return 0;
    return 1;
}

void txt_draw_abs(const char* s) {
    if (s == nullptr) return;
    ptr_guard(0);
    const int16_t line_start = txt_screen_x;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(s); *p != 0; ++p) {
        const uint8_t b = *p;
        if (txt_is_lead_byte(b)) {
            if (p[1] == 0) break;  // a lead byte without its trail byte ends the text
            ++p;
            txt_screen_x = add16(txt_screen_x, txt_put_dbcs_abs(txt_screen_x, txt_screen_y, pair_code(b, *p), txt_style));
        } else if (b == LINE_FEED) {
            txt_screen_y = add16(txt_screen_y, ABS_LINE_FEED);
            txt_screen_x = line_start;
        } else {
            txt_screen_x = add16(txt_screen_x, txt_draw_char_abs(txt_screen_x, txt_screen_y, b, txt_style));
        }
    }
    ptr_guard(1);
}

void txt_putc_abs(uint8_t c) {
    if (c < BLANK) return;
    txt_screen_x = add16(txt_screen_x, txt_draw_char_abs(txt_screen_x, txt_screen_y, c, txt_style));
}

void txt_spaces_abs(int16_t n) {
    for (int16_t i = 0; i < n; ++i) txt_putc_abs(BLANK);
}

int16_t txt_putc(uint8_t c) {
    int16_t ax = 0;
    int16_t ay = 0;
    if (!txt_cell_fits(txt_char_w, &ax, &ay)) return 0;
    txt_local_x = add16(txt_local_x, txt_draw_char_abs(ax, ay, c, txt_style));
    return 1;
}

void txt_spaces(int16_t n) {
    for (int16_t i = 0; i < n; ++i) txt_putc(BLANK);
}

void txt_draw(const char* s) {
    if (s == nullptr) return;
    ptr_guard(0);
    const int16_t line_start = txt_local_x;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(s); *p != 0; ++p) {
        const uint8_t b = *p;
        if (b == LINE_FEED) {
            txt_local_y = add16(txt_local_y, txt_line_h);
            txt_local_x = line_start;
        } else if (txt_is_lead_byte(b)) {
            if (p[1] == 0) break;
            ++p;
            txt_put_dbcs(pair_code(b, *p));
        } else if (b >= BLANK) {
            txt_putc(b);
        } else if (b == TAB) {
            txt_spaces(txt_tab_width);
        }
        // Any other control byte is ignored.
    }
    txt_goto(txt_local_x, txt_local_y);
    ptr_guard(1);
}

void txt_fit(const char* src, char* dst, int16_t len) {
    if (dst == nullptr) return;
    if (len < 0) len = 0;
    for (int16_t i = 0; i < len; ++i) dst[i] = static_cast<char>(BLANK);
    if (src != nullptr) {
        for (int16_t i = 0; i < len; ++i) {
            const char c = src[i];
            // Below 20h as a signed byte: controls, and every byte from 80h up.
            dst[i] = static_cast<signed char>(c) < static_cast<signed char>(BLANK) ? static_cast<char>(BLANK) : c;
            if (c == 0) break;  // the NUL became a blank too
        }
    }
    dst[len] = 0;
}

void text_writer_reset_state() { txt_tab_width = 8; }

}  // namespace somarik
