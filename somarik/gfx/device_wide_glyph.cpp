// The double-byte characters' glyphs straight into the frame. A row of 16
// pixels lands on two screen bytes when it starts on a byte, and on three
// otherwise: one 16-bit write a row, or one 32-bit read-modify-write whose
// fourth byte keeps its pixels. The frame's bit order is big-endian (pixel 0
// in bit 7 of the first byte), so a shifted row is built as a big-endian
// word and turned into memory order.
#include <somarik/gfx/device_wide_glyph_internal.h>

#include <bit>
#include <utility>

#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int WIDE_ROW_BYTES = 2;

// A 32-bit word between its big-endian value and its order in memory.
inline uint32_t memory_order(uint32_t big) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(big);
    return big;
}

// Row i of the glyph, as its two screen bytes (in memory order) or, shifted
// right by t (1 to 15), as the four screen bytes from the first it touches.
template <class V>
[[gnu::always_inline]] inline V wide_row_bits(const uint8_t* rows, int i, int t) {
    const uint8_t* row = rows + i * WIDE_ROW_BYTES;
    if constexpr (sizeof(V) == 2) {
        return read_screen<uint16_t>(row);
    } else {
        const uint32_t big = static_cast<uint32_t>(row[0]) << 24 | static_cast<uint32_t>(row[1]) << 16;
        return memory_order(big >> t);
    }
}

#if defined(__OPTIMIZE_SIZE__)
// The board's build for size: one loop a put operation and alignment.
template <int16_t op, class V>
void put_wide_rows(const uint8_t* rows, uint8_t* dst, int t, V m) {
    for (int i = 0; i < WIDE_GLYPH_SIZE; ++i) {
        uint8_t* p = dst + i * DEVICE_STRIDE;
        write_screen(p, combine_glyph_bits<op, V>(read_screen<V>(p), wide_row_bits<V>(rows, i, t), m));
    }
}
#else
// Rows first + i combined with their screen bytes, written out row by row
// and every row's screen bytes read before any is written, as the narrow
// glyphs' writer does (see device_glyph_internal.h).
template <int16_t op, class V, int... i>
[[gnu::always_inline]] inline void put_wide_rows_of(std::integer_sequence<int, i...>, int first, const uint8_t* rows,
                                                    uint8_t* dst, int t, V m) {
    const V screen[] = {read_screen<V>(dst + (first + i) * DEVICE_STRIDE)...};
    (write_screen(dst + (first + i) * DEVICE_STRIDE,
                  combine_glyph_bits<op, V>(screen[i], wide_row_bits<V>(rows, first + i, t), m)),
     ...);
}
template <int16_t op, class V, int... group>
[[gnu::always_inline]] inline void put_wide_groups(std::integer_sequence<int, group...>, const uint8_t* rows, uint8_t* dst,
                                                   int t, V m) {
    (put_wide_rows_of<op, V>(std::make_integer_sequence<int, GLYPH_ROW_GROUP>{}, group * GLYPH_ROW_GROUP, rows, dst, t, m),
     ...);
}
template <int16_t op, class V>
void put_wide_rows(const uint8_t* rows, uint8_t* dst, int t, V m) {
    put_wide_groups<op, V>(std::make_integer_sequence<int, WIDE_GLYPH_SIZE / GLYPH_ROW_GROUP>{}, rows, dst, t, m);
}
#endif

// A whole glyph at absolute (x, y), wholly inside the clip rectangle (so on
// the screen). A shifted row's four bytes start one byte early where the
// fourth would pass the end of the screen row (and, on the last, the frame).
template <int16_t op>
void put_whole_wide_glyph(int x, int y, const uint8_t* rows) {
    int b = x >> 3;
    const int s = x & 7;
    if (s == 0) {
        put_wide_rows<op, uint16_t>(rows, device_row(y) + b, 0, uint16_t{0xFFFF});
        return;
    }
    if (b + 4 > DEVICE_STRIDE) --b;
    const int t = x - 8 * b;
    put_wide_rows<op, uint32_t>(rows, device_row(y) + b, t, memory_order(0xFFFF0000u >> t));
}

}  // namespace

bool device_put_whole_wide_glyph(int left, int top, const uint8_t* rows, int16_t op) {
    const DeviceState& d = device_state;
    if (!d.graphics || op < COPY_PUT || op > NOT_PUT) return false;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    if (x < d.clip_left || x + WIDE_GLYPH_SIZE - 1 > d.clip_right || y < d.clip_top ||
        y + WIDE_GLYPH_SIZE - 1 > d.clip_bottom)
        return false;
    device_touched();
    switch (op) {
    case XOR_PUT: put_whole_wide_glyph<XOR_PUT>(x, y, rows); break;
    case OR_PUT: put_whole_wide_glyph<OR_PUT>(x, y, rows); break;
    case AND_PUT: put_whole_wide_glyph<AND_PUT>(x, y, rows); break;
    case NOT_PUT: put_whole_wide_glyph<NOT_PUT>(x, y, rows); break;
    default: put_whole_wide_glyph<COPY_PUT>(x, y, rows); break;
    }
    return true;
}

}  // namespace somarik
