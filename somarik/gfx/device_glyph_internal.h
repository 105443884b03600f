// Inside the library: a glyph's rows put straight into the frame, for the
// text writers. A glyph's bits go from its record to the screen bytes in one
// pass, with a style's change of each row made on the way; no image is built.
// The built-in font's glyphs are put inline from here, so that a writer of
// characters goes from its text to the frame with no call between; that is
// why the text writers include the kernel's internal state through this file.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_internal.h>

namespace somarik {

// How a style of the built-in font changes each row of a glyph of one-byte
// rows on its way to the screen.
enum class GlyphLook : uint8_t {
    Plain,
    Bold,  // each row ORed with itself one pixel to the right
    Underlined,  // row 15 of the record all ink
    Grey,  // even rows keep their odd columns, odd rows their even ones
};

// The rows of a glyph: w x h pixels, ceil(w / 8) bytes a row, padding bits 0.
// The byte before `rows` may be read (the record's header).
struct GlyphRows {
    const uint8_t* rows;
    int w, h;
};

// A rectangle in the device's own coordinates (relative to the viewport's
// corner, as putimage takes them), edges inclusive.
struct GlyphCrop {
    int left, top, right, bottom;
};

// Puts the glyph's top-left pixel at (left, top), viewport-relative, with op
// (COPY_PUT ... NOT_PUT; any other is ignored), clipped as putimage clips and,
// when `crop` is given, to it as well. The pixels are those putimage would
// draw for an image of the changed rows. Any look but Plain needs one-byte
// rows. Nothing is drawn outside graphics mode.
void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop);

// ---- whole glyphs of the built-in font's shape: 16 one-byte rows, w (1 to 8)
// pixels wide. Inline, so that the text writers' characters go from their
// rows to the frame with no call between; the checks are device_put_glyph's.

constexpr int WHOLE_ROWS = 16;
constexpr int UNDERLINE_ROW = 15;  // the row an underline fills, counted in the record

// A row's change by a look: row i of the record holding the bits r.
[[gnu::always_inline]] inline uint8_t look_row(GlyphLook look, uint8_t r, int i) {
    switch (look) {
    case GlyphLook::Bold: return static_cast<uint8_t>(r | r >> 1);
    case GlyphLook::Underlined: return i == UNDERLINE_ROW ? uint8_t{0xFF} : r;
    case GlyphLook::Grey: return static_cast<uint8_t>(r & ((i & 1) != 0 ? 0xAA : 0x55));
    default: return r;
    }
}

// The put operation op (COPY_PUT ... NOT_PUT) on one screen byte or pair d,
// the glyph's bits already cut to its pixels m.
template <int16_t op, class V>
[[gnu::always_inline]] inline V combine_glyph_bits(V d, V bits, V m) {
    if constexpr (op == XOR_PUT) return static_cast<V>(d ^ bits);
    if constexpr (op == OR_PUT) return static_cast<V>(d | bits);
    if constexpr (op == AND_PUT) return static_cast<V>(d & (bits | ~m));
    if constexpr (op == NOT_PUT) return static_cast<V>((d & ~m) | (bits ^ m));
    return static_cast<V>((d & ~m) | bits);
}

// One screen byte or pair, read or written (any alignment).
template <class V>
[[gnu::always_inline]] inline V read_screen(const uint8_t* p) { V v; std::memcpy(&v, p, sizeof v); return v; }
template <class V>
[[gnu::always_inline]] inline void write_screen(uint8_t* p, V v) { std::memcpy(p, &v, sizeof v); }

// One row (bits r, its leftmost pixel in bit 7) shifted right by s and laid
// across two screen bytes, as a 16-bit word in memory order: the first byte
// takes r >> s, the second the bits shifted out of it.
inline uint16_t row_across_pair(uint8_t r, int s) { return std::rotr(static_cast<uint16_t>(r), s); }

// Row i of a whole glyph, changed by the look and cut to the width mask,
// shifted for its screen byte (V uint8_t: the row lies inside it from bit s
// on) or its two screen bytes (V uint16_t, in memory order). The row is read
// on its own, as a volatile byte: GCC's vectorizer otherwise loads all 16
// rows as one vector, stores it on the stack and reads the bytes back (a
// fifth of an aligned glyph's time).
template <class V, GlyphLook look>
[[gnu::always_inline]] inline V glyph_row_bits(const uint8_t* rows, int i, int s, uint8_t width_mask) {
    const uint8_t row = static_cast<const volatile uint8_t*>(rows)[i];
    const auto r = static_cast<uint8_t>(look_row(look, row, i) & width_mask);
    if constexpr (sizeof(V) == 2) return row_across_pair(r, s);
    return static_cast<V>(r >> s);
}

constexpr int GLYPH_ROW_GROUP = 4;

// Rows first + i of a whole glyph combined with their screen bytes. Written
// out row by row (not as a loop, which the compiler would gather into vector
// registers through the stack), and every row's screen bytes read before any
// is written: the processor then has no store to see past for its loads.
template <int16_t op, GlyphLook look, class V, int... i>
[[gnu::always_inline]] inline void put_glyph_rows_of(std::integer_sequence<int, i...>, int first, const uint8_t* rows,
                                                     uint8_t* dst, int s, uint8_t width_mask) {
    V m = static_cast<V>(width_mask >> s);
    if constexpr (sizeof(V) == 2) m = row_across_pair(width_mask, s);
    const V screen[] = {read_screen<V>(dst + (first + i) * DEVICE_STRIDE)...};
    (write_screen(dst + (first + i) * DEVICE_STRIDE,
                  combine_glyph_bits<op, V>(screen[i], glyph_row_bits<V, look>(rows, first + i, s, width_mask), m)),
     ...);
}

