// Lines: the guarded absolute line, and the local forms that pick a line
// style and thickness, clamp each end point to the clip rectangle and put the
// solid one-pixel line back afterwards.
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>

namespace somarik {

namespace {

int16_t thickness_for(int16_t thick) { return thick != 0 ? THICK_WIDTH : NORM_WIDTH; }

void local_line(int16_t style, uint16_t pattern, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick) {
    setlinestyle(style, pattern, thickness_for(thick));
    gfx_to_abs(&x1, &y1);
    gfx_to_abs(&x2, &y2);
    gfx_line_abs(gfx_clamp_x(x1), gfx_clamp_y(y1), gfx_clamp_x(x2), gfx_clamp_y(y2));
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
}

}  // namespace

void gfx_line_abs(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    ptr_guard(0);
    line(static_cast<int16_t>(x1 - gfx_viewport.left), static_cast<int16_t>(y1 - gfx_viewport.top),
         static_cast<int16_t>(x2 - gfx_viewport.left), static_cast<int16_t>(y2 - gfx_viewport.top));
    ptr_guard(1);
}

void gfx_line(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick) {
    local_line(SOLID_LINE, 0, x1, y1, x2, y2, thick);
}

void gfx_line_dotted(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick) {
    local_line(DOTTED_LINE, 0, x1, y1, x2, y2, thick);
}

void gfx_line_styled(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t pattern, int16_t thick) {
    local_line(USERBIT_LINE, pattern, x1, y1, x2, y2, thick);
}

void gfx_line_color(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t thick, int16_t colour) {
    setcolor(colour);
    gfx_line(x1, y1, x2, y2, thick);
    setcolor(gfx_colour);
}

}  // namespace somarik
