// Inside the library: the built-in font's characters drawn by the text
// writers, inline, with the style's put operation and look fixed at compile
// time and what the device and the viewport say read once for a whole text.
#pragma once

#include <algorithm>
#include <cstdint>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

namespace somarik {

// How each style of the built-in font draws its glyphs: 1 bold, 3 underlined
// and 7 grey change the rows, 4 inverts, 5 exclusive-ors, 6 ORs; 0, 2 and
// any other style copy the glyph as it is. Returns
// f.template operator()<op, look>() with the style's put operation and look.
template <class F>
[[gnu::always_inline]] inline decltype(auto) with_style_drawing(uint16_t style, F&& f) {
    switch (style) {
    case TXT_STYLE_BOLD: return f.template operator()<COPY_PUT, GlyphLook::Bold>();
    case TXT_STYLE_UNDERLINE: return f.template operator()<COPY_PUT, GlyphLook::Underlined>();
    case TXT_STYLE_INVERSE: return f.template operator()<NOT_PUT, GlyphLook::Plain>();
    case TXT_STYLE_XOR: return f.template operator()<XOR_PUT, GlyphLook::Plain>();
    case TXT_STYLE_TRANSPARENT: return f.template operator()<OR_PUT, GlyphLook::Plain>();
    case TXT_STYLE_GREY: return f.template operator()<COPY_PUT, GlyphLook::Grey>();
    default: return f.template operator()<COPY_PUT, GlyphLook::Plain>();
    }
}

// What drawing characters needs to know: whether the screen's glyph buffers
// exist (no glyph is drawn without them), whether the viewport has its corner
// at the screen's (then the device's clipping is all the glyphs need), and
// the device's state. A writer of one character reads it where it stands
// (LiveFontRun); a writer of a text takes a copy once (FontRun), as drawing
// characters changes none of it.
struct LiveFontRun {
    bool screen_open = gfx_glyph_image != nullptr;
    bool viewport_at_corner = gfx_viewport.left == 0 && gfx_viewport.top == 0;
    const DeviceState& device = device_state;
};
struct FontRun {
    bool screen_open = gfx_glyph_image != nullptr;
    bool viewport_at_corner = gfx_viewport.left == 0 && gfx_viewport.top == 0;
    DeviceState device = device_state;
};

// Glyph rows at absolute (x, y) with the viewport elsewhere: a glyph wholly
// outside it is dropped, one across its edge cropped to it unless cropping
// is off, within the size of the work buffers.
void put_glyph_in_viewport(int x, int y, GlyphRows rows, int16_t op, GlyphLook look);

inline uint16_t glyph_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// txt_draw_char_abs for a style's put operation and look: the character's
// glyph at absolute (x, y), nothing at a negative x or y. The built-in font's
// glyphs have their hot spot at the corner and fit every buffer: 8x16, or
// the one-pixel blank. Returns the advance: the glyph's width, one more in
// bold.
template <int16_t op, GlyphLook look, class Run>
[[gnu::always_inline]] inline int16_t draw_font_char(const Run& run, int16_t x, int16_t y, uint8_t code) {
    const uint8_t* glyph = txt_font.glyphs[code];
    const int w = glyph_word(glyph + 2) + 1;
    const auto advance = static_cast<int16_t>(w + (look == GlyphLook::Bold ? 1 : 0));
    if (x < 0 || y < 0 || !run.screen_open) return advance;
    const uint8_t* rows = glyph + GLYPH_HEADER_BYTES;
    if (run.viewport_at_corner) {
        device_put_font_glyph<op, look>(run.device, x, y, rows, w);
    } else {
        put_glyph_in_viewport(x, y, GlyphRows{rows, w, glyph_word(glyph + 4) + 1}, op, look);
    }
    return advance;
}

// Whether a byte of a text is drawn as one of the built-in font's glyphs 8
// pixels wide, so that a run of such bytes may go to draw_font_run: the
// printable one-byte characters but the one-pixel blanks (FCh-FFh).
inline bool txt_is_run_byte(uint8_t b) { return b >= 0x20 && b < 0xFC && !txt_is_lead_byte(b); }

// Characters codes[0..n-1] (each txt_is_run_byte) from absolute (x, y), with
// a style's put operation and look, as draw_font_char draws each: those
// from the first on that lie wholly inside the viewport and the clip
// rectangle (as device_put_font_run takes them), drawn side by side. Returns
// the characters drawn (0 in bold or in a build without the run writer too);
// the caller draws the rest one by one.
template <int16_t op, GlyphLook look>
[[gnu::always_inline]] inline int draw_font_run(const FontRun& run, int16_t x, int16_t y, const uint8_t* codes, int n) {
    if constexpr (!DEVICE_FONT_RUNS || look == GlyphLook::Bold) {
        return 0;
    } else {
        if (x < 0 || y < 0 || !run.screen_open) return 0;
        int left = x, top = y;
        if (!run.viewport_at_corner) {
            const Rect& vp = gfx_viewport;
            if (x < vp.left || y < vp.top || x > vp.right || y + WHOLE_ROWS - 1 > vp.bottom) return 0;
            n = std::min(n, (vp.right - x + 1) / 8);
            left = x - vp.left;
            top = y - vp.top;
        }
        const FontRunGlyphs glyphs{txt_font.glyphs[0] + GLYPH_HEADER_BYTES, static_cast<int>(FONT_GLYPH_BYTES), codes, n};
        return device_put_font_run(left, top, glyphs, op, look);
    }
}

}  // namespace somarik
