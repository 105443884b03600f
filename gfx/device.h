// The graphics kernel: a 1-bit software device with the BGI operations the
// window system calls. It owns the frame buffer (640x200 or 640x400, one bit
// per pixel, most significant bit leftmost, 1 = colour 1). Every output is in
// coordinates relative to the viewport's top-left corner and is clipped to the
// viewport when clipping is on, and always to the screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

// ---- drivers and modes
constexpr int16_t DETECT = 0;
constexpr int16_t CGA = 1;
constexpr int16_t ATT400 = 8;
constexpr int16_t CGAHI = 4;
constexpr int16_t ATT400HI = 5;

// graphresult codes
constexpr int16_t grOk = 0;
constexpr int16_t grNoInitGraph = -1;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grFileNotFound = -3;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grInvalidMode = -10;
constexpr int16_t grError = -11;  // a setting call refused its arguments (the call is ignored)

// ---- line styles
constexpr int16_t SOLID_LINE = 0;
constexpr int16_t DOTTED_LINE = 1;
constexpr int16_t CENTER_LINE = 2;
constexpr int16_t DASHED_LINE = 3;
constexpr int16_t USERBIT_LINE = 4;
constexpr int16_t NORM_WIDTH = 1;
constexpr int16_t THICK_WIDTH = 3;

// ---- write modes (lines and rectangles) and image operations
constexpr int16_t COPY_PUT = 0;
constexpr int16_t XOR_PUT = 1;
constexpr int16_t OR_PUT = 2;
constexpr int16_t AND_PUT = 3;
constexpr int16_t NOT_PUT = 4;

// ---- fill styles
constexpr int16_t EMPTY_FILL = 0;
constexpr int16_t SOLID_FILL = 1;
constexpr int16_t LINE_FILL = 2;
constexpr int16_t LTSLASH_FILL = 3;
constexpr int16_t SLASH_FILL = 4;
constexpr int16_t BKSLASH_FILL = 5;
constexpr int16_t LTBKSLASH_FILL = 6;
constexpr int16_t HATCH_FILL = 7;
constexpr int16_t XHATCH_FILL = 8;
constexpr int16_t INTERLEAVE_FILL = 9;
constexpr int16_t WIDE_DOT_FILL = 10;
constexpr int16_t CLOSE_DOT_FILL = 11;
constexpr int16_t USER_FILL = 12;

// A driver image, registered from memory so that no driver file is needed.
struct DriverImage {
    char magic[4];  // "BGD1"
    int16_t driver;  // CGA or ATT400
};
extern const DriverImage CGA_driver;
extern const DriverImage ATT_driver;

struct ViewportSettings {
    int16_t left, top, right, bottom;
    int16_t clip;
};
struct LineSettings {
    int16_t style;
    uint16_t pattern;  // the pattern in use (the user pattern for USERBIT_LINE)
    int16_t thickness;
};
struct FillSettings {
    int16_t pattern;  // fill style number
    int16_t colour;
};

// ---- start and end
// Returns the driver number, or grInvalidDriver for an image that is not a driver.
int16_t registerbgidriver(const DriverImage* image);
// Enters graphics mode with a registered driver; *driver is set to a negative
// graphresult code when that fails (the display then stays in text mode).
void initgraph(int16_t* driver, int16_t* mode, const char* path);
int16_t graphresult();  // result of the last initgraph or refused setting, then reset to grOk
void closegraph();  // back to the text mode found by initgraph
int16_t getmaxx();
int16_t getmaxy();

// ---- settings
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
void getviewsettings(ViewportSettings* out);
void setcolor(int16_t colour);
int16_t getcolor();
void setlinestyle(int16_t style, uint16_t pattern, int16_t thickness);
void getlinesettings(LineSettings* out);
void setwritemode(int16_t mode);
int16_t getwritemode();
void setfillstyle(int16_t pattern, int16_t colour);
void setfillpattern(const uint8_t* pattern, int16_t colour);  // 8 rows, MSB leftmost
void getfillsettings(FillSettings* out);
void getfillpattern(uint8_t* out8);  // the user pattern last set
void setpalette(int16_t entry, int16_t colour);
int16_t getpalette(int16_t entry);
void setaspectratio(int16_t xasp, int16_t yasp);

// ---- output (viewport-relative, inclusive rectangles and end points)
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);
// Degrees counter-clockwise from 3 o'clock; radius 0 is a single point.
void arc(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t radius);
void putpixel(int16_t x, int16_t y, int16_t colour);
int16_t getpixel(int16_t x, int16_t y);  // 0 outside the screen

// ---- images: 16-bit width - 1, 16-bit height - 1, then rows of ceil(w / 8) bytes
uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);
void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap);
void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op);

// ---- for hosts and tests
struct FrameView {
    const uint8_t* bits;  // stride bytes per row
    int16_t width;
    int16_t height;
    int16_t stride;
    uint8_t palette[2];  // physical colour shown for pixel values 0 and 1
    bool graphics;  // false before initgraph and after closegraph
    uint32_t generation;  // grows with every change of what the screen shows
};
FrameView device_frame();

}  // namespace somarik
