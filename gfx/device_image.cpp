// Images: their size, copying a screen area into one, and putting one back
// with the five put operations.
//
// Layout: uint16 width - 1, uint16 height - 1 (little-endian), then the rows
// top first, ceil(width / 8) bytes each, most significant bit leftmost,
// 1 = colour 1. The padding bits after the last pixel of a row are stored as
// 0 and never reach the screen.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <somarik/gfx/device_internal.h>

namespace somarik {

namespace {

constexpr int HEADER_BYTES = 4;

int row_bytes(int width) { return (width + 7) / 8; }

// Bytes of an image of w x h pixels, unbounded.
int64_t image_bytes(int64_t w, int64_t h) { return HEADER_BYTES + (w + 7) / 8 * h; }

enum class PutOp : uint8_t { Copy, Xor, Or, And, Not };

// The operation on the bits of m; works on bytes and on 64-bit words.
template <PutOp op, typename T>
inline T combine(T dst, T src, T m) {
    if constexpr (op == PutOp::Copy) return static_cast<T>((dst & ~m) | (src & m));
    if constexpr (op == PutOp::Xor) return static_cast<T>(dst ^ (src & m));
    if constexpr (op == PutOp::Or) return static_cast<T>(dst | (src & m));
    if constexpr (op == PutOp::And) return static_cast<T>(dst & (src | ~m));
    if constexpr (op == PutOp::Not) return static_cast<T>((dst & ~m) | (~src & m));
}

// Eight bytes as one word in memory order (for bitwise operations), or
// with the first byte most significant (so that shifts move pixels across
// byte boundaries).
inline uint64_t load_native(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store_native(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }
inline uint64_t to_msb_first(uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

// dst[k] = op(dst[k], the 8 source pixels from bit 8k + s) for k < count.
// With s > 0 it reads src[0 .. count]; with s == 0, src[0 .. count - 1].
template <PutOp op>
void blend_run(uint8_t* dst, const uint8_t* src, int count, int s) {
    int k = 0;
    if (s == 0) {
        if constexpr (op == PutOp::Copy) {
            std::memcpy(dst, src, static_cast<size_t>(count));
            return;
        }
        for (; k + 8 <= count; k += 8)
            store_native(dst + k, combine<op, uint64_t>(load_native(dst + k), load_native(src + k), ~0ull));
        for (; k < count; ++k) dst[k] = combine<op, uint8_t>(dst[k], src[k], 0xFF);
        return;
    }
    for (; k + 8 <= count; k += 8) {
        const uint64_t msb_first = to_msb_first(load_native(src + k)) << s | src[k + 8] >> (8 - s);
        const uint64_t bits = to_msb_first(msb_first);  // back to memory order
        if constexpr (op == PutOp::Copy) {
            store_native(dst + k, bits);
        } else {
            store_native(dst + k, combine<op, uint64_t>(load_native(dst + k), bits, ~0ull));
        }
    }
    for (; k < count; ++k) {
        const uint8_t bits = static_cast<uint8_t>(src[k] << s | src[k + 1] >> (8 - s));
        dst[k] = combine<op, uint8_t>(dst[k], bits, 0xFF);
    }
}

// The byte whose bits are pixels 8b .. 8b+7 of a row of n bytes, 0 outside.
uint8_t byte_or_zero(const uint8_t* row, int n, int b) { return b >= 0 && b < n ? row[b] : uint8_t{0}; }

// Eight pixels of a row of n bytes from bit offset o (any integer); bits
// outside the row read as 0.
uint8_t bits_at(const uint8_t* row, int n, int o) {
    const int b = o >> 3, s = o & 7;
    if (s == 0) return byte_or_zero(row, n, b);
    return static_cast<uint8_t>(byte_or_zero(row, n, b) << s | byte_or_zero(row, n, b + 1) >> (8 - s));
}

// One image row of w pixels (n bytes) from screen row y from absolute x.
void read_row(uint8_t* out, int n, int w, int y, int x) {
    const DeviceState& d = device_state;
    if (y < 0 || y >= d.height) {
        std::memset(out, 0, static_cast<size_t>(n));
        return;
    }
    const uint8_t* row = device_row(y);
    const int b0 = x >> 3, s = x & 7;
    // Bytes k0..k1 need no bounds checks: every screen byte they read exists.
    const int k0 = std::max(0, -b0);
    const int k1 = std::min(n - 1, DEVICE_STRIDE - (s ? 2 : 1) - b0);
    for (int k = 0; k < std::min(k0, n); ++k) out[k] = bits_at(row, DEVICE_STRIDE, 8 * (b0 + k) + s);
    if (k0 <= k1) blend_run<PutOp::Copy>(out + k0, row + b0 + k0, k1 - k0 + 1, s);
    for (int k = std::max(k0, k1 + 1); k < n; ++k) out[k] = bits_at(row, DEVICE_STRIDE, 8 * (b0 + k) + s);
    if (w & 7) out[n - 1] = static_cast<uint8_t>(out[n - 1] & (0xFF << (8 - (w & 7))));
}

// A visible piece of an image: screen pixels vx0..vx1 of rows vy0..vy1 come
// from the image rows (n bytes each, the first at `src`) whose pixel 0 is at
// absolute x.
struct Placement {
    const uint8_t* src;
    int n;
    int x;
    int vx0, vx1, vy0, vy1;
};

template <PutOp op>
void put_row(uint8_t* dst, const uint8_t* src, const Placement& p) {
    const int b0 = p.vx0 >> 3, b1 = p.vx1 >> 3;
    // Screen byte b shows image bits from offset 8b - x.
    auto edge = [&](int b, uint8_t m) { dst[b] = combine<op, uint8_t>(dst[b], bits_at(src, p.n, 8 * b - p.x), m); };
    if (b0 == b1) {
        edge(b0, byte_mask(p.vx0 & 7, p.vx1 & 7));
        return;
    }
    edge(b0, byte_mask(p.vx0 & 7, 7));
    // The inner bytes lie wholly inside the image's pixels, so blend_run's
    // reads stay inside the row.
    const int o = 8 * (b0 + 1) - p.x;  // > 0
    blend_run<op>(dst + b0 + 1, src + (o >> 3), b1 - b0 - 1, o & 7);
    edge(b1, byte_mask(0, p.vx1 & 7));
}

// Narrow images (glyphs, icons): rows of at most this many bytes take the
// word path below, one instance for each row size.
constexpr int NARROW_ROW_BYTES = 4;

// Whether the 8 screen bytes from `p` lie inside the frame buffer.
inline bool word_fits(const uint8_t* p) {
    const uint8_t* end = device_state.frame.data() + device_state.frame.size();
    return end - p >= static_cast<std::ptrdiff_t>(sizeof(uint64_t));
}

// Each row of a narrow image becomes one 64-bit word lined up with the
// screen bytes from the first visible one (its most significant bit is that
// byte's leftmost pixel), turned into the frame's byte order, and combined
// with those 8 bytes in one load and store; the mask of the visible pixels
// leaves every other pixel of them as it was. No per-byte bounds checks: the
// clip already holds the visible pixels inside the image and on the screen.
template <PutOp op, int row_bytes>
void put_narrow_rows(const Placement& p) {
    const int b0 = p.vx0 >> 3;
    // Image pixel 0 falls on bit 63 - lead of the word: lead is 0..7 when
    // the image starts inside byte b0, down to -31 when it starts left of it.
    const int lead = p.x - 8 * b0;
    const int first = p.vx0 - 8 * b0, last = p.vx1 - 8 * b0;  // at most 7 and 38
    const uint64_t mask = to_msb_first((~0ull >> first) & (~0ull << (63 - last)));  // in memory order
    const int shift = 32 - lead;  // from a row in the low 32 bits, most significant bit leftmost: 25..63
    const uint8_t* src = p.src;
    uint8_t* dst = device_row(p.vy0) + b0;
    for (int y = p.vy0; y <= p.vy1; ++y, src += row_bytes, dst += DEVICE_STRIDE) {
        uint32_t row = 0;
        for (int i = 0; i < row_bytes; ++i) row |= uint32_t{src[i]} << (24 - 8 * i);
        const uint64_t bits = to_msb_first(uint64_t{row} << shift);  // in memory order
        store_native(dst, combine<op, uint64_t>(load_native(dst), bits, mask));
    }
}

template <PutOp op>
void put_rows(const Placement& p) {
    const int rows = p.vy1 - p.vy0 + 1;
    if (p.x == 0 && p.n == DEVICE_STRIDE && p.vx0 == 0 && p.vx1 == DEVICE_MAX_WIDTH - 1) {
        // Whole screen rows from whole image rows: one run of bytes.
        blend_run<op>(device_row(p.vy0), p.src, rows * DEVICE_STRIDE, 0);
        return;
    }
    if (p.n <= NARROW_ROW_BYTES && word_fits(device_row(p.vy1) + (p.vx0 >> 3))) {
        switch (p.n) {
        case 1: put_narrow_rows<op, 1>(p); return;
        case 2: put_narrow_rows<op, 2>(p); return;
        case 3: put_narrow_rows<op, 3>(p); return;
        default: put_narrow_rows<op, 4>(p); return;
        }
    }
    const uint8_t* src = p.src;
    for (int y = p.vy0; y <= p.vy1; ++y, src += p.n) put_row<op>(device_row(y), src, p);
}

}  // namespace

uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const int64_t w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
    return static_cast<uint16_t>(std::min<int64_t>(image_bytes(w, h), 0xFFFF));
}

void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap) {
    if (bitmap == nullptr) return;
    const DeviceState& d = device_state;
    const int l = std::min(left, right), t = std::min(top, bottom);
    const int w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
    if (image_bytes(w, h) > 0xFFFF) return;  // imagesize could not have sized a buffer for it
    uint8_t* out = static_cast<uint8_t*>(bitmap);
    out[0] = static_cast<uint8_t>(w - 1);
    out[1] = static_cast<uint8_t>((w - 1) >> 8);
    out[2] = static_cast<uint8_t>(h - 1);
    out[3] = static_cast<uint8_t>((h - 1) >> 8);
    uint8_t* rows = out + HEADER_BYTES;
    // Read at viewport-relative positions, but not cut to the viewport.
    const int x = l + d.viewport.left, y = t + d.viewport.top;
    const int n = row_bytes(w);
    if (x == 0 && w == DEVICE_MAX_WIDTH && y >= 0 && y + h <= d.height) {
        std::memcpy(rows, device_row(y), static_cast<size_t>(n * h));  // whole rows: one block
        return;
    }
    for (int j = 0; j < h; ++j) read_row(rows + j * n, n, w, y + j, x);
}

void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op) {
    const DeviceState& d = device_state;
    if (!d.graphics || bitmap == nullptr || op < COPY_PUT || op > NOT_PUT) return;
    const uint8_t* image = static_cast<const uint8_t*>(bitmap);
    const int w = (image[0] | image[1] << 8) + 1, h = (image[2] | image[3] << 8) + 1;
    const int x = left + d.viewport.left, y = top + d.viewport.top;
    Placement p{};
    p.vx0 = std::max(x, d.clip_left);
    p.vx1 = std::min(x + w - 1, d.clip_right);
    p.vy0 = std::max(y, d.clip_top);
    p.vy1 = std::min(y + h - 1, d.clip_bottom);
    if (p.vx0 > p.vx1 || p.vy0 > p.vy1) return;
    p.n = row_bytes(w);
    p.x = x;
    p.src = image + HEADER_BYTES + static_cast<size_t>(p.vy0 - y) * p.n;
    switch (op) {
        case COPY_PUT: put_rows<PutOp::Copy>(p); break;
        case XOR_PUT: put_rows<PutOp::Xor>(p); break;
        case OR_PUT: put_rows<PutOp::Or>(p); break;
        case AND_PUT: put_rows<PutOp::And>(p); break;
        default: put_rows<PutOp::Not>(p); break;
    }
    device_touched();
}

}  // namespace somarik
