// Inside the graphics kernel: runs of bytes combined with a source, many at
// a time. The inner loop of bars, images and long spans. Not for use outside
// gfx/device_*.cpp.
//
// A run of n bytes takes its bytes in chunks of 16 (32 for runs of 32 or
// more on an x86-64 processor with AVX2, chosen at run time, with AVX-512's
// instructions where it has them; 8 for runs shorter than 16, single bytes
// below 8; a whole row of at most 64 bytes in one masked 64-byte chunk where
// the processor has AVX-512's byte instructions): the first chunk at the run's start, the last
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

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The 32-byte values below live only inside functions compiled for AVX2
// (everything that takes or returns one is inlined into them), so the
// warning that such a value would be passed differently without AVX does
// not apply. GCC gives it at the end of the including file, so it stays off
// there (these files are the kernel's own device_*.cpp).
#if defined(__x86_64__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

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
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Words32 = uint16_t __attribute__((vector_size(32)));

// The 16-bit words of a vector of bytes of the same size.
template <class V>
using WordsOf = std::conditional_t<sizeof(V) == 32, Words32, std::conditional_t<sizeof(V) == 16, Words16, Words8>>;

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
    } else if constexpr (sizeof(V) == 32) {
        // Spread from one byte (one broadcast; GCC builds `V{} + b` byte by byte at this size).
        const Bytes16 one{b};
        return __builtin_shufflevector(one, one, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 0, 0);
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
    // The byte after the last run lies past the source (it gives only bits
    // outside the run's masks) and is not read: whole-row chunks only.
    bool last_row_short = false;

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
                using W = WordsOf<V>;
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
        V value;  // the current row's byte in every place
        [[gnu::always_inline]] V at(int) const { return value; }
        [[gnu::always_inline]] void next_row() {
            ++y;
            value = splat<V>((*rows)[static_cast<size_t>(y & 7)]);
        }
    };
    template <class V>
    [[gnu::always_inline]] Reader<V> chunks() const {
        return {rows, y, splat<V>((*rows)[static_cast<size_t>(y & 7)])};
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
            static constexpr uint8_t alternate[32] = {0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF,
                                                      0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF};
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

#if defined(__x86_64__)
// Whether runs of 32 bytes or more take the AVX2 path: whether this
// processor has AVX2 (its 32-byte registers), read once. The kernel's tests
// turn it off to check the 16-byte path as well.
inline bool rows_use_avx2 = [] {
    __builtin_cpu_init();  // may run before the run-time library's own constructor has done it
    return __builtin_cpu_supports("avx2") != 0;
}();

// The runs of 32 bytes or more in 32-byte chunks, compiled for AVX2 and only
// called where the processor has it.
template <RowOp op, class Source>
[[gnu::target("avx2"), gnu::noinline]] void combine_rows_avx2(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first,
                                                             uint8_t last, const Source& src) {
    combine_rows_of<op, Bytes32>(dst, stride, rows, n, first, last, src);
}

// Whether they may use AVX-512's instructions on 32-byte registers as well
// (AVX512VL and AVX512BW: one instruction for the three of a masked
// combine), read once; the tests turn it off too.
inline bool rows_use_avx512vl = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512bw") != 0;
}();

// The same runs compiled for AVX-512 on 32-byte registers. (A row in one
// masked 64-byte load and store measured slower than two of 32 bytes.)
template <RowOp op, class Source>
[[gnu::target("avx2,avx512f,avx512vl,avx512bw"), gnu::noinline]] void combine_rows_avx512vl(uint8_t* dst, ptrdiff_t stride, int rows,
                                                                                           int n, uint8_t first, uint8_t last,
                                                                                           const Source& src) {
    combine_rows_of<op, Bytes32>(dst, stride, rows, n, first, last, src);
}
#endif

#if defined(__x86_64__)
// Whether rows of at most 64 bytes take one masked 64-byte chunk each
// (AVX512F, BW, VL and VBMI with BMI2: masked byte loads and stores, and a byte
// permute for the shifted source), read once; the tests turn it off too.
inline bool rows_use_avx512 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0 && __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("bmi2") != 0 &&
           __builtin_cpu_supports("avx512vl") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
}();

#endif

