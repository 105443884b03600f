// font_sheet OUTPUT.png: draws the built-in font as a sheet for people to look at.
// Left: all 256 glyphs enlarged twice in a 16 x 16 grid, each in a frame, with the
// codes in hex along the top and the left. Right: the same glyphs at their true
// size and some sample lines. The sheet is drawn in memory (black ink on white),
// without the graphics device.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include <somarik/host/picture/screenshot.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>

namespace {

using somarik::host::Screen;

constexpr uint8_t PAPER = 1;  // white
constexpr uint8_t INK = 0;  // black

constexpr int CELL_W = 8;
constexpr int CELL_H = 16;
constexpr int ZOOM = 2;
// A grid cell: a frame line, a gap, the enlarged glyph, a gap.
constexpr int GAP = 2;
constexpr int PITCH_X = 1 + GAP + CELL_W * ZOOM + GAP;
constexpr int PITCH_Y = 1 + GAP + CELL_H * ZOOM + GAP;
constexpr int GRID_X = 40;
constexpr int GRID_Y = 48;
constexpr int GRID_W = 16 * PITCH_X + 1;
constexpr int GRID_H = 16 * PITCH_Y + 1;
constexpr int PANEL_X = GRID_X + GRID_W + 24;
constexpr int PANEL_W = 44 * CELL_W;
constexpr int MARGIN = 16;
constexpr int SHEET_W = PANEL_X + PANEL_W + MARGIN;

enum class Look { normal, inverse, bold };

void set_pixel(Screen& s, int x, int y, uint8_t value) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return;
    s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] = value;
}

void fill_rect(Screen& s, int x, int y, int w, int h, uint8_t value) {
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) set_pixel(s, x + dx, y + dy, value);
}

void frame_rect(Screen& s, int x, int y, int w, int h) {
    fill_rect(s, x, y, w, 1, INK);
    fill_rect(s, x, y + h - 1, w, 1, INK);
    fill_rect(s, x, y, 1, h, INK);
    fill_rect(s, x + w - 1, y, 1, h, INK);
}

int glyph_width(const uint8_t* glyph) { return (glyph[2] | glyph[3] << 8) + 1; }
int glyph_height(const uint8_t* glyph) { return (glyph[4] | glyph[5] << 8) + 1; }

bool glyph_ink(const uint8_t* glyph, int col, int row) {
    int row_bytes = (glyph_width(glyph) + 7) / 8;
    uint8_t byte = glyph[somarik::GLYPH_HEADER_BYTES + row * row_bytes + col / 8];
    return ((byte >> (7 - col % 8)) & 1) != 0;
}

// Draws one glyph of the font as its record describes it; returns its advance.
int draw_glyph(Screen& s, int x, int y, uint8_t code, int zoom, Look look) {
    const uint8_t* glyph = somarik::txt_font.glyphs[code];
    int w = glyph_width(glyph);
    int h = glyph_height(glyph);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            bool ink = glyph_ink(glyph, col, row);
            if (look == Look::bold && col > 0) ink = ink || glyph_ink(glyph, col - 1, row);
            if (look == Look::inverse) ink = !ink;
            fill_rect(s, x + col * zoom, y + row * zoom, zoom, zoom, ink ? INK : PAPER);
        }
    }
    return (w + (look == Look::bold ? 1 : 0)) * zoom;
}

int draw_text(Screen& s, int x, int y, const std::string& text, Look look = Look::normal) {
    for (char c : text) x += draw_glyph(s, x, y, static_cast<uint8_t>(c), 1, look);
    return x;
}

