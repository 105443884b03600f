// Bars, images, horizontal lines and rectangle outlines against a pixel-by-pixel model of what
// they must do: random places (off the screen too), sizes, viewports,
// patterns, colours, write modes and put operations on both screens. The
// device combines whole runs of bytes at a time; the model one pixel at a
// time, so any slip at an edge, a shift or a run's length shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <somarik/gfx/device_rows_internal.h>

#include "tests/gfx/device_art.h"

namespace somarik {
namespace {

using device_test::DeviceTest;
using device_test::i16;
using device_test::Lcg;

// The screen, one bit per pixel as the frame holds it, changed a pixel at a time.
class Model {
public:
    // Takes size and contents from the running device, so the screen must be started first. A
    // model made between drawings begins in step with whatever the frame holds.
    Model() : width_(getmaxx() + 1), height_(getmaxy() + 1) {
        const FrameView f = device_frame();
        bits_.assign(f.bits, f.bits + static_cast<size_t>(f.stride) * static_cast<size_t>(height_));
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // The leftmost pixel is the top bit: x = 10 reads byte 1 of the row, shifted right by 5.
    // Nothing is checked here, so the caller must stay on the screen.
    int get(int x, int y) const { return bits_[index(x, y)] >> (7 - (x & 7)) & 1; }
    void set(int x, int y, int v) {
        const auto m = static_cast<uint8_t>(0x80 >> (x & 7));
        uint8_t& b = bits_[index(x, y)];
        b = static_cast<uint8_t>(v ? b | m : b & ~m);
    }
    // Pixels beyond the edges read as 0, which is what getimage has to deliver for them.
    int on_screen(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ ? get(x, y) : 0; }
    // The pixels of the model that differ from the device's frame.
    int differences() const {
        // The view is fetched anew and the whole frame compared, so stray pixels far from the
        // drawing count too.
        const FrameView f = device_frame();
        int wrong = 0;
        for (size_t i = 0; i < bits_.size(); ++i) wrong += std::popcount(static_cast<unsigned>(bits_[i] ^ f.bits[i]));
        return wrong;
    }

private:
    // Rows are taken as 80 bytes, 640 pixels, which has to agree with the stride the constructor
    // copied by.
    static size_t index(int x, int y) { return static_cast<size_t>(y) * 80 + static_cast<size_t>(x >> 3); }
    int width_, height_;
    std::vector<uint8_t> bits_;
};

// The absolute area output may touch: the viewport when clipping, the screen.
struct Clip {
    // All four edges are inclusive.
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

Clip current_clip(const Model& m) {
    ViewportSettings v{};
    getviewsettings(&v);
    Clip c{0, 0, m.width() - 1, m.height() - 1};
    // A clipping viewport may reach past the screen, so it is cut to it: a right edge of 700
    // becomes 639. The casts to int give std::max and std::min arguments of one type.
    if (v.clip) c = {std::max(0, int{v.left}), std::max(0, int{v.top}), std::min(c.right, int{v.right}), std::min(c.bottom, int{v.bottom})};
    return c;
}

// A random viewport, clipping on or off, sometimes reaching past the screen.
void random_viewport(Lcg& rng, const Model& m) {
    // About one round in four uses the full screen, so that large unclipped runs are tested as
    // well.
    if (rng.next(0, 3) == 0) {
        setviewport(0, 0, i16(m.width() - 1), i16(m.height() - 1), 1);
        return;
    }
    const int l = rng.next(0, m.width() - 1), t = rng.next(0, m.height() - 1);
    // The corner never falls left of or above the start, but may go as far as 700 and 450, beyond
    // the last column and row.
    const int r = std::min(l + rng.next(0, 700), 700), b = std::min(t + rng.next(0, 450), 450);
    setviewport(i16(l), i16(t), i16(r), i16(b), i16(rng.next(0, 4) != 0));
}

void scribble(Lcg& rng, Model& m) {
    // putpixel coordinates are relative to the viewport, so it must cover the screen for model and
    // device to receive the same pixels.
    setviewport(0, 0, i16(m.width() - 1), i16(m.height() - 1), 1);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x) {
            const int v = rng.next(0, 1);
            m.set(x, y, v);
            putpixel(i16(x), i16(y), i16(v));
        }
}

// A screen, and the widest path long runs may take (the processor's own
// where it has no wider one): all of them, AVX-512 on 32-byte chunks but no
// masked 64-byte rows, AVX2 alone, 16-byte chunks.
enum class Widest { Processor, Avx512Vl, Avx2, Bytes16 };
struct ModelCase {
    int16_t screen;
    Widest widest;
};

class DeviceModel : public DeviceTest, public ::testing::WithParamInterface<ModelCase> {
protected:
    void SetUp() override {
#if defined(__x86_64__)
        saved_avx2_ = rows_use_avx2;
        saved_avx512vl_ = rows_use_avx512vl;
        saved_avx512_ = rows_use_avx512;
        const Widest widest = GetParam().widest;
        rows_use_avx2 = saved_avx2_ && widest != Widest::Bytes16;
        rows_use_avx512vl = saved_avx512vl_ && (widest == Widest::Processor || widest == Widest::Avx512Vl);
        rows_use_avx512 = saved_avx512_ && widest == Widest::Processor;
#endif
        start(GetParam().screen);
    }
    void TearDown() override {
#if defined(__x86_64__)
        rows_use_avx2 = saved_avx2_;
        rows_use_avx512vl = saved_avx512vl_;
        rows_use_avx512 = saved_avx512_;
#endif
    }

private:
    bool saved_avx2_ = false, saved_avx512vl_ = false, saved_avx512_ = false;
};

// The fill patterns as the device defines them, looked up by a bar over the
// whole screen once, so the model needs no table of its own.
std::array<uint8_t, 8> pattern_rows() {
    std::array<uint8_t, 8> rows{};
    const FrameView f = device_frame();
    // One byte covers the eight pixels of a pattern row. It holds the pattern only right after a
    // bar has filled the top-left 8 x 8 pixels.
    for (size_t y = 0; y < 8; ++y) rows[y] = f.bits[y * static_cast<size_t>(f.stride)];
    return rows;
}

TEST_P(DeviceModel, BarsPaintTheirPatternOverExactlyTheClippedArea) {
    Lcg rng{11};
    for (int round = 0; round < 1500; ++round) {
        // A new copy each round: the previous rounds' drawing becomes the background, and an error
        // cannot carry over into the next comparison.
        Model m;
        // Learn the fill, then paint with it.
        const int16_t style = i16(rng.next(0, 12)), colour = i16(rng.next(0, 1));
        uint8_t user[8];
        for (uint8_t& b : user) b = static_cast<uint8_t>(rng.next(0, 255));
        // A user pattern goes in through its own call, the other styles by number. It is a lambda
        // because the same fill is selected twice, before the sample and before the real bar.
        auto select = [&] { style == USER_FILL ? setfillpattern(user, colour) : setfillstyle(style, colour); };
        // With the viewport at the origin, the sample bar shows the pattern from its row 0 and its
        // leftmost bit.
        setviewport(0, 0, i16(m.width() - 1), i16(m.height() - 1), 1);
        select();
        bar(0, 0, 7, 7);
        const std::array<uint8_t, 8> rows = pattern_rows();
        // The sample bar altered the device's screen, so the model must get the same 64 pixels or
        // they would count as differences.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) m.set(x, y, rows[static_cast<size_t>(y)] >> (7 - x) & 1);
        random_viewport(rng, m);
        select();
        const Clip c = current_clip(m);
        ViewportSettings v{};
        getviewsettings(&v);
        const int x1 = rng.next(-50, 700), y1 = rng.next(-50, 450);
        // The offsets may be negative, so the corners come in any order; the loops below sort
        // them.
        const int x2 = x1 + rng.next(-320, 320), y2 = y1 + rng.next(-130, 130);
        bar(i16(x1), i16(y1), i16(x2), i16(y2));
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                const int ax = x + v.left, ay = y + v.top;
                // The pattern is fixed to the screen, not to the bar or the viewport: absolute
                // (13, 10) takes row 2 and bit 7 - 5 = 2.
                if (c.holds(ax, ay)) m.set(ax, ay, rows[static_cast<size_t>(ay & 7)] >> (7 - (ax & 7)) & 1);
            }
        ASSERT_EQ(m.differences(), 0) << "round " << round << ": bar " << x1 << "," << y1 << " " << x2 << "," << y2
                                      << " style " << style << " viewport " << v.left << "," << v.top << " " << v.right
                                      << "," << v.bottom << " clip " << v.clip;
    }
}

// A random image w x h, padding bits random too (they must never show).
std::vector<uint8_t> random_image(Lcg& rng, int w, int h) {
    const int n = (w + 7) / 8;
    std::vector<uint8_t> image(4 + static_cast<size_t>(n * h));
    image[0] = static_cast<uint8_t>(w - 1);
    image[1] = static_cast<uint8_t>((w - 1) >> 8);
    image[2] = static_cast<uint8_t>(h - 1);
    image[3] = static_cast<uint8_t>((h - 1) >> 8);
    // Starts behind the four header bytes, which must keep the real size.
    for (size_t i = 4; i < image.size(); ++i) image[i] = static_cast<uint8_t>(rng.next(0, 255));
    return image;
}

// Column i of row j: with w = 20 a row has 3 bytes, so column 10 of row 2 is bit 5 of byte 4 + 6 +
// 1 = 11.
int image_pixel(const std::vector<uint8_t>& image, int w, int i, int j) {
    const int n = (w + 7) / 8;
    return image[4 + static_cast<size_t>(j * n + i / 8)] >> (7 - i % 8) & 1;
}

// d is the screen's bit and s the image's. The default branch stands for NOT_PUT, which ignores
// the screen and writes the inverted image.
int put_op(int16_t op, int d, int s) {
    switch (op) {
    case COPY_PUT: return s;
    case XOR_PUT: return d ^ s;
    case OR_PUT: return d | s;
    case AND_PUT: return d & s;
    default: return 1 - s;
    }
}

TEST_P(DeviceModel, PutimageCombinesEveryVisiblePixelAndNothingElse) {
    Lcg rng{12};
    Model start;
    // Gives the operations a mixed background to combine with; the rounds then copy the frame into
    // models of their own.
    scribble(rng, start);
    for (int round = 0; round < 1500; ++round) {
        Model m;
        random_viewport(rng, m);
        const Clip c = current_clip(m);
        ViewportSettings v{};
        getviewsettings(&v);
        // Mostly window-sized and wider images; each buffer exactly its size,
        // so the sanitizer sees any read past its end.
        const int w = rng.next(0, 3) == 0 ? rng.next(1, 40) : rng.next(33, 700);
        const int h = rng.next(1, 60);
        const std::vector<uint8_t> image = random_image(rng, w, h);
        const int16_t op = i16(rng.next(COPY_PUT, NOT_PUT));
        // The range goes beyond the image's own size on each side, so some images miss the screen
        // entirely and must change nothing.
        const int x = rng.next(-w - 10, m.width() + 10), y = rng.next(-h - 5, m.height() + 5);
        putimage(i16(x), i16(y), image.data(), op);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int ax = x + i + v.left, ay = y + j + v.top;
                // The old pixel is read from the model before it is replaced. Each pixel is
                // visited once, so the order of the loops has no effect.
                if (c.holds(ax, ay)) m.set(ax, ay, put_op(op, m.get(ax, ay), image_pixel(image, w, i, j)));
            }
        ASSERT_EQ(m.differences(), 0) << "round " << round << ": " << w << "x" << h << " at " << x << "," << y
                                      << " op " << op << " viewport " << v.left << "," << v.top << " clip " << v.clip;
    }
}

TEST_P(DeviceModel, GetimageCopiesTheAreaWithZerosOffTheScreenAndInThePadding) {
    Lcg rng{13};
    Model m;
    scribble(rng, m);
    for (int round = 0; round < 1500; ++round) {
        random_viewport(rng, m);
        ViewportSettings v{};
        getviewsettings(&v);
        const int l = rng.next(-40, m.width() + 5), t = rng.next(-20, m.height() + 5);
        const int w = rng.next(0, 3) == 0 ? rng.next(1, 40) : rng.next(33, 640), h = rng.next(1, 50);
        // The image and 64 bytes after it, which must stay as they were.
        const size_t size = imagesize(i16(l), i16(t), i16(l + w - 1), i16(t + h - 1));
        std::vector<uint8_t> image(size + 64, 0xA5);
        getimage(i16(l), i16(t), i16(l + w - 1), i16(t + h - 1), image.data());
        const int n = (w + 7) / 8;
        int wrong = static_cast<int>(std::count_if(image.begin() + static_cast<ptrdiff_t>(size), image.end(), [](uint8_t b) { return b != 0xA5; }));
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < n * 8; ++i) {
                const int want = i < w ? m.on_screen(l + i + v.left, t + j + v.top) : 0;
                wrong += (image[4 + static_cast<size_t>(j * n + i / 8)] >> (7 - i % 8) & 1) != want;
            }
        ASSERT_EQ(wrong, 0) << "round " << round << ": " << w << "x" << h << " at " << l << "," << t << " viewport "
                            << v.left << "," << v.top;
    }
}

