#include <somarik/text/glyph.h>

#include <cstring>
#include <utility>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/font.h>

namespace somarik {

uint8_t gfx_glyph_nocrop = 0;

namespace {

constexpr int IMAGE_HEADER_BYTES = 4;
// Rows that fit the image buffer after its header.
constexpr int IMAGE_ROWS_MAX = static_cast<int>(GFX_GLYPH_IMAGE_BYTES) - IMAGE_HEADER_BYTES;
// A glyph cropped in a work buffer needs its header and two bytes of slack.
constexpr int WORK_ROWS_MAX = static_cast<int>(GFX_GLYPH_WORK_BYTES) - GLYPH_HEADER_BYTES - 2;
// Only the low bytes of the size fields reach the device: 256 pixels at most.
constexpr uint16_t SIZE_FIELD_MAX = 0xFF;
constexpr int FONT_ROWS = static_cast<int>(FONT_GLYPH_BYTES) - GLYPH_HEADER_BYTES;

inline uint16_t read_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void write_word(uint8_t* p, int value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
inline int row_bytes(int width) { return (width + 7) >> 3; }

// Copies rows; the small sizes of characters (16 and 32 bytes) take two
// fixed-size, possibly overlapping, moves instead of a string copy.
inline void copy_rows(uint8_t* dst, const uint8_t* src, int n) {
    if (n >= 8 && n <= 16) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n > 16 && n <= 32) {
        std::memcpy(dst, src, 16);
        std::memcpy(dst + n - 16, src + n - 16, 16);
    } else {
        std::memcpy(dst, src, static_cast<size_t>(n));
    }
}

// Shifts every row left by s bits: each output byte takes the top bits of the
// byte to its right. Rows are read with src_stride and written with dst_stride.
void shift_rows_left(const uint8_t* src, int src_stride, uint8_t* dst, int dst_stride, int rows, int s) {
    const int whole = s >> 3;
    const int bits = s & 7;
    const int available = src_stride - whole;  // bytes of a row from the first kept one
    for (int r = 0; r < rows; ++r) {
        const uint8_t* in = src + r * src_stride + whole;
        uint8_t* out = dst + r * dst_stride;
        if (bits == 0) {
            std::memcpy(out, in, static_cast<size_t>(dst_stride));
            continue;
        }
        for (int i = 0; i < dst_stride; ++i) {
            const int next = i + 1 < available ? in[i + 1] : 0;
            out[i] = static_cast<uint8_t>(in[i] << bits | next >> (8 - bits));
        }
    }
}

// Keeps the first dst_stride bytes of every row.
void keep_row_starts(const uint8_t* src, int src_stride, uint8_t* dst, int dst_stride, int rows) {
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + r * dst_stride, src + r * src_stride, static_cast<size_t>(dst_stride));
}

// Where a glyph lands and which rows go to the device.
struct Placement {
    int x, y;  // absolute top-left corner
    int w, h;
    const uint8_t* rows;  // w and h describe them: row_bytes(w) bytes per row
};

// Crops the glyph to the viewport on copies in the two work buffers, writing
// every new size into the image buffer's header. False when nothing is left.
bool crop_to_viewport(Placement* p, const uint8_t* glyph, uint8_t* image) {
    const Rect& vp = gfx_viewport;
    const int record = GLYPH_HEADER_BYTES + row_bytes(p->w) * p->h;
    std::memcpy(gfx_glyph_work_a, glyph, static_cast<size_t>(record));
    std::memcpy(gfx_glyph_work_b, glyph, static_cast<size_t>(record));
    uint8_t* cur = gfx_glyph_work_a + GLYPH_HEADER_BYTES;
    uint8_t* other = gfx_glyph_work_b + GLYPH_HEADER_BYTES;
    int stride = row_bytes(p->w);

    if (p->x < vp.left) {
        const int s = vp.left - p->x;
        const int w = p->w - s;
        shift_rows_left(cur, stride, other, row_bytes(w), p->h, s);
        std::swap(cur, other);
        p->w = w;
        p->x = vp.left;
        stride = row_bytes(w);
        write_word(image, p->w - 1);
    }
    if (p->y < vp.top) {
        const int skip = vp.top - p->y;
        p->h -= skip;
        std::memcpy(other, cur + skip * stride, static_cast<size_t>(p->h * stride));
        std::swap(cur, other);
        p->y = vp.top;
        write_word(image + 2, p->h - 1);
    }
    if (p->x + p->w - 1 > vp.right) {
        const int w = vp.right - p->x + 1;
        if (w < 1) return false;  // an inverted viewport leaves nothing
        keep_row_starts(cur, stride, other, row_bytes(w), p->h);
        std::swap(cur, other);
        p->w = w;
        write_word(image, p->w - 1);
    }
    if (p->y + p->h - 1 > vp.bottom) {
        p->h = vp.bottom - p->y + 1;
        if (p->h < 1) return false;
        write_word(image + 2, p->h - 1);
    }
    p->rows = cur;
    return true;
}

// The viewport does not start at the screen's corner: the glyph is dropped
// when it lies wholly outside, cropped unless cropping is off, then moved to
// device coordinates.
void put_glyph_in_viewport(Placement p, const uint8_t* glyph, uint8_t* image, int16_t op) {
    const Rect& vp = gfx_viewport;
    if (p.x + p.w <= vp.left || p.x > vp.right || p.y + p.h <= vp.top || p.y > vp.bottom) return;
    const bool crosses = p.x < vp.left || p.y < vp.top || p.x + p.w - 1 > vp.right || p.y + p.h - 1 > vp.bottom;
    if (crosses && gfx_glyph_nocrop == 0) {
        // A glyph too big for the work buffers is not drawn rather than overrun them.
        if (gfx_glyph_work_a == nullptr || gfx_glyph_work_b == nullptr) return;
        if (row_bytes(p.w) * p.h > WORK_ROWS_MAX) return;
        if (!crop_to_viewport(&p, glyph, image)) return;
    }
    const int x = p.x - vp.left;
    const int y = p.y - vp.top;
    const int count = row_bytes(image[0] + 1) * (image[2] + 1);
    copy_rows(image + IMAGE_HEADER_BYTES, p.rows, count);
    putimage(static_cast<int16_t>(x), static_cast<int16_t>(y), image, op);
}

// Each style's change of a font glyph's rows.
void make_bold(uint8_t* rows) {
    for (int i = 0; i < FONT_ROWS; ++i) rows[i] = static_cast<uint8_t>(rows[i] | rows[i] >> 1);
}
void make_underlined(uint8_t* rows) { rows[FONT_ROWS - 1] = 0xFF; }
void make_grey(uint8_t* rows) {
    for (int i = 0; i < FONT_ROWS; i += 2) {
        rows[i] &= 0x55;
        rows[i + 1] &= 0xAA;
    }
}

}  // namespace

