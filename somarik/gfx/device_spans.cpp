// Byte-level writers for horizontal spans and vertical runs: the inner loops
// of rectangles, bars and straight lines. They take absolute coordinates that
// are already on the screen.
#include <bit>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

uint16_t absolute_pattern(uint16_t pattern, int origin, int dir) {
    if (pattern == 0xFFFF || pattern == 0) return pattern;
    uint16_t out = 0;
    for (int c = 0; c < 16; ++c) {
        int step = floor_mod(dir * (c - origin), 16);  // pixels from the line's first one
        if (pattern & (0x8000u >> step)) out = static_cast<uint16_t>(out | 0x8000u >> c);
    }
    return out;
}

namespace {

template <PixelOp op>
void run_pixels(int x, int y0, int y1, uint16_t pattern) {
    uint8_t* p = device_row(y0) + (x >> 3);
    const uint8_t m = static_cast<uint8_t>(0x80u >> (x & 7));
    if (pattern == 0xFFFF) {
        for (int y = y0; y <= y1; ++y, p += DEVICE_STRIDE) apply_mask<op>(p, m);
        return;
    }
    uint16_t bits = std::rotl(pattern, y0 & 15);  // bit 15 = the pixel at y
    for (int y = y0; y <= y1; ++y, p += DEVICE_STRIDE) {
        if (bits & 0x8000u) apply_mask<op>(p, m);
        bits = std::rotl(bits, 1);
    }
}

// Columns xa < xb at once, rows y0..y1, each with the same pattern bit per
// row. Two columns in one byte are one column of both their bits (the bits
// differ, so every operation gives the same).
template <PixelOp op, bool patterned>
[[gnu::always_inline]] inline void run_pair_pixels(int xa, int xb, int y0, int y1, uint16_t pattern) {
    uint8_t* a = device_row(y0) + (xa >> 3);
    const ptrdiff_t to_b = (xb >> 3) - (xa >> 3);  // from a column-a byte to the column-b byte of its row
    uint8_t ma = static_cast<uint8_t>(0x80u >> (xa & 7)), mb = static_cast<uint8_t>(0x80u >> (xb & 7));
    if (to_b == 0) {
        ma = static_cast<uint8_t>(ma | mb);
        mb = 0;
    }
    int rows = y1 - y0 + 1;
    if constexpr (!patterned) {
        // Four rows a turn: every byte one read-modify-write.
        for (; rows >= 4; rows -= 4, a += 4 * DEVICE_STRIDE) {
            for (int k = 0; k < 4; ++k) {
                apply_mask<op>(a + k * DEVICE_STRIDE, ma);
                apply_mask<op>(a + k * DEVICE_STRIDE + to_b, mb);
            }
        }
    }
    uint16_t bits = std::rotl(pattern, y0 & 15);  // bit 15 = the pixel at y
    for (; rows > 0; --rows, a += DEVICE_STRIDE) {
        const uint8_t drawn = patterned ? static_cast<uint8_t>(-(bits >> 15)) : uint8_t{0xFF};
        apply_mask<op>(a, static_cast<uint8_t>(ma & drawn));
        apply_mask<op>(a + to_b, static_cast<uint8_t>(mb & drawn));
        if constexpr (patterned) bits = std::rotl(bits, 1);
    }
}

constexpr RowOp row_op(PixelOp op) {
    return op == PixelOp::Set ? RowOp::Or : op == PixelOp::Clear ? RowOp::Clear : RowOp::Xor;
}

#if SOMARIK_ROWS_WHOLE_CHUNKS
// The four sides of a thin outline inside the clip rectangle (l < r,
// t + 1 < b) in one pass: the top and bottom rows, each in masked chunks of
// 64 bytes and the rest, then both columns down the rows between, with no
// call between them: the column stores are the limit.
template <PixelOp op, bool patterned>
[[gnu::target(SOMARIK_ROWS_AVX512), gnu::noinline]] void thin_outline_avx512(int l, int t, int r, int b, uint16_t rows_pattern,
                                                                           uint16_t columns_pattern) {
    constexpr RowOp rop = row_op(op);
    const int n = (r >> 3) - (l >> 3) + 1, head = n < 64 ? n : 64;
    const uint8_t first = byte_mask(l & 7, 7), last = byte_mask(0, r & 7);
    const uint64_t head_run = _bzhi_u64(~0ull, static_cast<unsigned>(head));
    // The pattern's bytes along the row from its first byte (even bytes take the high byte).
    const auto even = static_cast<uint8_t>(rows_pattern >> 8), odd = static_cast<uint8_t>(rows_pattern);
    const bool first_odd = ((l >> 3) & 1) != 0;
    const auto pair = static_cast<short>(first_odd ? odd | even << 8 : even | odd << 8);
    const __m512i bits = _mm512_set1_epi16(pair);
    const __m512i ones = _mm512_set1_epi8(-1);
    __m512i head_mask = _mm512_mask_blend_epi8(1, ones, _mm512_set1_epi8(static_cast<char>(first)));
    if (n <= 64) head_mask = _mm512_mask_blend_epi8(1ull << (n - 1), head_mask, _mm512_set1_epi8(static_cast<char>(n == 1 ? first & last : last)));
    const Bytes64 hm = same_bits<Bytes64>(head_mask), hs = same_bits<Bytes64>(bits);
    uint8_t* top = device_row(t) + (l >> 3);
    uint8_t* bottom = device_row(b) + (l >> 3);
    auto head_row = [&](uint8_t* p) SOMARIK_ROWS_AVX512_LAMBDA {
        const Bytes64 d = same_bits<Bytes64>(_mm512_maskz_loadu_epi8(head_run, p));
        _mm512_mask_storeu_epi8(p, head_run, same_bits<__m512i>(combine_masked<rop>(d, hs, hm)));
    };
    head_row(top);
    head_row(bottom);
    if (n > 64) {
        // The rest of a row wider than 64 bytes in 16 (the store's bytes end
        // with the row, so the columns' loads below never wait on it).
        const uint32_t tail_run = _bzhi_u32(~0u, static_cast<unsigned>(n - 64));
        const __m128i tail_mask = _mm_mask_blend_epi8(static_cast<uint16_t>(1u << (n - 65)), _mm_set1_epi8(-1),
                                                      _mm_set1_epi8(static_cast<char>(last)));
        const Bytes16 tm = same_bits<Bytes16>(tail_mask), ts = same_bits<Bytes16>(_mm_set1_epi16(pair));
        auto tail_row = [&](uint8_t* p) SOMARIK_ROWS_AVX512_LAMBDA {
            const Bytes16 d = same_bits<Bytes16>(_mm_maskz_loadu_epi8(static_cast<uint16_t>(tail_run), p));
            _mm_mask_storeu_epi8(p, static_cast<uint16_t>(tail_run), same_bits<__m128i>(combine_masked<rop>(d, ts, tm)));
        };
        tail_row(top + 64);
        tail_row(bottom + 64);
    }
    run_pair_pixels<op, patterned>(l, r, t + 1, b - 1, columns_pattern);
}
#endif

template <PixelOp op>
void run_pair(int xa, int xb, int y0, int y1, uint16_t pattern) {
    if (pattern == 0xFFFF) {
        run_pair_pixels<op, false>(xa, xb, y0, y1, pattern);
    } else {
        run_pair_pixels<op, true>(xa, xb, y0, y1, pattern);
    }
}

}  // namespace

