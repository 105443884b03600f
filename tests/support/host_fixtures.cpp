/*
 * Turns ASCII art into packed 1-bit frames and drains an input feed into one line of text, so that
 * a test can state both as plain literals. An ArtFrame owns its pixels, and the view made from it
 * only points into them, so the frame must outlive the view and keep its bits unresized.
 */
#include "tests/support/host_fixtures.h"

#include <cstdio>

namespace somarik::testing {

// Rows are padded to whole bytes: 9 pixels give a stride of 2. A '#' fill sets the padding bits
// too.
ArtFrame::ArtFrame(int w, int h, char fill) : width(w), height(h), stride((w + 7) / 8) {
    bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(h), fill == '#' ? 0xFF : 0x00);
}

// The first row gives the width, so there must be one, and no later row may be shorter.
ArtFrame::ArtFrame(const std::vector<std::string>& rows)
    : ArtFrame(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), '.') {
    // The leftmost pixel is the high bit: x = 10 sets 0x20 in its row's second byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
                bits[static_cast<size_t>(y * stride + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

FrameView ArtFrame::view(uint8_t palette0, uint8_t palette1, bool graphics) const {
    FrameView f{};
    f.bits = bits.data();
    f.width = static_cast<int16_t>(width);
    f.height = static_cast<int16_t>(height);
    f.stride = static_cast<int16_t>(stride);
    f.palette[0] = palette0;
    f.palette[1] = palette1;
    f.graphics = graphics;
    return f;
}

// Popping empties the feed, so a second call gives only what arrived since.
std::string take_fed(host::InputFeed& feed) {
    std::string out;
    while (!feed.empty()) {
        host::InputTransition t = feed.pop();
        if (!out.empty()) out += ' ';
        char item[32];
        switch (t.kind) {
        case host::InputKind::Key: std::snprintf(item, sizeof item, "key %04X", t.key); break;
        case host::InputKind::AltDown: std::snprintf(item, sizeof item, "alt+"); break;
        case host::InputKind::AltUp: std::snprintf(item, sizeof item, "alt-"); break;
        case host::InputKind::Mouse: std::snprintf(item, sizeof item, "mouse %d,%d %d", t.x, t.y, t.buttons); break;
        case host::InputKind::Close: std::snprintf(item, sizeof item, "close"); break;
        default: std::snprintf(item, sizeof item, "other"); break;
        }
        out += item;
    }
    return out;
}

}  // namespace somarik::testing
