/// @file
/// The graphics kernel: a 1-bit software device with the BGI operations the
/// window system calls. It owns the frame buffer (640x200 or 640x400, one bit
/// per pixel, most significant bit leftmost, 1 = colour 1). Every output is in
/// coordinates relative to the viewport's top-left corner and is clipped to the
/// viewport when clipping is on, and always to the screen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace somarik {

// ---- drivers and modes
constexpr int16_t DETECT = 0;  ///< initgraph picks the driver itself
constexpr int16_t CGA = 1;  ///< the CGA driver: 640x200
constexpr int16_t ATT400 = 8;  ///< the ATT driver: 640x400
constexpr int16_t CGAHI = 4;  ///< the CGA driver's two-colour 640x200 mode
constexpr int16_t ATT400HI = 5;  ///< the ATT driver's two-colour 640x400 mode

// ---- graphresult codes
constexpr int16_t grOk = 0;  ///< no error
constexpr int16_t grNoInitGraph = -1;  ///< graphics mode was not entered
constexpr int16_t grNotDetected = -2;  ///< no graphics hardware was found
constexpr int16_t grFileNotFound = -3;  ///< the driver was not registered
constexpr int16_t grInvalidDriver = -4;  ///< not a driver image
constexpr int16_t grInvalidMode = -10;  ///< not a mode of the driver
constexpr int16_t grError = -11;  ///< a setting call refused its arguments (the call is ignored)

// ---- line styles
constexpr int16_t SOLID_LINE = 0;  ///< a solid line
constexpr int16_t DOTTED_LINE = 1;  ///< every other pixel
constexpr int16_t CENTER_LINE = 2;  ///< long and short dashes
constexpr int16_t DASHED_LINE = 3;  ///< dashes
constexpr int16_t USERBIT_LINE = 4;  ///< the 16-bit pattern given to setlinestyle
constexpr int16_t NORM_WIDTH = 1;  ///< lines one pixel thick
constexpr int16_t THICK_WIDTH = 3;  ///< lines three pixels thick

// ---- write modes (lines and rectangles) and image operations
constexpr int16_t COPY_PUT = 0;  ///< draw over what is there
constexpr int16_t XOR_PUT = 1;  ///< exclusive-or: drawn twice, gone
constexpr int16_t OR_PUT = 2;  ///< images: set bits only
constexpr int16_t AND_PUT = 3;  ///< images: keep only where both are set
constexpr int16_t NOT_PUT = 4;  ///< images: the inverted image, copied

// ---- fill styles
constexpr int16_t EMPTY_FILL = 0;  ///< the background colour
constexpr int16_t SOLID_FILL = 1;  ///< the fill colour
constexpr int16_t LINE_FILL = 2;  ///< horizontal lines
constexpr int16_t LTSLASH_FILL = 3;  ///< thin slashes
constexpr int16_t SLASH_FILL = 4;  ///< thick slashes
constexpr int16_t BKSLASH_FILL = 5;  ///< thick backslashes
constexpr int16_t LTBKSLASH_FILL = 6;  ///< thin backslashes
constexpr int16_t HATCH_FILL = 7;  ///< a light hatch
constexpr int16_t XHATCH_FILL = 8;  ///< a heavy cross-hatch
constexpr int16_t INTERLEAVE_FILL = 9;  ///< interleaving lines
constexpr int16_t WIDE_DOT_FILL = 10;  ///< widely spaced dots
constexpr int16_t CLOSE_DOT_FILL = 11;  ///< closely spaced dots
constexpr int16_t USER_FILL = 12;  ///< the pattern given to setfillpattern

/// A driver image, registered from memory so that no driver file is needed.
struct DriverImage {
    char magic[4];  ///< "BGD1"
    int16_t driver;  ///< CGA or ATT400
};
extern const DriverImage CGA_driver;  ///< the CGA driver's image
extern const DriverImage ATT_driver;  ///< the ATT driver's image

/// The viewport as getviewsettings reports it (screen coordinates).
struct ViewportSettings {
    ///@{
    /// its edges, inclusive, in screen coordinates
    int16_t left, top, right, bottom;
    ///@}
    int16_t clip;  ///< 1 when output is clipped to it
};
/// The line settings as getlinesettings reports them.
struct LineSettings {
    int16_t style;  ///< SOLID_LINE ... USERBIT_LINE
    uint16_t pattern;  ///< the pattern in use (the user pattern for USERBIT_LINE)
    int16_t thickness;  ///< NORM_WIDTH or THICK_WIDTH
};
/// The fill settings as getfillsettings reports them.
struct FillSettings {
    int16_t pattern;  ///< fill style number
    int16_t colour;  ///< the fill colour
};