// A random look of lines (a quarter of them solid), set on the device.
struct LineLook {
    uint16_t pattern;
    int16_t thickness, mode, colour;
    // What a drawn pixel of the look does to the model.
    void draw(Model& m, int x, int y) const { m.set(x, y, mode == XOR_PUT ? m.get(x, y) ^ colour : colour); }
};

LineLook random_line_look(Lcg& rng) {
    LineLook look{};
    look.pattern = static_cast<uint16_t>(rng.next(0, 3) == 0 ? 0xFFFF : rng.next(0, 0xFFFF));
    look.thickness = rng.next(0, 3) == 0 ? THICK_WIDTH : NORM_WIDTH;
    look.mode = i16(rng.next(COPY_PUT, XOR_PUT));
    look.colour = i16(rng.next(0, 1));
    setlinestyle(USERBIT_LINE, look.pattern, look.thickness);
    setwritemode(look.mode);
    setcolor(look.colour);
    return look;
}

// Rounds of drawing with a random viewport and line look over a scribbled
// screen: `round(number, rng, model, clip, viewport, look)` draws and checks.
template <class Round>
void line_rounds(uint32_t seed, Round round) {
    Lcg rng{seed};
    Model start;
    scribble(rng, start);
    for (int number = 0; number < 1500; ++number) {
        Model m;
        random_viewport(rng, m);
        const Clip c = current_clip(m);
        ViewportSettings v{};
        getviewsettings(&v);
        const LineLook look = random_line_look(rng);
        round(number, rng, m, c, v, look);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST_P(DeviceModel, HorizontalLinesLayTheirPatternFromTheFirstEndInEveryMode) {
    line_rounds(14, [](int round, Lcg& rng, Model& m, const Clip& c, const ViewportSettings& v, const LineLook& look) {
        const uint16_t pattern = look.pattern;
        const int16_t thickness = look.thickness;
        const int x1 = rng.next(-50, 700), x2 = rng.next(-50, 700), y = rng.next(-5, m.height() + 5);
        line(i16(x1), i16(y), i16(x2), i16(y));
        setwritemode(COPY_PUT);
        const int dir = x2 >= x1 ? 1 : -1;
        for (int dy = thickness == THICK_WIDTH ? -1 : 0; dy <= (thickness == THICK_WIDTH ? 1 : 0); ++dy)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) {
                const int ax = x + v.left, ay = y + dy + v.top;
                const int step = ((dir * (x - x1)) % 16 + 16) % 16;
                if (!c.holds(ax, ay) || (pattern & (0x8000u >> step)) == 0) continue;
                look.draw(m, ax, ay);
            }
        ASSERT_EQ(m.differences(), 0) << "round " << round << ": " << x1 << " to " << x2 << " at " << y << " pattern "
                                      << pattern << " mode " << look.mode << " colour " << look.colour;
    });
}

// A rectangle outline of half-width h is the band between (l-h, t-h, r+h,
// b+h) and (l+h+1, t+h+1, r-h-1, b-h-1); the top and bottom bands take the
// pattern along x from the band's left end, the sides between them along y
// from its top.
TEST_P(DeviceModel, RectanglesDrawTheirBandOnceWithThePatternFromTheCorners) {
    line_rounds(15, [](int round, Lcg& rng, Model& m, const Clip& c, const ViewportSettings& v, const LineLook& look) {
        const int x1 = rng.next(-20, 660), y1 = rng.next(-10, m.height() + 10);
        const int x2 = rng.next(0, 4) == 0 ? x1 + rng.next(-3, 3) : rng.next(-20, 660);
        const int y2 = rng.next(0, 4) == 0 ? y1 + rng.next(-3, 3) : rng.next(-10, m.height() + 10);
        rectangle(i16(x1), i16(y1), i16(x2), i16(y2));
        setwritemode(COPY_PUT);
        const int h = look.thickness == THICK_WIDTH ? 1 : 0;
        const int l = std::min(x1, x2) + v.left, r = std::max(x1, x2) + v.left;
        const int t = std::min(y1, y2) + v.top, b = std::max(y1, y2) + v.top;
        const int bottom_begin = std::max(b - h, t + h + 1);
        for (int y = t - h; y <= b + h; ++y)
            for (int x = l - h; x <= r + h; ++x) {
                const bool inner = x > l + h && x < r - h && y > t + h && y < b - h;
                if (inner || !c.holds(x, y)) continue;
                const bool row = y <= t + h || y >= bottom_begin;
                const int step = row ? x - (l - h) : y - (t - h);
                if ((look.pattern & (0x8000u >> (step % 16))) == 0) continue;
                look.draw(m, x, y);
            }
        ASSERT_EQ(m.differences(), 0) << "round " << round << ": " << x1 << "," << y1 << " " << x2 << "," << y2 << " pattern "
                                      << look.pattern << " thickness " << look.thickness << " mode " << look.mode << " colour "
                                      << look.colour;
    });
}

std::string case_name(const ::testing::TestParamInfo<ModelCase>& info) {
    static constexpr std::array<const char*, 4> WIDEST = {"", "_avx512vl_runs", "_avx2_runs", "_16_byte_runs"};
    return std::string(info.param.screen == CGA ? "cga" : "att") + WIDEST[static_cast<size_t>(info.param.widest)];
}

INSTANTIATE_TEST_SUITE_P(Screens, DeviceModel,
                         ::testing::Values(ModelCase{CGA, Widest::Processor}, ModelCase{ATT400, Widest::Processor},
                                           ModelCase{CGA, Widest::Avx512Vl}, ModelCase{ATT400, Widest::Avx512Vl},
                                           ModelCase{CGA, Widest::Avx2}, ModelCase{CGA, Widest::Bytes16},
                                           ModelCase{ATT400, Widest::Bytes16}),
                         case_name);

}  // namespace
}  // namespace somarik