// Clang refuses a 64-byte value passed between a function built for AVX-512
// and one that is not (the generic helpers the chunks go through), so its
// builds (the fuzzing tools') leave the whole-row chunks out and take the
// 32-byte paths.
#if defined(__x86_64__) && !defined(__clang__)
#define SOMARIK_ROWS_WHOLE_CHUNKS 1
#else
#define SOMARIK_ROWS_WHOLE_CHUNKS 0
#endif

#if SOMARIK_ROWS_WHOLE_CHUNKS
#define SOMARIK_ROWS_AVX512 "avx2,avx512f,avx512vl,avx512bw,avx512vbmi,bmi2"
#define SOMARIK_ROWS_AVX512_LAMBDA __attribute__((always_inline, target(SOMARIK_ROWS_AVX512)))

using Bytes64 = uint8_t __attribute__((vector_size(64)));

// A source as whole rows of at most 64 bytes: `take()` gives the next row's
// bytes 0 .. n - 1 (the bytes after them are 0 or the source's own), read
// with masked loads that touch nothing past what the chunked readers read.
template <class Source>
struct WholeRows;

template <bool shifted>
struct WholeRows<ShiftedBits<shifted>> {
    static constexpr int reads_past = shifted ? 1 : 0;  // bytes read after the run's last one
    const uint8_t* row;
    ptrdiff_t stride;
    uint64_t load_mask, last_mask;  // the bytes each row reads, and the last row
    __m128i left, right;  // shift counts
    __m512i high, next;  // the bits a byte keeps of its own; the permute that moves every byte one place down

    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] WholeRows(const ShiftedBits<shifted>& s, int n, int)
        : row(s.row), stride(s.stride), load_mask(_bzhi_u64(~0ull, static_cast<unsigned>(n + reads_past))),
          last_mask(s.last_row_short ? _bzhi_u64(~0ull, static_cast<unsigned>(n)) : load_mask),
          left(_mm_cvtsi32_si128(s.shift)), right(_mm_cvtsi32_si128(8 - s.shift)),
          high(_mm512_set1_epi8(static_cast<char>(0xFF << s.shift))),
          next(_mm512_set_epi8(0, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42,
                               41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19,
                               18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1)) {}

    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take() { return take(load_mask); }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take_last() { return take(last_mask); }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take(uint64_t mask) {
        const __m512i a = _mm512_maskz_loadu_epi8(mask, row);
        row += stride;
        if constexpr (!shifted) {
            return a;
        } else {
            // One load for both: the byte to the right of each comes from the same register.
            const __m512i b = _mm512_maskz_permutexvar_epi8(~0ull, next, a);
            return _mm512_ternarylogic_epi32(high, _mm512_sll_epi16(a, left), _mm512_srl_epi16(b, right), 0xCA);
        }
    }
};

template <>
struct WholeRows<SameByte> {
    static constexpr int reads_past = 0;
    __m512i value;
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] WholeRows(const SameByte& s, int, int)
        : value(_mm512_set1_epi8(static_cast<char>(s.value))) {}
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take() { return value; }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take_last() { return value; }
};

template <>
struct WholeRows<PatternRows> {
    static constexpr int reads_past = 0;
    const std::array<uint8_t, 8>* rows;
    int y;
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] WholeRows(const PatternRows& s, int, int) : rows(s.rows), y(s.y) {}
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take() {
        return _mm512_set1_epi8(static_cast<char>((*rows)[static_cast<size_t>(y++ & 7)]));
    }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take_last() { return take(); }
};

template <>
struct WholeRows<AlternatingBytes> {
    static constexpr int reads_past = 0;
    __m512i value;
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] WholeRows(const AlternatingBytes& s, int, int) {
        const uint8_t starts = s.first_odd ? s.odd : s.even, other = s.first_odd ? s.even : s.odd;
        value = _mm512_set1_epi16(static_cast<short>(starts | other << 8));
    }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take() { return value; }
    [[gnu::always_inline, gnu::target(SOMARIK_ROWS_AVX512)]] __m512i take_last() { return value; }
};

