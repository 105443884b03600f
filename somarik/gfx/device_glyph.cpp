// Glyphs straight into the frame: the text writers' path from a glyph's rows
// to the screen bytes, the style's change of each row made on the way.
//
// A glyph of the built-in font is 8 pixels wide at most, one byte a row, so
// each of its rows lands on one screen byte, or on two neighbouring ones when
// it does not start on a byte. A whole 16-row glyph (the usual case) is put by
// the inline writers of device_glyph_internal.h, one byte or one 16-bit word
// a row; here are the same writers for callers that give the put operation
// and look at run time, and the glyphs that the clip cuts (row by row). A
// whole 16 x 16 double-byte glyph goes to device_wide_glyph.cpp; a cropped
// one, or one of any other size, takes the image rows' path.
#include <somarik/gfx/device_glyph_internal.h>

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>
#include <somarik/gfx/device_wide_glyph_internal.h>

namespace somarik {

namespace {

// A whole glyph of one-byte rows by put operation and look, for the callers
// that give them at run time.
using FontGlyphPut = void (*)(int left, int top, const uint8_t* rows, int w);
template <int16_t op, GlyphLook look>
void put_font_glyph(int left, int top, const uint8_t* rows, int w) {
    device_put_font_glyph<op, look>(device_state, left, top, rows, w);
}
template <int16_t op>
constexpr std::array<FontGlyphPut, 4> font_glyph_puts_of() {
    return {put_font_glyph<op, GlyphLook::Plain>, put_font_glyph<op, GlyphLook::Bold>,
            put_font_glyph<op, GlyphLook::Underlined>, put_font_glyph<op, GlyphLook::Grey>};
}
constexpr std::array<std::array<FontGlyphPut, 4>, NOT_PUT + 1> FONT_GLYPH_PUTS = {
    font_glyph_puts_of<COPY_PUT>(), font_glyph_puts_of<XOR_PUT>(), font_glyph_puts_of<OR_PUT>(),
    font_glyph_puts_of<AND_PUT>(), font_glyph_puts_of<NOT_PUT>()};

// What the visible part of a glyph of one-byte rows covers: rows vy0..vy1,
// pixels vx0..vx1, the glyph's pixel 0 at absolute x, its top row at y.
struct Visible {
    int x, y;
    int vx0, vx1, vy0, vy1;
};

template <RowOp op>
void put_cut_rows(const uint8_t* rows, uint8_t width_mask, GlyphLook look, const Visible& v) {
    const int b0 = floor_div(v.x, 8), s = v.x - 8 * b0;
    // The visible pixels of the two bytes b0 and b0 + 1, as bits of the pair.
    const int first = v.vx0 - 8 * b0, last = v.vx1 - 8 * b0;  // 0..15, first <= last
    const unsigned seen = (0xFFFFu >> first) & (0xFFFFu << (15 - last)) & 0xFFFFu;
    const auto m0 = static_cast<uint8_t>(seen >> 8), m1 = static_cast<uint8_t>(seen);
    for (int yy = v.vy0; yy <= v.vy1; ++yy) {
        const int i = yy - v.y;
        const unsigned pair = static_cast<unsigned>(look_row(look, rows[i], i) & width_mask) << 8 >> s;
        // Byte b0 is off the screen (-1) or byte b0 + 1 past the row's end
        // only where their masks are empty.
        uint8_t* row = device_row(yy);
        if (m0 != 0) row[b0] = combine_masked<op, uint8_t>(row[b0], static_cast<uint8_t>(pair >> 8), m0);
        if (m1 != 0) row[b0 + 1] = combine_masked<op, uint8_t>(row[b0 + 1], static_cast<uint8_t>(pair), m1);
    }
}

void put_cut(int16_t op, const uint8_t* rows, uint8_t width_mask, GlyphLook look, const Visible& v) {
    switch (op) {
    case XOR_PUT: put_cut_rows<RowOp::Xor>(rows, width_mask, look, v); break;
    case OR_PUT: put_cut_rows<RowOp::Or>(rows, width_mask, look, v); break;
    case AND_PUT: put_cut_rows<RowOp::And>(rows, width_mask, look, v); break;
    case NOT_PUT: put_cut_rows<RowOp::Not>(rows, width_mask, look, v); break;
    default: put_cut_rows<RowOp::Copy>(rows, width_mask, look, v); break;
    }
}

// Any glyph but a whole one of one-byte rows inside the clip rectangle, at
// absolute (x, y), cut to the clip rectangle and, when `crop` is given
// (viewport-relative), to it as well.
void put_glyph_in_box(int x, int y, const GlyphRows& glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    const DeviceState& d = device_state;
    ClipBox box = device_clip_box();
    if (crop != nullptr) {
        box.left = std::max(box.left, crop->left + d.viewport.left);
        box.top = std::max(box.top, crop->top + d.viewport.top);
        box.right = std::min(box.right, crop->right + d.viewport.left);
        box.bottom = std::min(box.bottom, crop->bottom + d.viewport.top);
    }
    if (glyph.w > 8) {
        put_image_rows(glyph.rows, glyph.w, glyph.h, x, y, box, op);
        return;
    }
    const Visible v{x, y, std::max(x, box.left), std::min(x + glyph.w - 1, box.right), std::max(y, box.top),
                    std::min(y + glyph.h - 1, box.bottom)};
    if (v.vx0 > v.vx1 || v.vy0 > v.vy1) return;
    put_cut(op, glyph.rows, static_cast<uint8_t>(0xFF00u >> glyph.w), look, v);
    device_touched();
}

#if defined(__SSE2__)

// ---- the run writer. A vector of 16 bytes holds either the 16 rows of one
// glyph, or two rows (2r and 2r + 1, 8 bytes each) of eight glyphs side by
// side, in screen order: glyph k's byte at k.
using Bytes16 = __m128i;

template <GlyphLook look>
[[gnu::always_inline]] inline Bytes16 look_rows(Bytes16 rows) {
    if constexpr (look == GlyphLook::Underlined) return rows | _mm_set_epi8(-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if constexpr (look == GlyphLook::Grey) return rows & _mm_set1_epi16(static_cast<int16_t>(0xAA55));  // even rows 55h
    return rows;
}

// The rows of eight glyphs (g[k]: glyph k's 16 rows) turned into eight
// vectors of two rows each (out[r]: rows 2r and 2r + 1).
[[gnu::always_inline]] inline void rows_of_eight(const Bytes16 (&g)[FONT_RUN_STEP], Bytes16 (&out)[FONT_RUN_STEP]) {
    const Bytes16 t0 = _mm_unpacklo_epi8(g[0], g[1]), t1 = _mm_unpackhi_epi8(g[0], g[1]);
    const Bytes16 t2 = _mm_unpacklo_epi8(g[2], g[3]), t3 = _mm_unpackhi_epi8(g[2], g[3]);
    const Bytes16 t4 = _mm_unpacklo_epi8(g[4], g[5]), t5 = _mm_unpackhi_epi8(g[4], g[5]);
    const Bytes16 t6 = _mm_unpacklo_epi8(g[6], g[7]), t7 = _mm_unpackhi_epi8(g[6], g[7]);
    // Rows 0-3, 4-7, 8-11, 12-15 of glyphs 0-3 (u) and 4-7 (v), 4 bytes a row.
    const Bytes16 u[] = {_mm_unpacklo_epi16(t0, t2), _mm_unpackhi_epi16(t0, t2), _mm_unpacklo_epi16(t1, t3),
                         _mm_unpackhi_epi16(t1, t3)};
    const Bytes16 v[] = {_mm_unpacklo_epi16(t4, t6), _mm_unpackhi_epi16(t4, t6), _mm_unpacklo_epi16(t5, t7),
                         _mm_unpackhi_epi16(t5, t7)};
    for (int q = 0; q < 4; ++q) {
        out[2 * q] = _mm_unpacklo_epi32(u[q], v[q]);
        out[2 * q + 1] = _mm_unpackhi_epi32(u[q], v[q]);
    }
}

// Two screen rows' 8 bytes at p and p + DEVICE_STRIDE, read and written as
// one vector.
[[gnu::always_inline]] inline Bytes16 read_row_pair(const uint8_t* p) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const Bytes16*>(p)),
                              _mm_loadl_epi64(reinterpret_cast<const Bytes16*>(p + DEVICE_STRIDE)));
}
[[gnu::always_inline]] inline void write_row_pair(uint8_t* p, Bytes16 v) {
    _mm_storel_epi64(reinterpret_cast<Bytes16*>(p), v);
    _mm_storel_epi64(reinterpret_cast<Bytes16*>(p + DEVICE_STRIDE), _mm_unpackhi_epi64(v, v));
}

