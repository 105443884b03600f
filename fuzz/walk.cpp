#include "fuzz/walk.h"

#include <array>

namespace somarik::fuzz {

namespace {

constexpr unsigned LONG_WAIT_HIGH_BYTES = 40;  // 40 * 256 ms

enum class Args : uint8_t { None, Point, Hold, Byte, Word, LongWait };

struct Weighted {
    uint8_t op;
    unsigned weight;
    Args args;
};

// Key operations index the system's key table (fuzz/input_decoder.cpp).
constexpr std::array<Weighted, 24> OPS = {{
    {0x04, 14, Args::None},  // Down
    {0x03, 8, Args::None},  // Up
    {0x05, 6, Args::None},  // Left
    {0x06, 8, Args::None},  // Right
    {0x00, 14, Args::None},  // Enter
    {0x01, 3, Args::None},  // Escape
    {0x02, 1, Args::None},  // Backspace
    {0x07, 1, Args::None},  // PgUp
    {0x08, 1, Args::None},  // PgDn
    {0x0A, 1, Args::None},  // Space
    {0x11, 1, Args::None},  // a
    {0x15, 1, Args::None},  // .
    {0x68, 2, Args::Byte},  // a character
    {0x60, 1, Args::Word},  // any key word
    {0x70, 3, Args::None},  // Alt
    {0xD4, 9, Args::Point},  // a click
    {0x90, 4, Args::Point},  // press at a point
    {0x80, 8, Args::Point},  // move there
    {0x98, 4, Args::Point},  // release at a point
    {0xB4, 3, Args::Hold},  // hold
    {0xB0, 1, Args::None},  // the right button
    {0xC0, 3, Args::Byte},  // a short wait (either side of a double click's 300 ms)
    {0xD0, 1, Args::LongWait},  // a long one, up to 10 seconds
    {0x79, 2, Args::None},  // a burst of the next three
}};

constexpr unsigned total_weight() {
    unsigned t = 0;
    for (const Weighted& w : OPS) t += w.weight;
    return t;
}

const Weighted& pick(std::mt19937_64& rng) {
    unsigned r = static_cast<unsigned>(rng() % total_weight());
    for (const Weighted& w : OPS) {
        if (r < w.weight) return w;
        r -= w.weight;
    }
    return OPS.front();
}

// The compact position bytes: x = 3b - 64, y = 2b - 28. One point in eight
// may lie off the screen.
void point(std::mt19937_64& rng, int16_t screen_height, std::vector<uint8_t>* out) {
    const bool off = rng() % 8 == 0;
    const unsigned x_lo = off ? 0 : 22, x_hi = off ? 255 : 234;  // x 2 to 638 on the screen
    const unsigned y_lo = off ? 0 : 14, y_hi = off ? 255 : static_cast<unsigned>((screen_height - 2 + 28) / 2);
    out->push_back(static_cast<uint8_t>(x_lo + rng() % (x_hi - x_lo + 1)));
    out->push_back(static_cast<uint8_t>(y_lo + rng() % (y_hi - y_lo + 1)));
}

}  // namespace

std::vector<uint8_t> walk_bytes(std::mt19937_64& rng, size_t ops, int16_t screen_height) {
    std::vector<uint8_t> out = {0};
    for (size_t i = 0; i < ops; ++i) {
        const Weighted& w = pick(rng);
        out.push_back(w.op);
        switch (w.args) {
            case Args::None: break;
            case Args::Point: point(rng, screen_height, &out); break;
            case Args::Hold: out.push_back(static_cast<uint8_t>(rng() % 16)); break;
            case Args::Byte: out.push_back(static_cast<uint8_t>(rng())); break;
            case Args::Word:
                out.push_back(static_cast<uint8_t>(rng()));
                out.push_back(static_cast<uint8_t>(rng()));
                break;
            case Args::LongWait:
                out.push_back(static_cast<uint8_t>(rng()));
                out.push_back(static_cast<uint8_t>(rng() % LONG_WAIT_HIGH_BYTES));
                break;
        }
    }
    return out;
}

}  // namespace somarik::fuzz
