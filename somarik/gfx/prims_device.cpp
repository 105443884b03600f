// The device wrappers: outline, bar and arc in absolute coordinates, with the
// viewport's top-left corner taken off before the graphics kernel is called.
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/prims.h>

namespace somarik {

namespace {
int16_t device_x(int16_t x) { return static_cast<int16_t>(x - gfx_viewport.left); }
int16_t device_y(int16_t y) { return static_cast<int16_t>(y - gfx_viewport.top); }
}  // namespace

void gfx_outline_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    rectangle(device_x(left), device_y(top), device_x(right), device_y(bottom));
}

void gfx_bar_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    bar(device_x(left), device_y(top), device_x(right), device_y(bottom));
}

void gfx_arc_abs(int16_t x, int16_t y, int16_t start, int16_t end, int16_t radius) {
    arc(device_x(x), device_y(y), start, end, radius);
}

}  // namespace somarik