// One step of a run: glyphs g (their rows changed by the look; eight of
// them, at screen bytes 8 * step on from dst) and the one before them
// (`before`: zeros for the first step), the bits shifted right by s (0 to 7)
// for the screen. The bytes are whole, or with `masked` only the pixels of
// the mask m (the same 8 bytes for both rows) change: the run's first
// byte, or its last step of fewer glyphs.
template <int16_t op, bool shifted, bool masked>
[[gnu::always_inline]] inline void put_run_step(uint8_t* dst, const Bytes16 (&g)[FONT_RUN_STEP], Bytes16 before, int s,
                                                Bytes16 m) {
    Bytes16 rows[FONT_RUN_STEP];
    rows_of_eight(g, rows);
    Bytes16 carried[FONT_RUN_STEP];
    if constexpr (shifted) {
        // Each screen byte takes its glyph's bits shifted right and the bits
        // the glyph before it shifted out.
        const Bytes16 g_before[] = {before, g[0], g[1], g[2], g[3], g[4], g[5], g[6]};
        rows_of_eight(g_before, carried);
    }
    const Bytes16 own = _mm_set1_epi8(static_cast<char>(0xFF >> s));
    const Bytes16 right = _mm_cvtsi32_si128(s), left = _mm_cvtsi32_si128(8 - s);
    for (int r = 0; r < FONT_RUN_STEP; ++r) {
        Bytes16 bits = rows[r];
        if constexpr (shifted)
            bits = (_mm_srl_epi16(bits, right) & own) | _mm_andnot_si128(own, _mm_sll_epi16(carried[r], left));
        uint8_t* p = dst + 2 * r * DEVICE_STRIDE;
        if constexpr (masked) {
            write_row_pair(p, combine_glyph_bits<op, Bytes16>(read_row_pair(p), bits & m, m));
        } else if constexpr (op == COPY_PUT) {
            write_row_pair(p, bits);  // whole bytes need no read of the screen
        } else if constexpr (op == NOT_PUT) {
            write_row_pair(p, ~bits);
        } else {
            write_row_pair(p, combine_glyph_bits<op, Bytes16>(read_row_pair(p), bits, m));
        }
    }
}

