// Drawing primitives: lines, frames by style number, cleared, filled and
// patterned boxes, a drop shadow, rounded boxes, inversion, flashes and pixels.
// Names ending in _abs take absolute screen coordinates; the others take local
// coordinates, add the drawing origin and clamp to the clip rectangle.
// Guarded operations hide the pointer while they draw. After every call the
// device is left with fill SOLID_FILL in gfx_colour, a solid line of
// thickness 1 and colour gfx_colour.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>

namespace somarik {

// Frame styles: 0, 1, 6+ and negative an outline; 2 outline inset by 2, then
// the outline; 3 insets 3 and 2, then the outline; 4 filled solid, then the
// outline; 5 cleared, then the outline.
constexpr int16_t GFX_FILL_DESKTOP = 12;  // fill number that paints gfx_desktop_pattern

// ---- device wrappers (absolute, unguarded)
void gfx_outline_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_bar_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_arc_abs(int16_t x, int16_t y, int16_t start, int16_t end, int16_t radius);

// ---- lines
void gfx_line_abs(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick);
void gfx_line_dotted(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick);
void gfx_line_styled(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t pattern, int16_t thick);
void gfx_line_color(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick, int16_t colour);

// ---- boxes and frames
void gfx_frame_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
void gfx_frame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
void gfx_frame_color(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style, int16_t colour);
void gfx_frame_rect_abs(Rect r, int16_t style);
void gfx_frame_rect(Rect r, int16_t style);
void gfx_clear_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
void gfx_clear_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
void gfx_clear_rect_abs(Rect r, int16_t style);
void gfx_fill_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour, int16_t style);
void gfx_solid_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
void gfx_pattern_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t fill);
void gfx_shadow_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_shadow(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_round_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra);
void gfx_round_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra);

// ---- inversion and pixels
int16_t gfx_grab_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, void* image);
void gfx_invert_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_invert(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_invert_rect(Rect r);
void gfx_flash_rect(Rect r, uint16_t ms);
void gfx_flash_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t ms);
void gfx_pixel(int16_t x, int16_t y, int16_t colour);

}  // namespace somarik
