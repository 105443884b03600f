// Images: their size, copying a screen area into one, and putting one back
// with the five put operations.
//
// Layout: uint16 width - 1, uint16 height - 1 (little-endian), then the rows
// top first, ceil(width / 8) bytes each, most significant bit leftmost,
// 1 = colour 1. The padding bits after the last pixel of a row are stored as
// 0 and never reach the screen.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <somarik/gfx/device_internal.h>
#include <somarik/gfx/device_rows_internal.h>

namespace somarik {

namespace {

constexpr int HEADER_BYTES = 4;

int row_bytes(int width) { return (width + 7) / 8; }

// Bytes of an image of w x h pixels, unbounded.
int64_t image_bytes(int64_t w, int64_t h) { return HEADER_BYTES + (w + 7) / 8 * h; }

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

// The byte whose bits are pixels 8b .. 8b+7 of a row of n bytes, 0 outside.
uint8_t byte_or_zero(const uint8_t* row, int n, int b) { return b >= 0 && b < n ? row[b] : uint8_t{0}; }

// Eight pixels of a row of n bytes from bit offset o (any integer); bits
// outside the row read as 0.
uint8_t bits_at(const uint8_t* row, int n, int o) {
    const int b = o >> 3, s = o & 7;
    if (s == 0) return byte_or_zero(row, n, b);
    return static_cast<uint8_t>(byte_or_zero(row, n, b) << s | byte_or_zero(row, n, b + 1) >> (8 - s));
}

// The mask of the pixels of the last byte of an image row w pixels wide.
uint8_t last_byte_pixels(int w) { return (w & 7) ? static_cast<uint8_t>(0xFF << (8 - (w & 7))) : uint8_t{0xFF}; }

// Image rows of w pixels (n bytes each), from screen rows y0.. on from
// absolute x. Pixels off the screen read as 0, and so do the padding bits.
void read_rows(uint8_t* out, int n, int w, int rows, int y0, int x) {
    const DeviceState& d = device_state;
    const uint8_t last = last_byte_pixels(w);
    const int b0 = x >> 3, s = x & 7;
    // The rows on the screen, when the area lies across it in full: bytes
    // b0 .. b0 + n of each (the one after the last gives only padding bits,
    // and lies in the frame as well).
    const int on0 = std::clamp(y0, 0, int{d.height}), on1 = std::clamp(y0 + rows, 0, int{d.height});
    const uint8_t* frame_end = device_frame_buffer.data() + device_frame_buffer.size();
    const bool across = x >= 0 && x + w <= d.width && on0 < on1 && device_row(on1 - 1) + b0 + n + (s ? 1 : 0) <= frame_end;
    if (!across) {
        for (int j = 0; j < rows; ++j) {
            uint8_t* row_out = out + static_cast<ptrdiff_t>(j) * n;
            const int y = y0 + j;
            if (y < 0 || y >= d.height) {
                std::memset(row_out, 0, static_cast<size_t>(n));
                continue;
            }
            const uint8_t* row = device_row(y);
            for (int k = 0; k < n; ++k) row_out[k] = bits_at(row, DEVICE_STRIDE, 8 * (b0 + k) + s);
            row_out[n - 1] = static_cast<uint8_t>(row_out[n - 1] & last);
        }
        return;
    }
    // The rows above and below the screen read as 0.
    if (on0 > y0) std::memset(out, 0, static_cast<size_t>(on0 - y0) * static_cast<size_t>(n));
    if (y0 + rows > on1) std::memset(out + static_cast<ptrdiff_t>(on1 - y0) * n, 0, static_cast<size_t>(y0 + rows - on1) * static_cast<size_t>(n));
    uint8_t* first_out = out + static_cast<ptrdiff_t>(on0 - y0) * n;
    const uint8_t* first_in = device_row(on0) + b0;
    if (s == 0) {
        combine_rows<RowOp::Store>(first_out, n, on1 - on0, n, 0xFF, last, ShiftedBits<false>{first_in, 0, DEVICE_STRIDE});
    } else {
        combine_rows<RowOp::Store>(first_out, n, on1 - on0, n, 0xFF, last, ShiftedBits<true>{first_in, s, DEVICE_STRIDE});
    }
}

// A visible piece of an image: screen pixels vx0..vx1 of rows vy0..vy1 come
// from the image rows (n bytes each, the first at `src`) whose pixel 0 is at
// absolute x. `ends_image`: row vy1 is the image's last row.
struct Placement {
    const uint8_t* src;
    int n;
    int x;
    int vx0, vx1, vy0, vy1;
    bool ends_image;
};

// The visible rows of an image wider than a glyph: screen bytes b0..b1 of
// each take the image's bits from image byte j0 on, shifted (j0 is -1 when
// the image starts inside byte b0; the byte before is then the header or
// the row above, and only padding comes from it).
template <RowOp op, bool shifted>
void put_wide_rows(const Placement& p, int j0, int shift) {
    const int b0 = p.vx0 >> 3, n = (p.vx1 >> 3) - b0 + 1;
    const uint8_t first = byte_mask(p.vx0 & 7, 7), last = byte_mask(0, p.vx1 & 7);
    uint8_t* dst = device_row(p.vy0) + b0;
    int rows = p.vy1 - p.vy0 + 1;
    // A shifted row reads one byte past its last one, which for the image's
    // last row lies past the image: whole-row chunks leave it unread, else
    // that row is read from a copy.
    ShiftedBits<shifted> src{p.src + j0, shift, p.n};
    const bool last_row_apart = shifted && p.ends_image && j0 + n == p.n;
    if (last_row_apart && rows_whole<op, ShiftedBits<shifted>>(n, DEVICE_STRIDE, rows)) {
        src.last_row_short = true;
        combine_rows<op>(dst, DEVICE_STRIDE, rows, n, first, last, src);
        return;
    }
    if (last_row_apart) --rows;
    combine_rows<op>(dst, DEVICE_STRIDE, rows, n, first, last, src);
    if (!last_row_apart) return;
    std::array<uint8_t, DEVICE_STRIDE + 1> copy{};  // the n <= DEVICE_STRIDE bytes and the one after
    if (n > DEVICE_STRIDE) __builtin_unreachable();  // visible bytes of a screen row
    const uint8_t* row = p.src + static_cast<ptrdiff_t>(rows) * p.n + j0;
    std::memcpy(copy.data(), row, static_cast<size_t>(n));
    combine_run<op>(dst + static_cast<ptrdiff_t>(rows) * DEVICE_STRIDE, n, first, last,
                    ShiftedBits<shifted>{copy.data(), shift});
}

template <RowOp op>
void put_wide(const Placement& p) {
    const int o = 8 * (p.vx0 >> 3) - p.x;  // image bit under the first visible byte's leftmost pixel: -7 or more
    const int j0 = floor_div(o, 8), shift = floor_mod(o, 8);
    if (shift == 0) {
        put_wide_rows<op, false>(p, j0, 0);
    } else {
        put_wide_rows<op, true>(p, j0, shift);
    }
}

// Narrow images (glyphs, icons): rows of at most this many bytes take the
// word path below, one instance for each row size.
constexpr int NARROW_ROW_BYTES = 4;

// Whether the 8 screen bytes from `p` lie inside the frame buffer.
inline bool word_fits(const uint8_t* p) {
    const uint8_t* end = device_frame_buffer.data() + device_frame_buffer.size();
    return end - p >= static_cast<std::ptrdiff_t>(sizeof(uint64_t));
}

// Each row of a narrow image becomes one 64-bit word lined up with the
// screen bytes from the first visible one (its most significant bit is that
// byte's leftmost pixel), turned into the frame's byte order, and combined
// with those 8 bytes in one load and store; the mask of the visible pixels
// leaves every other pixel of them as it was. No per-byte bounds checks: the
// clip already holds the visible pixels inside the image and on the screen.
template <RowOp op, int row_bytes>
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
        store_native(dst, combine_masked<op, uint64_t>(load_native(dst), bits, mask));
    }
}