// Glyphs first .. first + count - 1 of the run (count 0 to 8), their rows
// changed by the look; zeros after them.
template <GlyphLook look>
[[gnu::always_inline]] inline void load_step(const FontRunGlyphs& glyphs, int first, int count, Bytes16 (&g)[FONT_RUN_STEP]) {
    for (int k = 0; k < FONT_RUN_STEP; ++k) {
        g[k] = _mm_setzero_si128();
        if (k < count)
            g[k] = look_rows<look>(
                _mm_loadu_si128(reinterpret_cast<const Bytes16*>(glyphs.rows + glyphs.codes[first + k] * glyphs.stride)));
    }
}

// The byte after a shifted run, one at a time: the bits that the last
// glyph (its rows `last`) shifted out.
template <int16_t op>
void put_run_end(uint8_t* p, Bytes16 last, int s) {
    alignas(16) uint8_t rows[WHOLE_ROWS];
    _mm_store_si128(reinterpret_cast<Bytes16*>(rows), last);
    const auto m = static_cast<uint8_t>(0xFF << (8 - s));
    for (int i = 0; i < WHOLE_ROWS; ++i, p += DEVICE_STRIDE)
        *p = combine_glyph_bits<op, uint8_t>(*p, static_cast<uint8_t>(rows[i] << (8 - s)), m);
}

// Glyphs 0 .. n - 1 of the run from screen byte dst, shifted by s. A last
// step of fewer than 8 glyphs writes 8 bytes of each row (those after the
// run unchanged), and so does the byte after a shifted run when the 8 bytes
// lie inside the row (`room`: the row's bytes from dst on).
template <int16_t op, GlyphLook look, bool shifted>
void put_run(uint8_t* dst, int s, const FontRunGlyphs& glyphs, int n, int room) {
    const int steps = n / FONT_RUN_STEP, tail = n % FONT_RUN_STEP;
    const auto first_byte = static_cast<uint64_t>(0xFF ^ (0xFF >> s));  // the screen's bits left of the run
    Bytes16 g[FONT_RUN_STEP];
    Bytes16 before = _mm_setzero_si128();
    for (int step = 0; step < steps; ++step) {
        load_step<look>(glyphs, FONT_RUN_STEP * step, FONT_RUN_STEP, g);
        uint8_t* p = dst + FONT_RUN_STEP * step;
        if (shifted && step == 0) {
            const auto m = static_cast<int64_t>(~first_byte);
            put_run_step<op, shifted, true>(p, g, before, s, _mm_set_epi64x(m, m));
        } else {
            put_run_step<op, shifted, false>(p, g, before, s, _mm_set1_epi8(-1));
        }
        before = g[FONT_RUN_STEP - 1];
    }
    // The bytes of the last glyphs, and with a shift the one after them,
    // which takes the bits the last glyph shifted out: bytes 0 .. tail - 1
    // of the last step whole, byte tail from the left up to bit s.
    uint64_t m = (uint64_t{1} << (8 * tail)) - 1;
    if (shifted) m |= (first_byte & 0xFF) << (8 * tail);
    if (shifted && steps == 0) m &= ~first_byte;
    if (m == 0) return;
    if (FONT_RUN_STEP * (steps + 1) > room) {
        // Only the byte after the run is left here (put_font_run keeps no
        // short last step this near the row's end).
        put_run_end<op>(dst + FONT_RUN_STEP * steps, before, s);
        return;
    }
    load_step<look>(glyphs, FONT_RUN_STEP * steps, tail, g);
    const auto mm = static_cast<int64_t>(m);
    put_run_step<op, shifted, true>(dst + FONT_RUN_STEP * steps, g, before, s, _mm_set_epi64x(mm, mm));
}