void gfx_put_glyph_abs(int16_t x, int16_t y, const uint8_t* glyph, int16_t op) {
    uint8_t* image = gfx_glyph_image;
    if (image == nullptr || glyph == nullptr) return;
    const uint16_t w_field = read_word(glyph + 2);
    const uint16_t h_field = read_word(glyph + 4);
    // Sizes beyond 256, or rows beyond the image buffer, are not drawn: the
    // buffers must never be overrun.
    if ((w_field | h_field) > SIZE_FIELD_MAX) return;
    const int w = w_field + 1;
    const int h = h_field + 1;
    const int rows = row_bytes(w) * h;
    if (rows > IMAGE_ROWS_MAX) return;

    const int gx = x - static_cast<int8_t>(glyph[0]);
    const int gy = y - static_cast<int8_t>(glyph[1]);
    std::memcpy(image, glyph + 2, IMAGE_HEADER_BYTES);
    if (gfx_viewport.left == 0 && gfx_viewport.top == 0) {
        // The device's own clipping is enough here.
        copy_rows(image + IMAGE_HEADER_BYTES, glyph + GLYPH_HEADER_BYTES, rows);
        putimage(static_cast<int16_t>(gx), static_cast<int16_t>(gy), image, op);
        return;
    }
    put_glyph_in_viewport(Placement{gx, gy, w, h, glyph + GLYPH_HEADER_BYTES}, glyph, image, op);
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
    const uint8_t* glyph = txt_font.glyphs[code & 0xFF];
    const int16_t advance = static_cast<int16_t>(read_word(glyph + 2) + 1 + (style == 1 ? 1 : 0));
    if (x < 0 || y < 0) return advance;
    switch (style) {
    case 1:
    case 3:
    case 7: {
        uint8_t copy[FONT_GLYPH_BYTES];
        std::memcpy(copy, glyph, FONT_GLYPH_BYTES);
        uint8_t* rows = copy + GLYPH_HEADER_BYTES;
        if (style == 1)
            make_bold(rows);
        else if (style == 3)
            make_underlined(rows);
        else
            make_grey(rows);
        gfx_put_glyph_abs(x, y, copy, COPY_PUT);
        break;
    }
    case 4: gfx_put_glyph_abs(x, y, glyph, NOT_PUT); break;
    case 5: gfx_put_glyph_abs(x, y, glyph, XOR_PUT); break;
    case 6: gfx_put_glyph_abs(x, y, glyph, OR_PUT); break;
    default: gfx_put_glyph_abs(x, y, glyph, COPY_PUT); break;
    }
    return advance;
}

void text_glyph_reset_state() { gfx_glyph_nocrop = 0; }

}  // namespace somarik