// `rows` runs of 1 <= n <= 64 bytes, each one masked load, combine and
// masked store, the bytes outside the run neither read nor written (but
// for a store of rows one after another, below). The
// destination's stride is 64 or more where the op reads it (a load that
// shares bytes of its 64 with an earlier masked store waits for that store).
template <RowOp op, class Source>
[[gnu::target(SOMARIK_ROWS_AVX512), gnu::noinline]] void combine_rows_avx512(uint8_t* dst, ptrdiff_t stride, int rows, int n,
                                                                             uint8_t first, uint8_t last, const Source& source) {
    const uint64_t run = _bzhi_u64(~0ull, static_cast<unsigned>(n));
    // The bits the run writes: all, but for the first and last byte's.
    const __m512i edges = _mm512_mask_blend_epi8(1ull << (n - 1), _mm512_mask_blend_epi8(1, _mm512_set1_epi8(-1), _mm512_set1_epi8(static_cast<char>(first))),
                                                 _mm512_set1_epi8(static_cast<char>(n == 1 ? first & last : last)));
    const Bytes64 m = same_bits<Bytes64>(edges);
    WholeRows<Source> src(source, n, rows);
    // The bytes read: for an op that keeps nothing of a byte it writes in
    // full, only the two at the ends.
    const uint64_t kept = op == RowOp::Copy || op == RowOp::Not ? (1ull | 1ull << (n - 1)) : run;
    auto put = [&](uint8_t* p, __m512i from) SOMARIK_ROWS_AVX512_LAMBDA {
        const Bytes64 d = reads_destination(op) ? same_bits<Bytes64>(_mm512_maskz_loadu_epi8(kept, p)) : Bytes64{};
        _mm512_mask_storeu_epi8(p, run, same_bits<__m512i>(combine_masked<op>(d, same_bits<Bytes64>(from), m)));
    };
    int r = 0;
    if constexpr (op == RowOp::Store) {
        if (stride == n) {
            // Rows one after another: each but the last few stored whole, its
            // bytes past the run written again by the rows after it.
            const int whole = rows - (64 + n - 1) / n;
#pragma GCC unroll 4
            for (; r < whole; ++r, dst += stride)
                _mm512_storeu_si512(dst, same_bits<__m512i>(combine_masked<op>(Bytes64{}, same_bits<Bytes64>(src.take()), m)));
        }
    }
    if constexpr (std::is_same_v<Source, PatternRows>) {
        // Eight rows a turn, one for each row of the pattern, each row's
        // byte spread once before the rows.
        __m512i spread[8];
        for (int k = 0; k < 8; ++k) spread[k] = src.take();
#pragma GCC unroll 8
        for (; r + 8 <= rows; r += 8, dst += 8 * stride)
            for (int k = 0; k < 8; ++k) put(dst + k * stride, spread[k]);
        for (int k = 0; r < rows; ++r, ++k, dst += stride) put(dst, spread[k]);
    } else {
#pragma GCC unroll 8
        for (; r < rows - 1; ++r, dst += stride) put(dst, src.take());
        if (r < rows) put(dst, src.take_last());
    }
}
#endif

// Whether `rows` runs of n bytes with this stride take whole-row chunks.
template <RowOp op, class Source>
[[gnu::always_inline]] inline bool rows_whole(int n, ptrdiff_t stride, int rows) {
#if SOMARIK_ROWS_WHOLE_CHUNKS
    return rows_use_avx512 && n <= 64 - WholeRows<Source>::reads_past && (!reads_destination(op) || stride >= 64 || rows == 1);
#else
    (void)n, (void)stride, (void)rows;
    return false;
#endif
}

// `rows` runs of n >= 1 bytes, each `stride` bytes after the one before.
template <RowOp op, class Source>
[[gnu::always_inline]] inline void combine_rows(uint8_t* dst, ptrdiff_t stride, int rows, int n, uint8_t first,
                                                uint8_t last, const Source& src) {
#if SOMARIK_ROWS_WHOLE_CHUNKS
    if (rows_whole<op, Source>(n, stride, rows)) {
        if (op == RowOp::Copy && first == 0xFF && last == 0xFF) {
            combine_rows_avx512<RowOp::Store>(dst, stride, rows, n, first, last, src);  // whole bytes: nothing to keep
        } else {
            combine_rows_avx512<op>(dst, stride, rows, n, first, last, src);
        }
        return;
    }
#endif
#if defined(__x86_64__)
    if (n >= 32 && rows_use_avx2) {
        if (rows_use_avx512vl) {
            combine_rows_avx512vl<op>(dst, stride, rows, n, first, last, src);
        } else {
            combine_rows_avx2<op>(dst, stride, rows, n, first, last, src);
        }
        return;
    }
#endif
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