namespace {

// Rows y, y + gap, ... (`rows` of them), pixels x0..x1 each.
void spans_apply(PixelOp op, int y, int gap, int rows, int x0, int x1, uint16_t pattern) {
    uint8_t* dst = device_row(y) + (x0 >> 3);
    const ptrdiff_t stride = static_cast<ptrdiff_t>(gap) * DEVICE_STRIDE;
    const int n = (x1 >> 3) - (x0 >> 3) + 1;
    const uint8_t first = byte_mask(x0 & 7, 7), last = byte_mask(0, x1 & 7);
    const AlternatingBytes bits{static_cast<uint8_t>(pattern >> 8), static_cast<uint8_t>(pattern), ((x0 >> 3) & 1) != 0};
    switch (op) {
        case PixelOp::Set: combine_rows<RowOp::Or>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Clear: combine_rows<RowOp::Clear>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Flip: combine_rows<RowOp::Xor>(dst, stride, rows, n, first, last, bits); break;
        case PixelOp::Keep: break;
    }
}

}  // namespace

void span_apply(PixelOp op, int y, int x0, int x1, uint16_t pattern) { spans_apply(op, y, 0, 1, x0, x1, pattern); }

void run_apply(PixelOp op, int x, int y0, int y1, uint16_t pattern) {
    switch (op) {
        case PixelOp::Set: run_pixels<PixelOp::Set>(x, y0, y1, pattern); break;
        case PixelOp::Clear: run_pixels<PixelOp::Clear>(x, y0, y1, pattern); break;
        case PixelOp::Flip: run_pixels<PixelOp::Flip>(x, y0, y1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void clipped_hline_pair(PixelOp op, int ya, int yb, int x0, int x1, uint16_t pattern) {
    const DeviceState& d = device_state;
    const bool a_in = ya >= d.clip_top && ya <= d.clip_bottom, b_in = yb >= d.clip_top && yb <= d.clip_bottom;
    if (!a_in || !b_in) {
        if (a_in) clipped_hline(op, ya, x0, x1, pattern);
        if (b_in) clipped_hline(op, yb, x0, x1, pattern);
        return;
    }
    if (x0 < d.clip_left) x0 = d.clip_left;
    if (x1 > d.clip_right) x1 = d.clip_right;
    if (x0 <= x1) spans_apply(op, ya, yb - ya, 2, x0, x1, pattern);
}

void clipped_vline_pair(PixelOp op, int xa, int xb, int y0, int y1, uint16_t pattern) {
    const DeviceState& d = device_state;
    const bool a_in = xa >= d.clip_left && xa <= d.clip_right, b_in = xb >= d.clip_left && xb <= d.clip_right;
    if (!a_in || !b_in) {
        if (a_in) clipped_vline(op, xa, y0, y1, pattern);
        if (b_in) clipped_vline(op, xb, y0, y1, pattern);
        return;
    }
    if (y0 < d.clip_top) y0 = d.clip_top;
    if (y1 > d.clip_bottom) y1 = d.clip_bottom;
    if (y0 > y1) return;
    switch (op) {
        case PixelOp::Set: run_pair<PixelOp::Set>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Clear: run_pair<PixelOp::Clear>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Flip: run_pair<PixelOp::Flip>(xa, xb, y0, y1, pattern); break;
        case PixelOp::Keep: break;
    }
}

void clipped_hline(PixelOp op, int y, int x0, int x1, uint16_t pattern) {
    const DeviceState& d = device_state;
    if (y < d.clip_top || y > d.clip_bottom) return;
    if (x0 < d.clip_left) x0 = d.clip_left;
    if (x1 > d.clip_right) x1 = d.clip_right;
    if (x0 <= x1) span_apply(op, y, x0, x1, pattern);
}

void clipped_vline(PixelOp op, int x, int y0, int y1, uint16_t pattern) {
    const DeviceState& d = device_state;
    if (x < d.clip_left || x > d.clip_right) return;
    if (y0 < d.clip_top) y0 = d.clip_top;
    if (y1 > d.clip_bottom) y1 = d.clip_bottom;
    if (y0 <= y1) run_apply(op, x, y0, y1, pattern);
}

namespace {

// The same sides one after another, the rows in one pass and the columns in another.
[[gnu::noinline]] void thin_outline_sides(PixelOp op, int l, int t, int r, int b, uint16_t rows_pattern, uint16_t columns_pattern) {
    spans_apply(op, t, b - t, 2, l, r, rows_pattern);
    switch (op) {
        case PixelOp::Set: run_pair<PixelOp::Set>(l, r, t + 1, b - 1, columns_pattern); break;
        case PixelOp::Clear: run_pair<PixelOp::Clear>(l, r, t + 1, b - 1, columns_pattern); break;
        case PixelOp::Flip: run_pair<PixelOp::Flip>(l, r, t + 1, b - 1, columns_pattern); break;
        case PixelOp::Keep: break;
    }
}

}  // namespace

void thin_outline_inside(PixelOp op, int l, int t, int r, int b, uint16_t rows_pattern, uint16_t columns_pattern) {
#if SOMARIK_ROWS_WHOLE_CHUNKS
    const bool solid = rows_pattern == 0xFFFF && columns_pattern == 0xFFFF;
    if (rows_use_avx512) {
        switch (op) {
            case PixelOp::Set:
                return solid ? thin_outline_avx512<PixelOp::Set, false>(l, t, r, b, rows_pattern, columns_pattern)
                             : thin_outline_avx512<PixelOp::Set, true>(l, t, r, b, rows_pattern, columns_pattern);
            case PixelOp::Clear:
                return solid ? thin_outline_avx512<PixelOp::Clear, false>(l, t, r, b, rows_pattern, columns_pattern)
                             : thin_outline_avx512<PixelOp::Clear, true>(l, t, r, b, rows_pattern, columns_pattern);
            case PixelOp::Flip:
                return solid ? thin_outline_avx512<PixelOp::Flip, false>(l, t, r, b, rows_pattern, columns_pattern)
                             : thin_outline_avx512<PixelOp::Flip, true>(l, t, r, b, rows_pattern, columns_pattern);
            case PixelOp::Keep: return;
        }
    }
#endif
    thin_outline_sides(op, l, t, r, b, rows_pattern, columns_pattern);
}

}  // namespace somarik
