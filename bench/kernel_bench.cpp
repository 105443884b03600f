// The graphics kernel on its own: fills, images, lines, outlines, pixels and
// arcs, called directly (no pointer guard, no drawing context), on the
// 640x200 screen as the program starts it; whole-screen areas, and
// window-sized ones at places that start and end inside a byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>

#include "bench/bench_support.h"
#include "bench/groups.h"

namespace somarik::bench {

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 200;
constexpr int LINE_COUNT = 10000;
constexpr int RECT_COUNT = 100;
constexpr uint16_t USER_LINE_PATTERN = 0xE4B1;  // irregular: no phase of it stands out

struct Segment {
    int16_t x1, y1, x2, y2;
};

std::vector<Segment> random_segments(int count, uint64_t seed) {
    Random rng(seed);
    std::vector<Segment> out(static_cast<size_t>(count));
    for (Segment& s : out) {
        s.x1 = static_cast<int16_t>(rng.between(0, SCREEN_W - 1));
        s.y1 = static_cast<int16_t>(rng.between(0, SCREEN_H - 1));
        s.x2 = static_cast<int16_t>(rng.between(0, SCREEN_W - 1));
        s.y2 = static_cast<int16_t>(rng.between(0, SCREEN_H - 1));
    }
    return out;
}

// Pixels along a line of 1 or 3 pixels' thickness that lie on the screen,
// pattern gaps included (a thick line is the line and its two neighbours
// across the major axis, cut by the screen edges).
int64_t line_pixels(const Segment& s, int thickness) {
    const int dx = std::abs(s.x2 - s.x1), dy = std::abs(s.y2 - s.y1);
    const bool x_major = dx >= dy;
    const int n = std::max(dx, dy), num = std::min(dx, dy);
    int a_major = x_major ? s.x1 : s.y1, a_minor = x_major ? s.y1 : s.x1;
    int b_major = x_major ? s.x2 : s.y2, b_minor = x_major ? s.y2 : s.x2;
    if (b_major < a_major) {
        std::swap(a_major, b_major);
        std::swap(a_minor, b_minor);
    }
    const int dir = b_minor >= a_minor ? 1 : -1;
    const int minor_max = x_major ? SCREEN_H - 1 : SCREEN_W - 1;
    int64_t count = 0;
    for (int offset = thickness == THICK_WIDTH ? -1 : 0; offset <= (thickness == THICK_WIDTH ? 1 : 0); ++offset) {
        for (int i = 0; i <= n; ++i) {
            const int q = n == 0 ? 0 : static_cast<int>((2LL * i * num + n) / (2LL * n));
            const int minor = a_minor + dir * q + offset;
            if (minor >= 0 && minor <= minor_max) ++count;
        }
    }
    return count;
}

// ---- fills

void bar_solid(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    setfillstyle(SOLID_FILL, 1);
    for (auto _ : state) bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    set_units(state, SCREEN_W * SCREEN_H, "pixel");
}

void bar_desktop(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    setfillpattern(gfx_desktop_pattern, 1);
    for (auto _ : state) bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
    set_units(state, SCREEN_W * SCREEN_H, "pixel");
}

// ---- images of the whole screen

// The screen after some drawing, as an image.
std::vector<uint8_t> screen_image() {
    for (const Segment& s : random_segments(200, 7)) line(s.x1, s.y1, s.x2, s.y2);
    std::vector<uint8_t> image(imagesize(0, 0, SCREEN_W - 1, SCREEN_H - 1));
    getimage(0, 0, SCREEN_W - 1, SCREEN_H - 1, image.data());
    return image;
}

void put_whole_screen(benchmark::State& state, int16_t op) {
    BenchMachine m;
    start_screen();
    const std::vector<uint8_t> image = screen_image();
    for (auto _ : state) putimage(0, 0, image.data(), op);
    set_units(state, SCREEN_W * SCREEN_H, "pixel");
}

void get_whole_screen(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    std::vector<uint8_t> image = screen_image();
    for (auto _ : state) {
        getimage(0, 0, SCREEN_W - 1, SCREEN_H - 1, image.data());
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
    set_units(state, SCREEN_W * SCREEN_H, "pixel");
}

// ---- lines and outlines

struct LineLook {
    int16_t style;
    uint16_t pattern;
    int16_t thickness;
    int16_t write_mode;
};

void random_lines(benchmark::State& state, LineLook look) {
    BenchMachine m;
    start_screen();
    setcolor(1);
    setlinestyle(look.style, look.pattern, look.thickness);
    setwritemode(look.write_mode);
    const std::vector<Segment> lines = random_segments(LINE_COUNT, 42);
    int64_t pixels = 0;
    for (const Segment& s : lines) pixels += line_pixels(s, look.thickness);
    for (auto _ : state)
        for (const Segment& s : lines) line(s.x1, s.y1, s.x2, s.y2);
    set_units(state, static_cast<double>(pixels), "pixel");
}

void random_rectangles(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    setcolor(1);
    const std::vector<Segment> corners = random_segments(RECT_COUNT, 43);
    int64_t pixels = 0;
    for (const Segment& s : corners) {
        const int w = std::abs(s.x2 - s.x1) + 1, h = std::abs(s.y2 - s.y1) + 1;
        pixels += (w == 1 || h == 1) ? w * h : 2 * (w + h) - 4;
    }
    for (auto _ : state)
        for (const Segment& s : corners) rectangle(s.x1, s.y1, s.x2, s.y2);
    set_units(state, static_cast<double>(pixels), "pixel");
}

// ---- pixels and arcs

void putpixel_screen(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    for (auto _ : state)
        for (int16_t y = 0; y < SCREEN_H; ++y)
            for (int16_t x = 0; x < SCREEN_W; ++x) putpixel(x, y, static_cast<int16_t>((x ^ y) & 1));
    set_units(state, SCREEN_W * SCREEN_H, "pixel");
}

// The screen corners as the menu bar set-up rounds them: arcs of every
// radius from 0 to 7 in each corner.
void corner_arcs(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    setcolor(0);
    constexpr int16_t RADIUS = 7, MAX_X = SCREEN_W - 1, MAX_Y = SCREEN_H - 1;
    for (auto _ : state) {
        for (int16_t r = 0; r <= RADIUS; ++r) {
            arc(r, r, 90, 180, r);
            arc(static_cast<int16_t>(MAX_X - r), r, 0, 90, r);
            arc(r, static_cast<int16_t>(MAX_Y - r), 180, 270, r);
            arc(static_cast<int16_t>(MAX_X - r), static_cast<int16_t>(MAX_Y - r), 270, 360, r);
        }
    }
    set_units(state, 4 * (RADIUS + 1), "arc");
}

// Quarter arcs of every radius from 4 to 60, each quadrant in turn, as a
// rounded frame of that size draws them.
void quarter_arcs(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    constexpr int16_t SMALLEST = 4, LARGEST = 60;
    for (auto _ : state) {
        for (int16_t r = SMALLEST; r <= LARGEST; ++r) {
            const int16_t start = static_cast<int16_t>(90 * (r % 4));
            arc(SCREEN_W / 2, SCREEN_H / 2, start, static_cast<int16_t>(start + 90), r);
        }
    }
    set_units(state, LARGEST - SMALLEST + 1, "arc");
}

// ---- window-sized areas, at places where neither edge lies on a byte

constexpr int16_t AREA_W = 300, AREA_H = 120;

struct Place {
    int16_t x, y;
};
constexpr std::array<Place, 4> AREA_PLACES = {{{30, 40}, {117, 21}, {203, 57}, {333, 9}}};

// The screen bytes one area at each place covers: what an iteration touches.
double area_bytes() {
    double bytes = 0;
    for (const Place& p : AREA_PLACES) bytes += ((p.x + AREA_W - 1) / 8 - p.x / 8 + 1) * AREA_H;
    return bytes;
}

void window_bars(benchmark::State& state, bool desktop) {
    BenchMachine m;
    start_screen();
    if (desktop) {
        setfillpattern(gfx_desktop_pattern, 1);
    } else {
        setfillstyle(SOLID_FILL, 1);
    }
    for (auto _ : state)
        for (const Place& p : AREA_PLACES) bar(p.x, p.y, p.x + AREA_W - 1, p.y + AREA_H - 1);
    set_units(state, area_bytes(), "byte");
}

void window_getimage(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    std::vector<uint8_t> image = screen_image();
    image.resize(imagesize(0, 0, AREA_W - 1, AREA_H - 1));
    for (auto _ : state) {
        for (const Place& p : AREA_PLACES) {
            getimage(p.x, p.y, p.x + AREA_W - 1, p.y + AREA_H - 1, image.data());
            benchmark::DoNotOptimize(image.data());
            benchmark::ClobberMemory();
        }
    }
    set_units(state, area_bytes(), "byte");
}

// An area taken from x = 5, put back at the places (its pixels shifted on
// their way to every one of them).
void window_putimage(benchmark::State& state, int16_t op) {
    BenchMachine m;
    start_screen();
    screen_image();
    std::vector<uint8_t> image(imagesize(0, 0, AREA_W - 1, AREA_H - 1));
    getimage(5, 3, 5 + AREA_W - 1, 3 + AREA_H - 1, image.data());
    for (auto _ : state)
        for (const Place& p : AREA_PLACES) putimage(p.x, p.y, image.data(), op);
    set_units(state, area_bytes(), "byte");
}

}  // namespace

void register_kernel_benchmarks() {
    add_benchmark("kernel/bar/solid", bar_solid);
    add_benchmark("kernel/bar/desktop", bar_desktop);
    constexpr std::array<std::pair<const char*, int16_t>, 5> ops = {{
        {"copy", COPY_PUT}, {"xor", XOR_PUT}, {"or", OR_PUT}, {"and", AND_PUT}, {"not", NOT_PUT},
    }};
    for (const auto& [name, op] : ops)
        add_benchmark(std::string("kernel/putimage/") + name, put_whole_screen, op);
    add_benchmark("kernel/getimage", get_whole_screen);
    const std::array<std::pair<const char*, LineLook>, 5> looks = {{
        {"solid", {SOLID_LINE, 0, NORM_WIDTH, COPY_PUT}},
        {"dotted", {DOTTED_LINE, 0, NORM_WIDTH, COPY_PUT}},
        {"user", {USERBIT_LINE, USER_LINE_PATTERN, NORM_WIDTH, COPY_PUT}},
        {"thick", {SOLID_LINE, 0, THICK_WIDTH, COPY_PUT}},
        {"xor", {SOLID_LINE, 0, NORM_WIDTH, XOR_PUT}},
    }};
    for (const auto& [name, look] : looks)
        add_benchmark(std::string("kernel/line/") + name, random_lines, look);
    add_benchmark("kernel/rectangle", random_rectangles);
    add_benchmark("kernel/putpixel", putpixel_screen);
    add_benchmark("kernel/arc/corners", corner_arcs);
    add_benchmark("kernel/arc/quarter", quarter_arcs);
    add_benchmark("kernel/window/bar/solid", window_bars, false);
    add_benchmark("kernel/window/bar/desktop", window_bars, true);
    add_benchmark("kernel/window/getimage", window_getimage);
    for (const auto& [name, op] : ops)
        add_benchmark(std::string("kernel/window/putimage/") + name, window_putimage, op);
}

}  // namespace somarik::bench
