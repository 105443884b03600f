// Inside the graphics kernel: runs of bytes combined with a source, many at
// a time. The inner loop of bars, images and long spans. Not for use outside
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

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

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
// the compiler makes of them elsewhere), and the same bits as 16-bit words
// for shifting.
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Words16 = uint16_t __attribute__((vector_size(16)));
using Words8 = uint16_t __attribute__((vector_size(8)));

template <class V>
[[gnu::always_inline]] inline V load_bytes(const uint8_t* p) {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class V>
[[gnu::always_inline]] inline void store_bytes(uint8_t* p, const V& v) {
    std::memcpy(p, &v, sizeof v);
}
// Every byte of V set to b.
template <class V>
[[gnu::always_inline]] inline V splat(uint8_t b) {
    if constexpr (sizeof(V) == 1) {
        return b;
    } else {
        return V{} + b;
    }
}

// The bits of a value as another type of the same size.
template <class To, class From>
[[gnu::always_inline]] inline To same_bits(const From& v) {
    static_assert(sizeof(To) == sizeof(From));
    To t;
    std::memcpy(&t, &v, sizeof t);
    return t;
}

template <RowOp op, class V>
[[gnu::always_inline]] inline V combine_masked(V d, V s, V m) {
    if constexpr (op == RowOp::Copy) return static_cast<V>((d & ~m) | (s & m));
    if constexpr (op == RowOp::Xor) return static_cast<V>(d ^ (s & m));
    if constexpr (op == RowOp::Or) return static_cast<V>(d | (s & m));
    if constexpr (op == RowOp::And) return static_cast<V>(d & (s | ~m));
    if constexpr (op == RowOp::Not) return static_cast<V>((d & ~m) | (~s & m));
    if constexpr (op == RowOp::Clear) return static_cast<V>(d & ~(s & m));
    if constexpr (op == RowOp::Store) return static_cast<V>(s & m);
}

template <RowOp op, class V>
[[gnu::always_inline]] inline V combine_whole(V d, V s) {
    if constexpr (op == RowOp::Copy || op == RowOp::Store) return s;
    if constexpr (op == RowOp::Xor) return static_cast<V>(d ^ s);
    if constexpr (op == RowOp::Or) return static_cast<V>(d | s);
    if constexpr (op == RowOp::And) return static_cast<V>(d & s);
    if constexpr (op == RowOp::Not) return static_cast<V>(~s);
    if constexpr (op == RowOp::Clear) return static_cast<V>(d & ~s);
}

constexpr bool reads_destination(RowOp op) { return op != RowOp::Store; }

// ---- sources. `chunks<V>()` gives a reader for chunks of V: `at(k)` is
// the source for run bytes k .. k + sizeof(V) - 1 of the current row, and
// `next_row()` moves it to the next run.

// Bits from rows of bytes at any bit offset: run byte k takes the 8 bits
// from bit 8k + shift of the row. Reads row[0 .. n] for a run of n bytes
// (row[0 .. n - 1] when the shift is 0); the next row starts `stride`
// bytes further on.
template <bool shifted>
struct ShiftedBits {
    const uint8_t* row;
    int shift;  // 1..7 when shifted, else 0
    ptrdiff_t stride = 0;

    template <class V>
    struct Reader {
        const uint8_t* row;
        ptrdiff_t stride;
        int shift;
        V high, low;  // the bits of a byte that its own and its right neighbour's bits give

        [[gnu::always_inline]] V at(int k) const {
            if constexpr (!shifted) {
                if constexpr (sizeof(V) == 1) {
                    return row[k];
                } else {
                    return load_bytes<V>(row + k);
                }
            } else if constexpr (sizeof(V) == 1) {
                return static_cast<uint8_t>(row[k] << shift | row[k + 1] >> (8 - shift));
            } else {
                // Shifted as 16-bit words, the bits that cross into the
                // neighbouring byte masked off again.
                using W = std::conditional_t<sizeof(V) == 16, Words16, Words8>;
                const W a = load_bytes<W>(row + k), b = load_bytes<W>(row + k + 1);
                const V left = same_bits<V>(static_cast<W>(a << shift));
                const V right = same_bits<V>(static_cast<W>(b >> (8 - shift)));
                return static_cast<V>((left & high) | (right & low));
            }
        }
        [[gnu::always_inline]] void next_row() { row += stride; }
    };

    template <class V>
    [[gnu::always_inline]] Reader<V> chunks() const {
        const auto high = static_cast<uint8_t>(0xFF << shift), low = static_cast<uint8_t>(0xFF >> (8 - shift));
        return {row, stride, shift, splat<V>(high), splat<V>(shifted ? low : uint8_t{0})};
    }
};

// The same byte everywhere.
struct SameByte {
    uint8_t value;

    template <class V>
    struct Reader {
        V value;
        [[gnu::always_inline]] V at(int) const { return value; }
        [[gnu::always_inline]] void next_row() {}
    };
    template <class V>
    [[gnu::always_inline]] Reader<V> chunks() const {
        return {splat<V>(value)};
    }
};

// The byte of an 8-row pattern for each screen row, from row y on, a row
// further down for each run.
struct PatternRows {
    const std::array<uint8_t, 8>* rows;
    int y;

    template <class V>
    struct Reader {
        const std::array<uint8_t, 8>* rows;
        int y;
        [[gnu::always_inline]] V at(int) const { return splat<V>((*rows)[static_cast<size_t>(y & 7)]); }
        [[gnu::always_inline]] void next_row() { ++y; }
    };
    template <class V>
    [[gnu::always_inline]] Reader<V> chunks() const {
        return {rows, y};
    }
};

// A 16-bit line pattern along a row: bytes at an even absolute index take
// its high byte, odd ones its low byte. `first_odd` tells which the run
// starts on.
struct AlternatingBytes {
    uint8_t even, odd;
    bool first_odd;

    template <class V>
    struct Reader {
        V from_even, from_odd;  // a chunk that starts on an even, an odd run byte
        [[gnu::always_inline]] V at(int k) const { return (k & 1) ? from_odd : from_even; }
        [[gnu::always_inline]] void next_row() {}
    };
    template <class V>
    [[gnu::always_inline]] Reader<V> chunks() const {
        const uint8_t starts = first_odd ? odd : even, other = first_odd ? even : odd;
        if constexpr (sizeof(V) == 1) {
            return {starts, other};
        } else {
            static constexpr uint8_t alternate[16] = {0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF,
                                                      0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
            const V odd_places = load_bytes<V>(alternate);
            const V a = splat<V>(starts), b = splat<V>(other);
            return {static_cast<V>((a & ~odd_places) | (b & odd_places)), static_cast<V>((b & ~odd_places) | (a & odd_places))};
        }
    }
};

// ---- the runs

template <class V>
struct EdgeMasks {
    V first, last, both;  // all 1-bits but the first byte's / the last byte's / both
};

template <class V>
[[gnu::always_inline]] inline EdgeMasks<V> edge_masks(uint8_t first, uint8_t last) {
    EdgeMasks<V> m{splat<V>(0xFF), splat<V>(0xFF), {}};
    m.first[0] = first;
    m.last[sizeof(V) - 1] = last;
    m.both = static_cast<V>(m.first & m.last);
    return m;
}

// One run of n >= sizeof(V) bytes in chunks of V. With `chunk_count` 0 the
// run takes as many as it needs; otherwise exactly that many (the run's
// length is fixed for every row, so short runs get straight code).
template <RowOp op, int chunk_count, class V, class Reader>
[[gnu::always_inline]] inline void combine_chunks(uint8_t* dst, int n, const EdgeMasks<V>& masks, const Reader& src) {
    constexpr int W = static_cast<int>(sizeof(V));
    auto destination = [dst](int k) { return reads_destination(op) ? load_bytes<V>(dst + k) : V{}; };
    if (chunk_count == 1 || (chunk_count == 0 && n == W)) {
        store_bytes(dst, combine_masked<op>(destination(0), src.at(0), masks.both));
        return;
    }
    const V tail_d = destination(n - W);
    const V tail_s = src.at(n - W);
    store_bytes(dst, combine_masked<op>(destination(0), src.at(0), masks.first));
    if constexpr (chunk_count == 0) {
        // Long runs (whole screen rows): two chunks a turn.
        int k = W;
        for (; k + W < n - W; k += 2 * W) {
            const V a = combine_whole<op>(destination(k), src.at(k));
            const V b = combine_whole<op>(destination(k + W), src.at(k + W));
            store_bytes(dst + k, a);
            store_bytes(dst + k + W, b);
        }
        for (; k < n - W; k += W) store_bytes(dst + k, combine_whole<op>(destination(k), src.at(k)));
    } else {
        for (int i = 1; i < chunk_count - 1; ++i)
            store_bytes(dst + i * W, combine_whole<op>(destination(i * W), src.at(i * W)));
    }
    store_bytes(dst + n - W, combine_masked<op>(tail_d, tail_s, masks.last));
}

// One run of fewer than 8 bytes, a byte at a time.
template <RowOp op, class Reader>
[[gnu::always_inline]] inline void combine_bytes(uint8_t* dst, int n, uint8_t first_mask, uint8_t last_mask, const Reader& src) {
    for (int k = 0; k < n; ++k) {
        uint8_t m = 0xFF;
        if (k == 0) m = static_cast<uint8_t>(m & first_mask);
        if (k == n - 1) m = static_cast<uint8_t>(m & last_mask);
        const uint8_t d = reads_destination(op) ? dst[k] : uint8_t{0};
        dst[k] = combine_masked<op, uint8_t>(d, src.at(k), m);
    }
}

template <RowOp op, int chunk_count, class V, class Reader>
[[gnu::always_inline]] inline void combine_rows_in(uint8_t* dst, ptrdiff_t stride, int rows, int n, const EdgeMasks<V>& masks, Reader src) {
    for (int r = 0; r < rows; ++r, dst += stride, src.next_row()) combine_chunks<op, chunk_count>(dst, n, masks, src);
}

template <RowOp op, class V, class Source>
[[gnu::always_inline]] inline void combine_rows_of(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first, uint8_t last,
                            const Source& source) {
    auto src = source.template chunks<V>();
    if constexpr (sizeof(V) == 1) {
        for (int r = 0; r < rows; ++r, dst += stride, src.next_row()) combine_bytes<op>(dst, n, first, last, src);
    } else {
        constexpr int W = static_cast<int>(sizeof(V));
        const EdgeMasks<V> masks = edge_masks<V>(first, last);
        switch ((n + W - 1) / W) {
        case 1: combine_rows_in<op, 1>(dst, stride, rows, n, masks, src); return;
        case 2: combine_rows_in<op, 2>(dst, stride, rows, n, masks, src); return;
        case 3: combine_rows_in<op, 3>(dst, stride, rows, n, masks, src); return;
        case 4: combine_rows_in<op, 4>(dst, stride, rows, n, masks, src); return;
        case 5: combine_rows_in<op, 5>(dst, stride, rows, n, masks, src); return;
        default: combine_rows_in<op, 0>(dst, stride, rows, n, masks, src); return;
        }
    }
}

// `rows` runs of n >= 1 bytes, each `stride` bytes after the one before.
template <RowOp op, class Source>
[[gnu::always_inline]] inline void combine_rows(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first,
                                                uint8_t last, const Source& src) {
    if (n >= 16) {
        combine_rows_of<op, Bytes16>(dst, stride, rows, n, first, last, src);
    } else if (n >= 8) {
        combine_rows_of<op, Bytes8>(dst, stride, rows, n, first, last, src);
    } else {
        combine_rows_of<op, uint8_t>(dst, stride, rows, n, first, last, src);
    }
}

// A single run.
template <RowOp op, class Source>
[[gnu::always_inline]] inline void combine_run(uint8_t* dst, int n, uint8_t first, uint8_t last, const Source& src) {
    combine_rows<op>(dst, 0, 1, n, first, last, src);
}

}  // namespace somarik