/// The graphics kernel's calls, by the names of the BGI operations they
/// stand for. They live in a namespace of their own so that a program's own
/// bar or line(int16_t, ...) does not clash with them under using namespace
/// somarik: a program that calls them writes device::bar (or using namespace
/// somarik::device).
namespace device {

// ---- start and end
/// Returns the driver number, or grInvalidDriver for an image that is not a driver.
int16_t registerbgidriver(const DriverImage* image);
/// Enters graphics mode with a registered driver; *driver is set to a negative
/// graphresult code when that fails (the display then stays in text mode).
void initgraph(int16_t* driver, int16_t* mode, const char* path);
int16_t graphresult();  ///< result of the last initgraph or refused setting, then reset to grOk
void closegraph();  ///< back to the text mode found by initgraph
/// The screen's largest x: 639.
int16_t getmaxx();
/// The screen's largest y: 199 or 399.
int16_t getmaxy();

// ---- settings
/// Makes (left, top, right, bottom) the viewport: all output is relative to
/// its top-left corner and, with clip non-zero, cut to it. A viewport
/// turned inside out is refused (grError).
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
/// The viewport into *out (null is ignored).
void getviewsettings(ViewportSettings* out);
/// The drawing colour: 0, or 1 for any other value.
void setcolor(int16_t colour);
/// The drawing colour, 0 or 1.
int16_t getcolor();
/// Line style (pattern is used with USERBIT_LINE) and thickness
/// (NORM_WIDTH or THICK_WIDTH) of lines and rectangles; other values are
/// refused (grError).
void setlinestyle(int16_t style, uint16_t pattern, int16_t thickness);
/// The line settings into *out (null is ignored).
void getlinesettings(LineSettings* out);
/// COPY_PUT or XOR_PUT for lines and rectangles; other values are ignored.
void setwritemode(int16_t mode);
/// The write mode of lines and rectangles.
int16_t getwritemode();
/// Fill style (EMPTY_FILL ... CLOSE_DOT_FILL, or USER_FILL for the pattern
/// last set) and colour of bar; other styles are refused (grError).
void setfillstyle(int16_t pattern, int16_t colour);
/// The user fill pattern, 8 rows of 8 bits (most significant bit leftmost),
/// with its colour; it becomes the fill style (USER_FILL). Null is refused (grError).
void setfillpattern(const uint8_t* pattern, int16_t colour);  ///< 8 rows, MSB leftmost
/// The fill settings into *out (null is ignored).
void getfillsettings(FillSettings* out);
/// The user fill pattern last set, 8 bytes, into out8.
void getfillpattern(uint8_t* out8);  ///< the user pattern last set
/// Shows pixel value entry (0 or 1) in physical colour colour (0 black,
/// 1 white); other values are refused (grError).
void setpalette(int16_t entry, int16_t colour);
/// The physical colour pixel value entry shows, or -1 for an entry other than 0 and 1.
int16_t getpalette(int16_t entry);
/// The aspect ratio arcs are drawn with (their vertical radius is
/// radius * xasp / yasp); values not above 0 are refused (grError).
void setaspectratio(int16_t xasp, int16_t yasp);

// ---- output (viewport-relative, inclusive rectangles and end points)
/// A line from (x1, y1) to (x2, y2), both ends drawn, in the line style,
/// write mode and colour.
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
/// The outline of the rectangle, in the line style, write mode and colour.
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// The rectangle filled with the fill style and colour, no outline.
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Degrees counter-clockwise from 3 o'clock; radius 0 is a single point.
void arc(int16_t x, int16_t y, int16_t start_angle, int16_t end_angle, int16_t radius);
/// Sets one pixel to colour (0, or 1 for any other value).
void putpixel(int16_t x, int16_t y, int16_t colour);
int16_t getpixel(int16_t x, int16_t y);  ///< 0 outside the screen

// ---- images: 16-bit width - 1, 16-bit height - 1, then rows of ceil(w / 8) bytes
/// Bytes an image of the rectangle takes (header included), at most 65535.
uint16_t imagesize(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Copies the rectangle into bitmap (imagesize bytes) as an image.
void getimage(int16_t left, int16_t top, int16_t right, int16_t bottom, void* bitmap);
/// Draws an image with its top-left corner at (left, top), combined by op
/// (COPY_PUT, XOR_PUT, OR_PUT, AND_PUT or NOT_PUT).
void putimage(int16_t left, int16_t top, const void* bitmap, int16_t op);

}  // namespace device

// ---- for hosts and tests
/// What the screen shows, for hosts (presenting it) and tests (reading it).
struct FrameView {
    const uint8_t* bits;  ///< stride bytes per row
    int16_t width;  ///< pixels a row: 640
    int16_t height;  ///< rows: 200 or 400
    int16_t stride;  ///< bytes a row of bits
    uint8_t palette[2];  ///< physical colour shown for pixel values 0 and 1
    bool graphics;  ///< false before initgraph and after closegraph
    uint32_t generation;  ///< grows with every change of what the screen shows
};
/// The frame buffer as it is now; the pointer in it stays valid.
FrameView device_frame();

}  // namespace somarik
