/// @file
/// Drawing primitives: lines, frames by style number, cleared, filled and
/// patterned boxes, a drop shadow, rounded boxes, inversion, flashes and pixels.
/// Names ending in _abs take absolute screen coordinates; the others take local
/// coordinates, add the drawing origin and clamp to the clip rectangle.
/// Guarded operations hide the pointer while they draw. After every call the
/// device is left with fill SOLID_FILL in gfx_colour and colour gfx_colour;
/// the lines (gfx_line, gfx_line_dotted, gfx_line_styled, gfx_line_color)
/// leave a solid line of thickness 1, while gfx_line_abs, the frames, the
/// boxes' frames and gfx_shadow_abs draw in the caller's line style and keep
/// it (a dotted outline is drawn by setting the style around them). The
/// write mode is never changed.
#pragma once

#include <cstdint>

#include <somarik/gfx/context.h>

namespace somarik {

/// Frame styles, the style argument of the frame and box operations. The box
/// operations draw no frame at all for GFX_FRAME_NONE; the frame operations
/// draw the outline for it, as for 6 and above and for negative styles.
constexpr int16_t GFX_FRAME_NONE = 0;     ///< boxes: no frame; frames: the outline
constexpr int16_t GFX_FRAME_SINGLE = 1;   ///< the outline, one pixel
constexpr int16_t GFX_FRAME_DOUBLE = 2;   ///< the outline inset by 2, then the outline
constexpr int16_t GFX_FRAME_TRIPLE = 3;   ///< the outlines inset by 3 and by 2, then the outline
constexpr int16_t GFX_FRAME_FILLED = 4;   ///< the box filled solid in gfx_colour, then the outline
constexpr int16_t GFX_FRAME_CLEARED = 5;  ///< the box cleared to colour 0, then the outline
constexpr int16_t GFX_FILL_DESKTOP = 12;  ///< fill number that paints gfx_desktop_pattern

// ---- device wrappers (absolute, unguarded)
/// The device's rectangle outline at screen coordinates (the viewport's offset taken off).
void gfx_outline_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// The device's filled bar at screen coordinates, in the current fill.
void gfx_bar_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// The device's arc round screen point (x, y), angles in degrees as for arc.
void gfx_arc_abs(int16_t x, int16_t y, int16_t start, int16_t end, int16_t radius);

// ---- lines
/// Guarded: a line between two screen points in the current line style and colour.
void gfx_line_abs(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
/// A solid line between two local points, each clamped to the clip
/// rectangle; thick non-zero draws it three pixels thick.
void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick);
/// As gfx_line, dotted.
void gfx_line_dotted(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick);
/// As gfx_line, in a 16-bit line pattern.
void gfx_line_styled(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t pattern, int16_t thick);
/// As gfx_line, in colour; gfx_colour is the drawing colour again afterwards.
void gfx_line_color(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick, int16_t colour);

// ---- boxes and frames
/// Guarded: a frame of a frame style on screen coordinates, in the current
/// line style, colour and write mode: 0, 1, 6 and
/// above, and negative styles an outline; 2 an outline inset by 2, then the
/// outline; 3 outlines inset by 3 and 2, then the outline; 4 filled solid,
/// then the outline; 5 cleared, then the outline.
void gfx_frame_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
/// As gfx_frame_abs on a local box, each corner clamped to the clip rectangle.
void gfx_frame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
/// As gfx_frame, in colour; gfx_colour is the drawing colour again afterwards.
void gfx_frame_color(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style, int16_t colour);
/// gfx_frame_abs on a rectangle.
void gfx_frame_rect_abs(Rect r, int16_t style);
/// gfx_frame on a local rectangle.
void gfx_frame_rect(Rect r, int16_t style);
/// Guarded: clears the box to colour 0, then frames it in the frame style (0: no frame).
void gfx_clear_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
/// As gfx_clear_box_abs on a local box, clamped to the clip rectangle.
void gfx_clear_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
/// gfx_clear_box_abs on a rectangle.
void gfx_clear_rect_abs(Rect r, int16_t style);
/// Guarded: fills the box with colour, then frames it (style 0: no frame).
void gfx_fill_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour, int16_t style);
/// Unguarded: fills the box with gfx_colour, then frames it (style 0: no frame).
void gfx_solid_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style);
/// Guarded: fills the box with a fill style in gfx_colour; GFX_FILL_DESKTOP
/// paints the desktop's grey (gfx_desktop_pattern).
void gfx_pattern_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t fill);
/// Guarded: the one-pixel drop shadow of a box, right of it and below it,
/// one pixel down and right.
void gfx_shadow_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// As gfx_shadow_abs on a local box (not clamped).
void gfx_shadow(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Guarded: a rounded outline with corners of radius, and extra more
/// rings inside it, each one pixel in; nothing for extra below 0.
void gfx_round_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra);
/// As gfx_round_box_abs on a local box, clamped to the clip rectangle.
void gfx_round_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra);

// ---- inversion and pixels
/// Copies a screen box into image (imagesize bytes), allowing for a
/// narrowed viewport. 1, or 0 when the box does not lie in the viewport.
int16_t gfx_grab_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, void* image);
/// Guarded: inverts every pixel of a screen box. Nothing for a box that
/// is not wholly on the screen, or when the heap has no room for its image.
void gfx_invert_abs(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// As gfx_invert_abs on a local box, clamped to the clip rectangle.
void gfx_invert(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// gfx_invert on a local rectangle.
void gfx_invert_rect(Rect r);
/// Inverts a local rectangle for ms milliseconds.
void gfx_flash_rect(Rect r, uint16_t ms);
/// Inverts a screen box for ms milliseconds.
void gfx_flash_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t ms);
/// Sets a local pixel to colour when it lies in the clip rectangle.
void gfx_pixel(int16_t x, int16_t y, int16_t colour);

}  // namespace somarik
