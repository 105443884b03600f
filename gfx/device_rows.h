// Inside the graphics kernel: runs of bytes combined with a source, 16 at a
// time. The inner loop of bars, images and long spans. Not for use outside
// gfx/device_*.cpp.
//
// A run of n bytes takes its bytes in chunks of 16 (8 for runs shorter than
// that, single bytes below 8): the first chunk at the run's start, the last
// one ending at the run's end, overlapping the one before it when n is not a
// multiple of the chunk. The last chunk reads what it combines with before
// any chunk of the run is stored, so that the bytes it shares with the chunk
// before it get the same value twice, whatever the operation. The first and
// last byte carry the edge masks: a 1-bit is a pixel the run writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace somarik {

// What a run does to a byte d with the source's bits s where the mask m has 1-bits.
enum class RowOp : uint8_t {
    Copy,  // d takes s
    Xor,  // d ^ s
    Or,  // d | s
    And,  // d & s
    Not,  // d takes ~s
    Clear,  // d & ~s
    Store,  // s, and 0 outside the mask: d is not read
};

// Sixteen and eight bytes as one value (SSE2 registers on x86-64, whatever
// the compiler makes of them elsewhere).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));

template <class V>
inline V load_bytes(const uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
inline void store_bytes(uint8_t* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}
// Every byte of V set to b.
template <class V>
inline V splat(uint8_t b) {
    if constexpr (sizeof(V) == 1) {
        return b;
    } else {
        return V{} + b;
    }
}

template <RowOp op, class V>
inline V combine_masked(V d, V s, V m) {
    if constexpr (op == RowOp::Copy) return static_cast<V>((d & ~m) | (s & m));
    if constexpr (op == RowOp::Xor) return static_cast<V>(d ^ (s & m));
    if constexpr (op == RowOp::Or) return static_cast<V>(d | (s & m));
    if constexpr (op == RowOp::And) return static_cast<V>(d & (s | ~m));
    if constexpr (op == RowOp::Not) return static_cast<V>((d & ~m) | (~s & m));
    if constexpr (op == RowOp::Clear) return static_cast<V>(d & ~(s & m));
    if constexpr (op == RowOp::Store) return static_cast<V>(s & m);
}

template <RowOp op, class V>
inline V combine_whole(V d, V s) {
    if constexpr (op == RowOp::Copy || op == RowOp::Store) return s;
    if constexpr (op == RowOp::Xor) return static_cast<V>(d ^ s);
    if constexpr (op == RowOp::Or) return static_cast<V>(d | s);
    if constexpr (op == RowOp::And) return static_cast<V>(d & s);
    if constexpr (op == RowOp::Not) return static_cast<V>(~s);
    if constexpr (op == RowOp::Clear) return static_cast<V>(d & ~s);
}

constexpr bool reads_destination(RowOp op) { return op != RowOp::Store; }

// ---- sources: `at<V>(k)` gives the source bytes for run bytes k .. k + sizeof(V) - 1

// Bits from a byte row at any bit offset: run byte k takes the 8 bits from
// bit 8k + shift of `bytes`. Reads bytes[0 .. n] for a run of n bytes
// (bytes[0 .. n - 1] when the shift is 0).
template <bool shifted>
struct ShiftedBits {
    const uint8_t* bytes;
    int shift;  // 1..7 when shifted, else 0

    template <class V>
    V at(int k) const {
        if constexpr (!shifted) {
            if constexpr (sizeof(V) == 1) {
                return bytes[k];
            } else {
                return load_bytes<V>(bytes + k);
            }
        } else if constexpr (sizeof(V) == 1) {
            return static_cast<uint8_t>(bytes[k] << shift | bytes[k + 1] >> (8 - shift));
        } else {
            const V a = load_bytes<V>(bytes + k), b = load_bytes<V>(bytes + k + 1);
            return static_cast<V>(a << shift | b >> (8 - shift));
        }
    }
};

// The same byte everywhere.
struct SameByte {
    uint8_t value;

    template <class V>
    V at(int) const {
        return splat<V>(value);
    }
};

// A 16-bit line pattern along a row: bytes at an even absolute index take
// its high byte, odd ones its low byte. `first_odd` tells which the run
// starts on.
struct AlternatingBytes {
    uint8_t even, odd;
    bool first_odd;

    template <class V>
    V at(int k) const {
        const bool odd_start = ((k & 1) != 0) != first_odd;
        if constexpr (sizeof(V) == 1) {
            return odd_start ? odd : even;
        } else {
            const V odd_places = odd_positions<V>();
            const V a = splat<V>(odd_start ? odd : even), b = splat<V>(odd_start ? even : odd);
            return static_cast<V>((a & ~odd_places) | (b & odd_places));
        }
    }

private:
    // 0xFF at the odd places of a chunk.
    template <class V>
    static V odd_positions() {
        static constexpr uint8_t alternate[16] = {0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF,
                                                  0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
        return load_bytes<V>(alternate);
    }
};

// ---- the runs

// One run of n >= sizeof(V) bytes in chunks of V.
template <RowOp op, class V, class Source>
inline void combine_chunks(uint8_t* dst, int n, V first_mask, V last_mask, const Source& src) {
    constexpr int W = static_cast<int>(sizeof(V));
    if (n == W) {
        const V d = reads_destination(op) ? load_bytes<V>(dst) : V{};
        store_bytes(dst, combine_masked<op>(d, src.template at<V>(0), static_cast<V>(first_mask & last_mask)));
        return;
    }
    const V tail_d = reads_destination(op) ? load_bytes<V>(dst + n - W) : V{};
    const V tail_s = src.template at<V>(n - W);
    const V head_d = reads_destination(op) ? load_bytes<V>(dst) : V{};
    store_bytes(dst, combine_masked<op>(head_d, src.template at<V>(0), first_mask));
    for (int k = W; k < n - W; k += W) {
        const V d = reads_destination(op) ? load_bytes<V>(dst + k) : V{};
        store_bytes(dst + k, combine_whole<op>(d, src.template at<V>(k)));
    }
    store_bytes(dst + n - W, combine_masked<op>(tail_d, tail_s, last_mask));
}

// One run of fewer than 8 bytes, a byte at a time.
template <RowOp op, class Source>
inline void combine_bytes(uint8_t* dst, int n, uint8_t first_mask, uint8_t last_mask, const Source& src) {
    for (int k = 0; k < n; ++k) {
        uint8_t m = 0xFF;
        if (k == 0) m = static_cast<uint8_t>(m & first_mask);
        if (k == n - 1) m = static_cast<uint8_t>(m & last_mask);
        const uint8_t d = reads_destination(op) ? dst[k] : uint8_t{0};
        dst[k] = combine_masked<op, uint8_t>(d, src.template at<uint8_t>(k), m);
    }
}

template <class V>
inline V first_byte_mask(uint8_t m) {
    V v = splat<V>(0xFF);
    v[0] = m;
    return v;
}
template <class V>
inline V last_byte_mask(uint8_t m) {
    V v = splat<V>(0xFF);
    v[sizeof(V) - 1] = m;
    return v;
}

// `rows` runs of n >= 1 bytes, each `stride` bytes after the one before;
// the source moves on with `next_row(src)` after each run.
template <RowOp op, class V, class Source, class NextRow>
inline void combine_rows_of(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first, uint8_t last, Source src,
                            NextRow next_row) {
    if constexpr (sizeof(V) == 1) {
        for (int r = 0; r < rows; ++r, dst += stride, next_row(src)) combine_bytes<op>(dst, n, first, last, src);
    } else {
        const V first_mask = first_byte_mask<V>(first), last_mask = last_byte_mask<V>(last);
        for (int r = 0; r < rows; ++r, dst += stride, next_row(src))
            combine_chunks<op>(dst, n, first_mask, last_mask, src);
    }
}

template <RowOp op, class Source, class NextRow>
inline void combine_rows(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first, uint8_t last, Source src,
                         NextRow next_row) {
    if (n >= 16) {
        combine_rows_of<op, Bytes16>(dst, stride, rows, n, first, last, src, next_row);
    } else if (n >= 8) {
        combine_rows_of<op, Bytes8>(dst, stride, rows, n, first, last, src, next_row);
    } else {
        combine_rows_of<op, uint8_t>(dst, stride, rows, n, first, last, src, next_row);
    }
}

// A single run.
template <RowOp op, class Source>
inline void combine_run(uint8_t* dst, int n, uint8_t first, uint8_t last, const Source& src) {
    combine_rows<op>(dst, 0, 1, n, first, last, src, [](Source&) {});
}

}  // namespace somarik
