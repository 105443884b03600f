// Helpers of the graphics kernel tests: a fixture that starts the device, and
// frame regions as ASCII art ('#' = pixel value 1, '.' = 0).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/reset_parts_internal.h>

namespace somarik::device_test {

inline int px(int x, int y) {
    FrameView f = device_frame();
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) return 0;
    return (f.bits[static_cast<size_t>(y) * f.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
}

inline std::string art(int left, int top, int right, int bottom) {
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) out += px(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// The art's rows (blank lines and surrounding spaces dropped).
inline std::vector<std::string> art_rows(std::string_view text) {
    std::vector<std::string> rows;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        size_t b = line.find_last_not_of(" \t");
        rows.push_back(line.substr(a, b - a + 1));
    }
    return rows;
}

// The frame region whose top-left corner is absolute (x, y) against the art.
inline ::testing::AssertionResult art_is(int x, int y, std::string_view expected) {
    std::vector<std::string> rows = art_rows(expected);
    if (rows.empty()) return ::testing::AssertionFailure() << "empty art";
    int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::string want;
    for (const std::string& r : rows) want += r + "\n";
    std::string got = art(x, y, x + w - 1, y + h - 1);
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "region at (" << x << ", " << y << ")\nexpected:\n"
                                         << want << "actual:\n"
                                         << got;
}

inline std::vector<uint8_t> frame_copy() {
    FrameView f = device_frame();
    return std::vector<uint8_t>(f.bits, f.bits + static_cast<size_t>(f.stride) * f.height);
}

// A pixel of a frame copy.
inline int bit_in(const std::vector<uint8_t>& frame, int x, int y) {
    return (frame[static_cast<size_t>(y) * 80 + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
}

inline int count_set(int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += px(x, y);
    return n;
}

inline int16_t i16(int v) { return static_cast<int16_t>(v); }

// Clears the whole screen without touching any setting but the fill.
inline void clear_screen() {
    setviewport(0, 0, getmaxx(), getmaxy(), 1);
    setfillstyle(EMPTY_FILL, 0);
    bar(0, 0, getmaxx(), getmaxy());
    setfillstyle(SOLID_FILL, 1);
}

// A fresh device in graphics mode (CGA 640x200 unless told otherwise).
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { start(CGA); }
    void start(int16_t driver) {
        gfx_device_reset_state();
        ASSERT_EQ(registerbgidriver(driver == CGA ? &CGA_driver : &ATT_driver), driver);
        int16_t d = driver;
        int16_t m = driver == CGA ? CGAHI : ATT400HI;
        initgraph(&d, &m, "");
        ASSERT_EQ(d, driver);
        ASSERT_TRUE(device_frame().graphics);
    }
};

// Deterministic pseudo-random numbers for property tests.
struct Lcg {
    uint32_t state;
    int next(int lo, int hi) {
        state = state * 1664525u + 1013904223u;
        return lo + static_cast<int>((state >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

}  // namespace somarik::device_test
