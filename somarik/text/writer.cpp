#include <somarik/text/writer.h>
#include <somarik/text/writer_internal.h>

#include <algorithm>

#include <somarik/gfx/context.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/glyph.h>
#include <somarik/text/glyph_internal.h>
#include <somarik/text/style.h>

namespace somarik {

int16_t txt_tab_width = 8;

namespace {

// Line feeds of the absolute writer always move by the built-in font's height.
constexpr int16_t ABS_LINE_FEED = 16;
// The advance of each character of a run.
constexpr int CHAR_ADVANCE = 8;

// Whether the writers hand the byte to their steps' characters(): bytes of
// the font's 8-pixel glyphs, in a build with the run writer and a style that
// it draws.
template <GlyphLook look>
bool takes_runs(uint8_t b) {
    return DEVICE_FONT_RUNS && look != GlyphLook::Bold && txt_is_run_byte(b);
}

// The absolute writer's steps through a text: every byte but a line feed and
// a double-byte character shows its glyph. The cursor is kept here during the
// walk and given back to txt_screen_x and txt_screen_y at its end.
template <int16_t op, GlyphLook look>
struct AbsoluteSteps {
    FontRun run;
    int16_t line_start;
    int16_t x, y;

    void line_feed() {
        y = add16(y, ABS_LINE_FEED);
        x = line_start;
    }
    void pair(uint16_t code) {
        x = add16(x, txt_put_dbcs_abs(x, y, code, txt_style));
        run = FontRun{};  // the font source was asked for the pattern: read again what glyphs need
    }
    [[gnu::always_inline]] void character(uint8_t b) { x = add16(x, draw_font_char<op, look>(run, x, y, b)); }
    static bool run_byte(uint8_t b) { return takes_runs<look>(b); }
    // A run of characters: as many as fit drawn together, the rest one by one.
    void characters(const uint8_t* codes, int n) {
        const int drawn = draw_font_run<op, look>(run, x, y, codes, n);
        x = add16(x, drawn * CHAR_ADVANCE);
        for (int k = drawn; k < n; ++k) character(codes[k]);
    }
    void tab() { character(TEXT_TAB); }
    void control(uint8_t b) { character(b); }
};

// txt_putc's steps: the fit test of the character's cell, then draw(ax, ay)
// at its absolute place, which gives the advance.
template <class Draw>
[[gnu::always_inline]] inline int16_t put_local_char(Draw&& draw) {
    int16_t ax = 0;
    int16_t ay = 0;
    if (!txt_cell_fits(txt_char_w, &ax, &ay)) return 0;
    txt_local_x = add16(txt_local_x, draw(ax, ay));
    return 1;
}

// The local writer's steps: characters tested against the clip rectangle,
// tabs as blanks, other control bytes ignored.
template <int16_t op, GlyphLook look>
struct LocalSteps {
    FontRun run;
    int16_t line_start;

    void line_feed() {
        txt_local_y = add16(txt_local_y, txt_line_h);
        txt_local_x = line_start;
    }
    void pair(uint16_t code) {
        txt_put_dbcs(code);
        run = FontRun{};
    }
    [[gnu::always_inline]] void character(uint8_t b) {
        put_local_char([this, b](int16_t ax, int16_t ay) { return draw_font_char<op, look>(run, ax, ay, b); });
    }
    static bool run_byte(uint8_t b) { return takes_runs<look>(b); }
    // A run of characters: those whose cells pass the fit test (the first
    // ones: the test is on the right edge) drawn together as far as they can
    // be, the rest one by one.
    void characters(const uint8_t* codes, int n) {
        int16_t ax = 0;
        int16_t ay = 0;
        if (txt_local_x + CHAR_ADVANCE * n <= INT16_MAX && txt_cell_fits(txt_char_w, &ax, &ay)) {
            // Cell k fits while ax + 8k + txt_char_w stays left of both right edges.
            const int room = std::min<int>(gfx_clip.right, gfx_max_x) - txt_char_w - 1 - ax;
            const int drawn = draw_font_run<op, look>(run, ax, ay, codes, std::min(n, room / CHAR_ADVANCE + 1));
            txt_local_x = add16(txt_local_x, drawn * CHAR_ADVANCE);
            codes += drawn;
            n -= drawn;
        }
        for (int k = 0; k < n; ++k) character(codes[k]);
    }
    void tab() { txt_spaces(txt_tab_width); }
    void control(uint8_t) {}
};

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
    with_style_drawing(txt_style, [s]<int16_t op, GlyphLook look>() {
        AbsoluteSteps<op, look> steps{FontRun{}, txt_screen_x, txt_screen_x, txt_screen_y};
        walk_text(s, steps);
        txt_screen_x = steps.x;
        txt_screen_y = steps.y;
    });
    ptr_guard(1);
}

void txt_putc_abs(uint8_t c) {
    if (c < TEXT_BLANK) return;
    txt_screen_x = add16(txt_screen_x, txt_draw_char_abs(txt_screen_x, txt_screen_y, c, txt_style));
}

void txt_spaces_abs(int16_t n) {
    for (int16_t i = 0; i < n; ++i) txt_putc_abs(TEXT_BLANK);
}

int16_t txt_putc(uint8_t c) {
    return put_local_char([c](int16_t ax, int16_t ay) { return txt_draw_char_abs(ax, ay, c, txt_style); });
}

void txt_spaces(int16_t n) {
    for (int16_t i = 0; i < n; ++i) txt_putc(TEXT_BLANK);
}

void txt_draw(const char* s) {
    if (s == nullptr) return;
    ptr_guard(0);
    with_style_drawing(txt_style, [s]<int16_t op, GlyphLook look>() {
        LocalSteps<op, look> steps{FontRun{}, txt_local_x};
        walk_text(s, steps);
    });
    txt_goto(txt_local_x, txt_local_y);
    ptr_guard(1);
}

void txt_fit(const char* src, char* dst, int16_t len) {
    if (dst == nullptr) return;
    if (len < 0) len = 0;
    for (int16_t i = 0; i < len; ++i) dst[i] = static_cast<char>(TEXT_BLANK);
    if (src != nullptr) {
        for (int16_t i = 0; i < len; ++i) {
            const char c = src[i];
            // Below 20h as a signed byte: controls, and every byte from 80h up.
            dst[i] = static_cast<signed char>(c) < static_cast<signed char>(TEXT_BLANK) ? static_cast<char>(TEXT_BLANK) : c;
            if (c == 0) break;  // the NUL became a blank too
        }
    }
    dst[len] = 0;
}

void text_writer_reset_state() { txt_tab_width = 8; }

}  // namespace somarik