template <RowOp op>
void put_rows(const Placement& p) {
    const int rows = p.vy1 - p.vy0 + 1;
    if (p.x == 0 && p.n == DEVICE_STRIDE && p.vx0 == 0 && p.vx1 == DEVICE_MAX_WIDTH - 1) {
        // Whole screen rows from whole image rows: one run of bytes (a copy
        // is the C library's, which knows the widest registers this processor has).
        if constexpr (op == RowOp::Copy) {
            std::memcpy(device_row(p.vy0), p.src, static_cast<size_t>(rows) * DEVICE_STRIDE);
        } else {
            combine_run<op>(device_row(p.vy0), rows * DEVICE_STRIDE, 0xFF, 0xFF, ShiftedBits<false>{p.src, 0});
        }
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
    put_wide<op>(p);
}

}  // namespace

uint16_t device::imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    const int64_t w = std::abs(right - left) + 1, h = std::abs(bottom - top) + 1;
    return static_cast<uint16_t>(std::min<int64_t>(image_bytes(w, h), 0xFFFF));
}

void device::getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap) {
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
    read_rows(rows, n, w, h, y, x);
}

void put_image_rows(const uint8_t* rows, int w, int h, int x, int y, const ClipBox& box, int16_t op) {
    Placement p{};
    p.vx0 = std::max(x, box.left);
    p.vx1 = std::min(x + w - 1, box.right);
    p.vy0 = std::max(y, box.top);
    p.vy1 = std::min(y + h - 1, box.bottom);
    if (p.vx0 > p.vx1 || p.vy0 > p.vy1) return;
    p.n = row_bytes(w);
    p.x = x;
    p.src = rows + static_cast<size_t>(p.vy0 - y) * p.n;
    p.ends_image = p.vy1 == y + h - 1;
    switch (op) {
        case COPY_PUT: put_rows<RowOp::Copy>(p); break;
        case XOR_PUT: put_rows<RowOp::Xor>(p); break;
        case OR_PUT: put_rows<RowOp::Or>(p); break;
        case AND_PUT: put_rows<RowOp::And>(p); break;
        default: put_rows<RowOp::Not>(p); break;
    }
    device_touched();
}

void device::putimage(int16_t left, int16_t top, const void* bitmap, int16_t op) {
    const DeviceState& d = device_state;
    if (!d.graphics || bitmap == nullptr || op < COPY_PUT || op > NOT_PUT) return;
    const uint8_t* image = static_cast<const uint8_t*>(bitmap);
    const int w = (image[0] | image[1] << 8) + 1, h = (image[2] | image[3] << 8) + 1;
    put_image_rows(image + HEADER_BYTES, w, h, left + d.viewport.left, top + d.viewport.top, device_clip_box(), op);
}

}  // namespace somarik
