// Double-byte glyphs (16 x 16, two bytes a row), which device_put_glyph
// gives to a writer of their own, against the image rows' path it stands in
// for: random rows, places (every alignment, inside the clip, across it, at
// the screen's right and bottom edges, off the screen), viewports, clipping
// and put operations on both screens, each over the same random screen. The
// two must leave the same frame, pixel for pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/device_wide_glyph_internal.h>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::DeviceTest;
using device_test::frame_copy;
using device_test::i16;
using device_test::Lcg;

class WideGlyphTest : public DeviceTest {
public:
    // The whole screen covered with random pixels drawn from `seed`.
    void scribble(uint32_t seed) {
        Lcg rng{seed};
        const int w = getmaxx() + 1, h = getmaxy() + 1;
        std::vector<uint8_t> image(4 + static_cast<size_t>(w / 8 * h));
        image[0] = static_cast<uint8_t>(w - 1);
        image[1] = static_cast<uint8_t>((w - 1) >> 8);
        image[2] = static_cast<uint8_t>(h - 1);
        image[3] = static_cast<uint8_t>((h - 1) >> 8);
        for (size_t i = 4; i < image.size(); ++i) image[i] = static_cast<uint8_t>(rng.next(0, 255));
        setviewport(0, 0, i16(w - 1), i16(h - 1), 1);
        putimage(0, 0, image.data(), COPY_PUT);
    }
};

struct Round {
    int vl, vt, vr, vb, clip;
    int x, y;  // viewport-relative
    int16_t op;
    std::array<uint8_t, 32> rows;
};

Round random_round(Lcg& rng, int width, int height) {
    Round r{};
    if (rng.next(0, 2) == 0) {
        r.vl = 0, r.vt = 0, r.vr = width - 1, r.vb = height - 1;
    } else {
        r.vl = rng.next(0, width - 1), r.vt = rng.next(0, height - 1);
        r.vr = rng.next(r.vl, width - 1), r.vb = rng.next(r.vt, height - 1);
    }
    r.clip = rng.next(0, 4) != 0;
    switch (rng.next(0, 3)) {
    case 0:  // anywhere, off the screen too
        r.x = rng.next(-24, width + 8) - r.vl, r.y = rng.next(-24, height + 8) - r.vt;
        break;
    case 1:  // against the screen's right and bottom edges, every alignment
        r.x = width - 16 - rng.next(0, 9) - r.vl, r.y = height - 16 - rng.next(0, 2) - r.vt;
        break;
    default:  // inside the viewport where it is wide and tall enough
        r.x = rng.next(0, std::max(0, r.vr - r.vl - 15)), r.y = rng.next(0, std::max(0, r.vb - r.vt - 15));
        break;
    }
    r.op = i16(rng.next(-1, NOT_PUT + 1));  // one below and one above the operations are ignored
    for (uint8_t& b : r.rows) b = static_cast<uint8_t>(rng.next(0, 255));
    return r;
}

void put_both_ways_and_compare(WideGlyphTest& t, Lcg& rng, int rounds) {
    const int width = getmaxx() + 1, height = getmaxy() + 1;
    for (int round = 0; round < rounds; ++round) {
        const Round r = random_round(rng, width, height);
        const uint32_t screen_seed = static_cast<uint32_t>(rng.next(0, 1 << 30));
        std::vector<uint8_t> frames[2];
        for (int way = 0; way < 2; ++way) {
            t.scribble(screen_seed);
            setviewport(i16(r.vl), i16(r.vt), i16(r.vr), i16(r.vb), i16(r.clip));
            // A crop of the whole screen cuts nothing but takes the image rows' path.
            const GlyphCrop screen{-r.vl, -r.vt, width - 1 - r.vl, height - 1 - r.vt};
            device_put_glyph(r.x, r.y, GlyphRows{r.rows.data(), WIDE_GLYPH_SIZE, WIDE_GLYPH_SIZE}, r.op, GlyphLook::Plain, way == 0 ? &screen : nullptr);
            frames[way] = frame_copy();
        }
        ASSERT_EQ(frames[1], frames[0]) << "round " << round << ": at (" << r.x << ", " << r.y << ") op " << r.op
                                        << " viewport (" << r.vl << ", " << r.vt << ")-(" << r.vr << ", " << r.vb
                                        << ") clip " << r.clip;
    }
}

TEST_F(WideGlyphTest, EveryPlaceAndOperationMatchesTheImagePathOnBothScreens) {
    Lcg rng{34};
    put_both_ways_and_compare(*this, rng, 1500);
    start(ATT400);
    put_both_ways_and_compare(*this, rng, 600);
}

}  // namespace
}  // namespace somarik
