#include <somarik/text/glyph.h>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/glyph_internal.h>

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

inline int row_bytes(int width) { return (width + 7) >> 3; }

}  // namespace

// With the viewport at the screen's corner the device's clipping is enough.
// A glyph beyond the size of the work buffers is not cropped: not drawn.
void put_glyph_in_viewport(int gx, int gy, GlyphRows rows, int16_t op, GlyphLook look) {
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

void gfx_put_glyph_abs(int16_t x, int16_t y, const uint8_t* glyph, int16_t op) {
    if (glyph == nullptr) return;
    const uint16_t w_field = glyph_word(glyph + 2);
    const uint16_t h_field = glyph_word(glyph + 4);
    // Sizes beyond 256, or rows beyond the image buffer, are not drawn.
    if ((w_field | h_field) > SIZE_FIELD_MAX) return;
    const GlyphRows rows{glyph + GLYPH_HEADER_BYTES, w_field + 1, h_field + 1};
    if (row_bytes(rows.w) * rows.h > IMAGE_ROWS_MAX) return;
    put_glyph_in_viewport(x - static_cast<int8_t>(glyph[0]), y - static_cast<int8_t>(glyph[1]), rows, op, GlyphLook::Plain);
}

int16_t gfx_put_glyph(int16_t x, int16_t y, const uint8_t* glyph, int16_t op) {
    if (glyph == nullptr) return 0;
    const int right = x + gfx_origin_x + glyph_word(glyph + 2);  // x + width - 1
    const int bottom = y + gfx_origin_y + glyph_word(glyph + 4);
    if (right >= gfx_clip.right || right >= gfx_max_x) return 0;
    if (bottom >= gfx_clip.bottom || bottom >= gfx_max_y) return 0;
    gfx_put_glyph_abs(static_cast<int16_t>(x + gfx_origin_x), static_cast<int16_t>(y + gfx_origin_y), glyph, op);
    return 1;
}

int16_t txt_draw_char_abs(int16_t x, int16_t y, uint16_t code, uint16_t style) {
    return with_style_drawing(style, [&]<int16_t op, GlyphLook look>() {
        return draw_font_char<op, look>(LiveFontRun{}, x, y, static_cast<uint8_t>(code));
    });
}

void text_glyph_reset_state() { gfx_glyph_nocrop = 0; }

}  // namespace somarik
