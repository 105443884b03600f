#include <somarik/text/glyph.h>

#include <array>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/font.h>
#include <somarik/text/style.h>

namespace somarik {

uint8_t gfx_glyph_nocrop = 0;

namespace {

constexpr int IMAGE_HEADER_BYTES = 4;
// Rows that fit the image buffer after its header.
constexpr int IMAGE_ROWS_MAX = static_cast<int>(GFX_GLYPH_IMAGE_BYTES) - IMAGE_HEADER_BYTES;
// Rows of a glyph that a work buffer could hold cropped, with its header and two bytes of slack.
constexpr int WORK_ROWS_MAX = static_cast<int>(GFX_GLYPH_WORK_BYTES) - GLYPH_HEADER_BYTES - 2;
// Only the low bytes of the size fields reach the device: 256 pixels at most.
constexpr uint16_t SIZE_FIELD_MAX = 0xFF;

inline uint16_t read_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int row_bytes(int width) { return (width + 7) >> 3; }

// Glyph rows drawn with their top-left pixel at absolute (x, y). With the
// viewport at the screen's corner the device's clipping is enough; otherwise
// a glyph wholly outside the viewport is dropped and one across its edge
// cropped to it, unless cropping is off. A glyph is cropped within the size
// of the work buffers: one beyond it is not drawn.
[[gnu::noinline]] void put_rows(int gx, int gy, GlyphRows rows, int16_t op, GlyphLook look) {
    if (gfx_glyph_image == nullptr) return;
    const Rect& vp = gfx_viewport;
    if (vp.left == 0 && vp.top == 0) {
        device_put_glyph(gx, gy, rows, op, look, nullptr);
        return;
    }
    if (gx + rows.w <= vp.left || gx > vp.right || gy + rows.h <= vp.top || gy > vp.bottom) return;
    const bool crosses = gx < vp.left || gy < vp.top || gx + rows.w - 1 > vp.right || gy + rows.h - 1 > vp.bottom;
    const bool cropped = crosses && gfx_glyph_nocrop == 0;
    if (cropped && (gfx_glyph_work_a == nullptr || gfx_glyph_work_b == nullptr || row_bytes(rows.w) * rows.h > WORK_ROWS_MAX))
        return;
    const GlyphCrop crop{0, 0, vp.right - vp.left, vp.bottom - vp.top};
    device_put_glyph(gx - vp.left, gy - vp.top, rows, op, look, cropped ? &crop : nullptr);
}

// How each style of the built-in font draws its glyphs: 1 bold, 3 underlined
// and 7 grey change the rows, 4 inverts, 5 exclusive-ors, 6 ORs; 0, 2 and
// any other style copy the glyph as it is. Calls
// f.template operator()<op, look>() with the style's put operation and look.
template <class F>
[[gnu::always_inline]] inline void with_style_drawing(uint16_t style, F&& f) {
    switch (style) {
    case TXT_STYLE_BOLD: f.template operator()<COPY_PUT, GlyphLook::Bold>(); return;
    case TXT_STYLE_UNDERLINE: f.template operator()<COPY_PUT, GlyphLook::Underlined>(); return;
    case TXT_STYLE_INVERSE: f.template operator()<NOT_PUT, GlyphLook::Plain>(); return;
    case TXT_STYLE_XOR: f.template operator()<XOR_PUT, GlyphLook::Plain>(); return;
    case TXT_STYLE_TRANSPARENT: f.template operator()<OR_PUT, GlyphLook::Plain>(); return;
    case TXT_STYLE_GREY: f.template operator()<COPY_PUT, GlyphLook::Grey>(); return;
    default: f.template operator()<COPY_PUT, GlyphLook::Plain>(); return;
    }
}

}  // namespace

void gfx_put_glyph_abs(int16_t x, int16_t y, const uint8_t* glyph, int16_t op) {
    if (glyph == nullptr) return;
    const uint16_t w_field = read_word(glyph + 2);
    const uint16_t h_field = read_word(glyph + 4);
    // Sizes beyond 256, or rows beyond the image buffer, are not drawn.
    if ((w_field | h_field) > SIZE_FIELD_MAX) return;
    const GlyphRows rows{glyph + GLYPH_HEADER_BYTES, w_field + 1, h_field + 1};
    if (row_bytes(rows.w) * rows.h > IMAGE_ROWS_MAX) return;
    put_rows(x - static_cast<int8_t>(glyph[0]), y - static_cast<int8_t>(glyph[1]), rows, op, GlyphLook::Plain);
}

int16_t gfx_put_glyph(int16_t x, int16_t y, const uint8_t* glyph, int16_t op) {
    if (glyph == nullptr) return 0;
    const int right = x + gfx_origin_x + read_word(glyph + 2);  // x + width - 1
    const int bottom = y + gfx_origin_y + read_word(glyph + 4);
    if (right >= gfx_clip.right || right >= gfx_max_x) return 0;
    if (bottom >= gfx_clip.bottom || bottom >= gfx_max_y) return 0;
    gfx_put_glyph_abs(static_cast<int16_t>(x + gfx_origin_x), static_cast<int16_t>(y + gfx_origin_y), glyph, op);
    return 1;
}

int16_t txt_draw_char_abs(int16_t x, int16_t y, uint16_t code, uint16_t style) {
    // The built-in font's glyphs have their hot spot at the corner and fit
    // every buffer: 8x16, or the one-pixel blank.
    const uint8_t* glyph = txt_font.glyphs[code & 0xFF];
    const int w = read_word(glyph + 2) + 1;
    const auto advance = static_cast<int16_t>(w + (style == 1 ? 1 : 0));
    if (x < 0 || y < 0 || gfx_glyph_image == nullptr) return advance;
    with_style_drawing(style, [&]<int16_t op, GlyphLook look>() {
        if (gfx_viewport.left == 0 && gfx_viewport.top == 0) {
            device_put_font_glyph<op, look>(x, y, glyph + GLYPH_HEADER_BYTES, w);
        } else {
            put_rows(x, y, GlyphRows{glyph + GLYPH_HEADER_BYTES, w, read_word(glyph + 4) + 1}, op, look);
        }
    });
    return advance;
}

void text_glyph_reset_state() { gfx_glyph_nocrop = 0; }

}  // namespace somarik