template <int16_t op, GlyphLook look>
int put_font_run(int left, int top, const FontRunGlyphs& glyphs) {
    const DeviceState& d = device_state;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    if (look == GlyphLook::Bold || !d.graphics) return 0;
    if (x < d.clip_left || x > d.clip_right || y < d.clip_top || y + WHOLE_ROWS - 1 > d.clip_bottom) return 0;
    int n = std::min(glyphs.n, (d.clip_right - x + 1) / 8);
    // A last step of fewer glyphs writes 8 bytes from its first: inside the row.
    const int room = DEVICE_STRIDE - (x >> 3);
    if (n % FONT_RUN_STEP != 0 && (n / FONT_RUN_STEP + 1) * FONT_RUN_STEP > room) n -= n % FONT_RUN_STEP;
    if (n == 0) return 0;
    uint8_t* dst = device_row(y) + (x >> 3);
    if ((x & 7) != 0) {
        put_run<op, look, true>(dst, x & 7, glyphs, n, room);
    } else {
        put_run<op, look, false>(dst, 0, glyphs, n, room);
    }
    device_touched();
    return n;
}

#else

template <int16_t, GlyphLook>
int put_font_run(int, int, const FontRunGlyphs&) {
    return 0;
}

#endif

using FontRunPut = int (*)(int left, int top, const FontRunGlyphs& glyphs);
template <int16_t op>
constexpr std::array<FontRunPut, 4> font_run_puts_of() {
    return {put_font_run<op, GlyphLook::Plain>, put_font_run<op, GlyphLook::Bold>, put_font_run<op, GlyphLook::Underlined>,
            put_font_run<op, GlyphLook::Grey>};
}
constexpr std::array<std::array<FontRunPut, 4>, NOT_PUT + 1> FONT_RUN_PUTS = {
    font_run_puts_of<COPY_PUT>(), font_run_puts_of<XOR_PUT>(), font_run_puts_of<OR_PUT>(), font_run_puts_of<AND_PUT>(),
    font_run_puts_of<NOT_PUT>()};

}  // namespace

void device_put_font_glyph_cut(int x, int y, const uint8_t* rows, int w, int16_t op, GlyphLook look) {
    put_glyph_in_box(x, y, GlyphRows{rows, w, WHOLE_ROWS}, op, look, nullptr);
}

void device_put_glyph(int left, int top, GlyphRows glyph, int16_t op, GlyphLook look, const GlyphCrop* crop) {
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return;
    if (crop == nullptr && glyph.h == WHOLE_ROWS && glyph.w <= 8) {
        FONT_GLYPH_PUTS[op][static_cast<int>(look)](left, top, glyph.rows, glyph.w);
        return;
    }
    // A double-byte character's glyph has a writer of its own.
    if (crop == nullptr && glyph.w == WIDE_GLYPH_SIZE && glyph.h == WIDE_GLYPH_SIZE && look == GlyphLook::Plain &&
        device_put_whole_wide_glyph(left, top, glyph.rows, op))
        return;
    put_glyph_in_box(left + d.viewport.left, top + d.viewport.top, glyph, op, look, crop);
}

int device_put_font_run(int left, int top, const FontRunGlyphs& glyphs, int16_t op, GlyphLook look) {
    if (op < COPY_PUT || op > NOT_PUT) return 0;
    return FONT_RUN_PUTS[op][static_cast<int>(look)](left, top, glyphs);
}

}  // namespace somarik
