/*
 * Turns input records into the feed's little-endian bytes and back. Both directions share one
 * layout: a fixed head, then a body whose length depends on the kind, with a shot's name as the
 * one variable tail. The decoder works out the full size before it reads a body, so a reader can
 * hand it a partly filled buffer and try again with more bytes.
 */
#include <somarik/host/board/board_feed.h>

#include <cstring>

namespace somarik::host {

namespace {

// Kind (1), flags (1) and script line (4).
constexpr size_t HEAD_BYTES = 6;

uint8_t* put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    return p + 2;
}
uint8_t* put32(uint8_t* p, uint32_t v) {
    p = put16(p, static_cast<uint16_t>(v));
    return put16(p, static_cast<uint16_t>(v >> 16));
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return get16(p) | static_cast<uint32_t>(get16(p + 2)) << 16; }

// The bytes after the head a record of the kind has (for a shot, before its name).
size_t body_bytes(BoardInputKind kind) {
    switch (kind) {
    case BoardInputKind::Key: return 2;
    case BoardInputKind::Mouse: return 9;
    case BoardInputKind::Wait: return 4;
    case BoardInputKind::Shot: return 1;
    default: return 0;
    }
}

}  // namespace

size_t board_encode_input(const BoardInput& in, uint8_t* out) {
    uint8_t* p = out;
    *p++ = static_cast<uint8_t>(in.kind);
    *p++ = in.after_wait ? 1 : 0;
    p = put32(p, in.line);
    switch (in.kind) {
    case BoardInputKind::Key: p = put16(p, in.key); break;
    case BoardInputKind::Mouse:
        p = put16(p, static_cast<uint16_t>(in.x));
        p = put16(p, static_cast<uint16_t>(in.y));
        *p++ = in.buttons;
        p = put32(p, in.repeat);
        break;
    case BoardInputKind::Wait: p = put32(p, in.ms); break;
    case BoardInputKind::Shot: {
        size_t n = 0;
        while (n < sizeof in.shot && in.shot[n] != 0) ++n;
        // An unterminated name counts 121 and is refused here too. The head is already in out by
        // then, so only the returned size tells whether the record counts.
        if (n > BOARD_SHOT_NAME_MAX) return 0;
        *p++ = static_cast<uint8_t>(n);
        std::memcpy(p, in.shot, n);
        p += n;
        break;
    }
    default: break;
    }
    return static_cast<size_t>(p - out);
}

size_t board_decode_input(const uint8_t* bytes, size_t n, BoardInput* out) {
    if (n < HEAD_BYTES) return 0;
    // Close has to stay the last kind, since it is the upper bound here.
    if (bytes[0] > static_cast<uint8_t>(BoardInputKind::Close) || bytes[1] > 1) return BOARD_RECORD_BAD;
    const auto kind = static_cast<BoardInputKind>(bytes[0]);
    size_t size = HEAD_BYTES + body_bytes(kind);
    if (n < size) return 0;
    const uint8_t* p = bytes + HEAD_BYTES;
    if (kind == BoardInputKind::Shot) {
        // The length byte is known to be present: body_bytes counts 1 for a shot, and n was
        // checked against that.
        if (p[0] > BOARD_SHOT_NAME_MAX) return BOARD_RECORD_BAD;
        size += p[0];
        if (n < size) return 0;
    }
    *out = BoardInput{};
    out->kind = kind;
    out->after_wait = bytes[1] == 1;
    out->line = get32(bytes + 2);
    switch (kind) {
    case BoardInputKind::Key: out->key = get16(p); break;
    case BoardInputKind::Mouse:
        // The cast brings the sign back: -2 is stored as FE FF, read as 0xFFFE, and becomes -2
        // again.
        out->x = static_cast<int16_t>(get16(p));
        out->y = static_cast<int16_t>(get16(p + 2));
        out->buttons = p[4];
        out->repeat = get32(p + 5);
        // *out is already filled at this point, so its contents mean nothing after
        // BOARD_RECORD_BAD.
        if (out->repeat == 0) return BOARD_RECORD_BAD;
        break;
    case BoardInputKind::Wait: out->ms = get32(p); break;
    // No terminator is stored; the cleared *out supplies it, as shot has one byte more than the
    // longest name.
    case BoardInputKind::Shot: std::memcpy(out->shot, p + 1, p[0]); break;
    default: break;
    }
    return size;
}

}  // namespace somarik::host
