// The drawing context: rectangles, the drawing origin, the clip rectangle and
// its ring of 32 saved rectangles, the two text cursors, and the remembered
// device viewport. Absolute coordinates are screen pixels; local coordinates
// are relative to the drawing origin.
#pragma once

#include <cstdint>

namespace somarik {

// Both edges belong to the rectangle: (10, 10, 10, 10) is one pixel.
struct Rect {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

constexpr int GFX_CLIP_RING = 32;

// ---- process-wide state
extern int16_t gfx_origin_x;
extern int16_t gfx_origin_y;
extern Rect gfx_clip;
extern Rect gfx_clip_stack[GFX_CLIP_RING];
extern uint16_t gfx_clip_top;  // next free entry of gfx_clip_stack
extern int16_t txt_local_x;
extern int16_t txt_local_y;
extern int16_t txt_screen_x;
extern int16_t txt_screen_y;
extern Rect gfx_viewport;

// ---- rectangles
void rect_set(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t rect_contains(const Rect* r, int16_t x, int16_t y);
void rect_normalize(Rect* r);
void rect_to_abs(Rect* r);
void rect_to_local(Rect* r);
// 1 with the shared pixels in out when a and b meet; 0 with out = (0, 0, 0, 0).
int16_t rect_intersect(const Rect* a, const Rect* b, Rect* out);
int16_t rect_encloses(const Rect* a, const Rect* b);

// ---- points
void gfx_to_abs(int16_t* x, int16_t* y);
void gfx_to_local(int16_t* x, int16_t* y);

// ---- ports (absolute coordinates)
void gfx_set_origin(int16_t x, int16_t y);
void gfx_set_clip(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_set_port(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_full_port();
void gfx_push_clip();
void gfx_pop_clip();

// ---- text cursors
void txt_goto(int16_t x, int16_t y);  // local
void txt_goto_abs(int16_t x, int16_t y);
void txt_goto_cell(int16_t column, int16_t row);
int16_t txt_x();
int16_t txt_y();
int16_t txt_abs_x();
int16_t txt_abs_y();

// ---- device viewport (absolute coordinates)
// Cut to the screen (top passes unchanged), then set with clipping on.
// gfx_viewport is then what the device holds: a viewport it refuses (inside
// out, as one wholly below the screen ends up) leaves the one set before.
void gfx_set_viewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
void gfx_full_viewport();

/// Clamps one coordinate of a local form: min(max(c, low), high). When low
/// lies past high (an empty clip rectangle) the result is always high.
inline int16_t gfx_clamp(int16_t c, int16_t low, int16_t high) {
    const int16_t raised = c < low ? low : c;
    return raised > high ? high : raised;
}
// The coordinate kept within the clip rectangle's edges by gfx_clamp.
inline int16_t gfx_clamp_x(int16_t x) { return gfx_clamp(x, gfx_clip.left, gfx_clip.right); }
inline int16_t gfx_clamp_y(int16_t y) { return gfx_clamp(y, gfx_clip.top, gfx_clip.bottom); }

}  // namespace somarik
