/// @file
/// The drawing context: rectangles, the drawing origin, the clip rectangle and
/// its ring of 32 saved rectangles, the two text cursors, and the remembered
/// device viewport. Absolute coordinates are screen pixels; local coordinates
/// are relative to the drawing origin.
#pragma once

#include <cstdint>

namespace somarik {

/// Both edges belong to the rectangle: (10, 10, 10, 10) is one pixel.
struct Rect {
    int16_t left;  ///< the left column
    int16_t top;  ///< the top row
    int16_t right;  ///< the right column, inclusive
    int16_t bottom;  ///< the bottom row, inclusive
};

constexpr int GFX_CLIP_RING = 32;  ///< clip rectangles the ring keeps; a 33rd push overwrites the oldest

// ---- process-wide state
extern int16_t gfx_origin_x;  ///< the drawing origin's x, in screen coordinates
extern int16_t gfx_origin_y;  ///< the drawing origin's y
extern Rect gfx_clip;  ///< the clip rectangle of the local forms, in screen coordinates
extern Rect gfx_clip_stack[GFX_CLIP_RING];  ///< the clip rectangles saved by gfx_push_clip
extern uint16_t gfx_clip_top;  ///< next free entry of gfx_clip_stack
extern int16_t txt_local_x;  ///< the local text cursor, relative to the origin
extern int16_t txt_local_y;  ///< likewise
extern int16_t txt_screen_x;  ///< the absolute text cursor, in screen coordinates
extern int16_t txt_screen_y;  ///< likewise
extern Rect gfx_viewport;  ///< the device viewport as last set through gfx_set_viewport or gfx_full_viewport

// ---- rectangles
/// Sets the four edges of *r.
void rect_set(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
/// 1 when (x, y) lies in the rectangle, edges included; else 0.
int16_t rect_contains(const Rect* r, int16_t x, int16_t y);
/// Swaps left and right, and top and bottom, where they are the wrong way round.
void rect_normalize(Rect* r);
/// Adds the drawing origin: local to screen coordinates.
void rect_to_abs(Rect* r);
/// Subtracts the drawing origin: screen to local coordinates.
void rect_to_local(Rect* r);
/// 1 with the shared pixels in out when a and b meet; 0 with out = (0, 0, 0, 0).
int16_t rect_intersect(const Rect* a, const Rect* b, Rect* out);
/// 1 when b lies wholly inside a, edges included; else 0.
int16_t rect_encloses(const Rect* a, const Rect* b);

// ---- points
/// Adds the drawing origin to a point.
void gfx_to_abs(int16_t* x, int16_t* y);
/// Subtracts the drawing origin from a point.
void gfx_to_local(int16_t* x, int16_t* y);

// ---- ports (absolute coordinates)
/// Moves the drawing origin to (x, y); the local text cursor goes to (0, 0).
void gfx_set_origin(int16_t x, int16_t y);
/// Sets the clip rectangle; the local text cursor goes to (0, 0).
void gfx_set_clip(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// Makes the rectangle the drawing port: the clip rectangle, with the origin at its top-left corner.
void gfx_set_port(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// The whole screen as the drawing port.
void gfx_full_port();
/// Saves the clip rectangle in the ring.
void gfx_push_clip();
/// Makes the clip rectangle saved last the drawing port again (origin at its corner).
void gfx_pop_clip();

// ---- text cursors
/// Moves the local text cursor to (x, y) and the absolute one to the same point on the screen.
void txt_goto(int16_t x, int16_t y);
/// Moves the absolute text cursor to (x, y).
void txt_goto_abs(int16_t x, int16_t y);
/// The local text cursor's x.
int16_t txt_x();
/// The local text cursor's y.
int16_t txt_y();
/// The absolute text cursor's x.
int16_t txt_abs_x();
/// The absolute text cursor's y.
int16_t txt_abs_y();

// ---- device viewport (absolute coordinates)
/// Narrows the device viewport to the rectangle, cut to the screen (top passes
/// unchanged), with clipping on: all drawing is clipped to it, in every
/// coordinate form. gfx_viewport is then what the device holds: a viewport it
/// refuses (inside out, as one wholly below the screen ends up) leaves the one
/// set before.
void gfx_set_viewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
/// The whole screen as the device viewport again.
void gfx_full_viewport();

/// Clamps one coordinate of a local form: min(max(c, low), high). When low
/// lies past high (an empty clip rectangle) the result is always high.
inline int16_t gfx_clamp(int16_t c, int16_t low, int16_t high) {
    const int16_t raised = c < low ? low : c;
    return raised > high ? high : raised;
}
/// The x kept within the clip rectangle (the local forms clamp their points so).
inline int16_t gfx_clamp_x(int16_t x) { return gfx_clamp(x, gfx_clip.left, gfx_clip.right); }
/// The y kept within the clip rectangle.
inline int16_t gfx_clamp_y(int16_t y) { return gfx_clamp(y, gfx_clip.top, gfx_clip.bottom); }

}  // namespace somarik
