// Screenshots of what the screen shows: the palette applied, physical colour
// 0 black and 1 white. PNG (1-bit grey) or PBM (P4, 1 = black), by extension.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace somarik::host {

// One byte per pixel, 0 black or 1 white, as the screen shows it now.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Screen capture_screen();

// The shape of one pixel (width : height), recorded in a PNG's pHYs chunk.
struct PixelAspect {
    uint32_t width = 1;
    uint32_t height = 1;
};

// With an aspect the PNG gets a pHYs chunk; without one, none.
bool write_png(const std::string& path, const Screen& screen, std::string* error,
               const PixelAspect* aspect = nullptr);
bool write_pbm(const std::string& path, const Screen& screen, std::string* error);
// Writes the current screen, choosing the format by the file's extension.
bool write_screenshot(const std::string& path, std::string* error);
bool screenshot_extension_ok(const std::string& path);

bool read_png(const std::string& path, Screen* out, std::string* error);
bool read_pbm(const std::string& path, Screen* out, std::string* error);
bool read_image(const std::string& path, Screen* out, std::string* error);

}  // namespace somarik::host