std::string hex_byte(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

void draw_grid(Screen& s) {
    for (int col = 0; col < 16; ++col) {
        int x = GRID_X + col * PITCH_X + (PITCH_X - CELL_W) / 2;
        draw_text(s, x, GRID_Y - CELL_H - 4, hex_byte(col).substr(1));
    }
    for (int row = 0; row < 16; ++row) {
        int y = GRID_Y + row * PITCH_Y + (PITCH_Y - CELL_H) / 2;
        draw_text(s, GRID_X - 3 * CELL_W - 4, y, hex_byte(row * 16).substr(0, 1) + "x");
        for (int col = 0; col < 16; ++col) {
            int x = GRID_X + col * PITCH_X;
            int cy = GRID_Y + row * PITCH_Y;
            frame_rect(s, x, cy, PITCH_X + 1, PITCH_Y + 1);
            draw_glyph(s, x + 1 + GAP, cy + 1 + GAP, static_cast<uint8_t>(row * 16 + col), ZOOM, Look::normal);
        }
    }
}

// The whole font at its true size, one row of codes per line.
int draw_true_size_table(Screen& s, int y) {
    for (int row = 0; row < 16; ++row) {
        int x = draw_text(s, PANEL_X, y, hex_byte(row * 16) + " ");
        for (int col = 0; col < 16; ++col) x += draw_glyph(s, x, y, static_cast<uint8_t>(row * 16 + col), 1, Look::normal);
        y += CELL_H;
    }
    return y;
}

struct SampleLine {
    const char* text;
    Look look;
};

// Katakana lines are in the font's own codes (half-width katakana bytes).
constexpr SampleLine SAMPLES[] = {
    {"The quick brown fox jumps over the", Look::normal},
    {"lazy dog. THE FIVE BOXING WIZARDS", Look::normal},
    {"JUMP QUICKLY! 0123456789 O0 Il1|", Look::normal},
    {"{[(<a+b=c>)]} \"x\" 'y' `z` ~^$%&*#@_\\/?", Look::normal},
    {"gjpqy; descenders, Menu  Window  Quit", Look::normal},
    // "sofutoueaa no tesuto" "kana"
    {"\xBF\xCC\xC4\xB3\xAA\xB1 \xC9 \xC3\xDE\xBD\xC4 \xA2\xB6\xC5\xA3\xA1", Look::normal},
    // the pairs and triples that must stay apart
    {"\xBC \xC2  \xBF \xDD  \xB8 \xB9 \xC0  \xB3 \xDC \xCC  \xD2 \xD7 \xC1 \xC3 \xDB", Look::normal},
    {"\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC"
     "\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD",
     Look::normal},
    // "kyasshu", "gakkou", "paatii", the small kana
    {"\xB7\xAC\xAF\xBC\xAD \xB6\xDE\xAF\xBA\xB3 \xCA\xDF\xB0\xC3\xA8\xB0 \xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF", Look::normal},
    {"1995\xF2 12\xF3 31\xF4 23\xF5 59\xF6 58\xF7  \xF1 500", Look::normal},
    // boxes: single lines, a doubled separator, rounded and dashed frames
    {"\x91\x8F\x8F\x97\x8F\x8F\x92  \x9C\x8F\x8F\x9D  \x91\x9A\x9A\x92  \xE8\xE9\xEA\xEB", Look::normal},
    {"\x90" "ab\x90" "cd\x90  \x90Ok\x90  \x9B  \x9B  \xEC\xED\x1C\x1D\x1E\x1F", Look::normal},
    {"\x95\x8F\x8F\x99\x8F\x8F\x96  \x9E\x8F\x8F\x9F  \x93\x9A\x9A\x94  \xE5\xE4\xE7\xE6", Look::normal},
    {"\x90" "ef\x90gh\x90  \xEE\xEF\xEE\xEF  \xF0\xF0  \xE7\xE6\xE5\xE4", Look::normal},
    {"\xE1\xE0\xE0\xE3\xE0\xE0\xE2  \xEF\xEE\xEF\xEE  \xF0\xF0", Look::normal},
    {"\x90ij\x90kl\x90  \x88\x89\x8A\x8B\x8C\x8D\x8E\x87", Look::normal},
    {"\x93\x8F\x8F\x98\x8F\x8F\x94  \x80\x81\x82\x83\x84\x85\x86\x87", Look::normal},
    {"\xF8\xF9 About  Memory  Inverse ", Look::inverse},
    {" Bold: Window 0123 \xB1\xB2\xB3 ", Look::bold},
    {"\xF8\xF9 \xFA\xFB  one-pixel blanks: a\xFC\xFD\xFE\xFF" "b", Look::normal},
};

// The panel: the true-size table, a blank line, the samples.
constexpr int PANEL_BOTTOM = GRID_Y + (16 + 1 + static_cast<int>(std::size(SAMPLES))) * CELL_H;
constexpr int SHEET_H = (PANEL_BOTTOM > GRID_Y + GRID_H ? PANEL_BOTTOM : GRID_Y + GRID_H) + MARGIN;

void draw_samples(Screen& s, int y) {
    for (const SampleLine& line : SAMPLES) {
        draw_text(s, PANEL_X, y, line.text, line.look);
        y += CELL_H;
    }
}

Screen draw_sheet() {
    Screen s;
    s.width = SHEET_W;
    s.height = SHEET_H;
    s.pixels.assign(static_cast<size_t>(SHEET_W) * SHEET_H, PAPER);
    draw_text(s, GRID_X, 8, "SOMARIK built-in font, 8 x 16, codes 00h-FFh (shown twice the size)");
    draw_grid(s);
    int y = draw_true_size_table(s, GRID_Y);
    draw_samples(s, y + CELL_H);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font_sheet OUTPUT.png\n");
        return 2;
    }
    std::string error;
    if (!somarik::host::write_png(argv[1], draw_sheet(), &error)) {
        std::fprintf(stderr, "font_sheet: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