// All 16 rows, GLYPH_ROW_GROUP at a time; V as above.
template <int16_t op, GlyphLook look, class V, int... group>
[[gnu::always_inline]] inline void put_glyph_groups(std::integer_sequence<int, group...>, const uint8_t* rows, uint8_t* dst,
                                                    int s, uint8_t width_mask) {
    (put_glyph_rows_of<op, look, V>(std::make_integer_sequence<int, GLYPH_ROW_GROUP>{}, group * GLYPH_ROW_GROUP, rows, dst, s,
                                    width_mask),
     ...);
}
template <int16_t op, GlyphLook look, class V>
[[gnu::always_inline]] inline void put_glyph_rows(const uint8_t* rows, uint8_t* dst, int s, uint8_t width_mask) {
    put_glyph_groups<op, look, V>(std::make_integer_sequence<int, WHOLE_ROWS / GLYPH_ROW_GROUP>{}, rows, dst, s, width_mask);
}

// A glyph narrower than 8 pixels (the font's one-pixel blank), its rows
// inside one screen byte each or across two.
template <int16_t op, GlyphLook look>
[[gnu::noinline]] void put_narrow_glyph(const uint8_t* rows, uint8_t* dst, int s, int w) {
    const auto width_mask = static_cast<uint8_t>(0xFF00u >> w);
    if (s + w > 8) {
        put_glyph_rows<op, look, uint16_t>(rows, dst, s, width_mask);
    } else {
        put_glyph_rows<op, look, uint8_t>(rows, dst, s, width_mask);
    }
}

// A glyph of 16 one-byte rows, w pixels wide, at absolute (x, y) where the
// clip rectangle cuts it: the visible part row by row. op is COPY_PUT ...
// NOT_PUT.
void device_put_font_glyph_cut(int x, int y, const uint8_t* rows, int w, int16_t op, GlyphLook look);

// ---- runs of the built-in font's whole glyphs, 8 pixels wide side by side
// in one line: written row by row, eight glyphs' bytes of a row at a time, so
// that a screen byte two shifted glyphs share is written once.

// Whether this build has the run writer (it needs the vector unit's byte
// shuffles); without it every glyph goes through device_put_font_glyph.
#if defined(__SSE2__) && !defined(__OPTIMIZE_SIZE__)
constexpr bool DEVICE_FONT_RUNS = true;
#else
constexpr bool DEVICE_FONT_RUNS = false;
#endif
constexpr int FONT_RUN_STEP = 8;  // glyphs the run writer takes at a time

// The glyphs of a run: codes[0..n-1], the 16 one-byte rows of code c's glyph
// at rows + c * stride, every glyph 8 pixels wide.
struct FontRunGlyphs {
    const uint8_t* rows;
    int stride;
    const uint8_t* codes;
    int n;
};

// The glyphs of the run side by side, the first's top-left pixel at (left,
// top), viewport-relative, with op (COPY_PUT ... NOT_PUT) and a look other
// than Bold: the glyphs from the first on that lie wholly inside the clip
// rectangle (fewer, a multiple of FONT_RUN_STEP, where the last ones lie in
// the row's last 8 bytes). The pixels are those device_put_font_glyph draws
// for each. Returns the glyphs drawn: 0 outside graphics mode, for Bold, or
// in a build without the run writer too.
int device_put_font_run(int left, int top, const FontRunGlyphs& glyphs, int16_t op, GlyphLook look);

// The whole glyphs' writer goes inline into each writer of characters; a
// build for size (the board's, -Os) calls one copy of it for each put
// operation and look instead.
#if defined(__OPTIMIZE_SIZE__)
#define SOMARIK_FONT_GLYPH_PUT [[gnu::noinline]]
#else
#define SOMARIK_FONT_GLYPH_PUT [[gnu::always_inline]] inline
#endif

// device_put_glyph with op and look fixed, for a glyph of 16 one-byte rows,
// w (1 to 8) pixels wide, with no crop: the built-in font's characters. `d`
// is device_state, or a copy of it that a writer of a whole text takes once
// (drawing glyphs changes none of it), so that the compiler need not read it
// again after each glyph's writes.
template <int16_t op, GlyphLook look>
SOMARIK_FONT_GLYPH_PUT void device_put_font_glyph(const DeviceState& d, int left, int top, const uint8_t* rows, int w) {
    static_assert(op >= COPY_PUT && op <= NOT_PUT);
    if (!d.graphics) return;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    if (x < d.clip_left || x + w - 1 > d.clip_right || y < d.clip_top || y + WHOLE_ROWS - 1 > d.clip_bottom) {
        device_put_font_glyph_cut(x, y, rows, w, op, look);
        return;
    }
    // A whole glyph lies on the screen: both bytes of a pair are in its rows.
    const int s = x & 7;
    uint8_t* dst = device_row(y) + (x >> 3);
    device_touched();
    if (w != 8) {
        put_narrow_glyph<op, look>(rows, dst, s, w);
    } else if (s == 0) {
        put_glyph_rows<op, look, uint8_t>(rows, dst, 0, 0xFF);
    } else {
        put_glyph_rows<op, look, uint16_t>(rows, dst, s, 0xFF);
    }
}

}  // namespace somarik
