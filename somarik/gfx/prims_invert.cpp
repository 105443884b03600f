// Grabbing a screen area, inverting it through a heap image put back with
// NOT_PUT, flashing it, and single pixels.
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>

namespace somarik {

namespace {

int16_t device_x(int16_t x) { return static_cast<int16_t>(x - gfx_viewport.left); }
int16_t device_y(int16_t y) { return static_cast<int16_t>(y - gfx_viewport.top); }

bool on_screen(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return left >= 0 && right <= gfx_max_x && top >= 0 && bottom <= gfx_max_y;
}

// With a narrowed viewport the area's top-left corner must lie inside it.
bool grab_allowed(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0) return false;
    return left <= gfx_viewport.right - gfx_viewport.left && top <= gfx_viewport.bottom - gfx_viewport.top;
}

}  // namespace

int16_t gfx_grab_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, void* image) {
    if (gfx_viewport.left == 0 && gfx_viewport.top == 0) {
        getimage(left, top, right, bottom, image);
        return 1;
    }
    left = device_x(left);
    top = device_y(top);
    right = device_x(right);
    bottom = device_y(bottom);
    if (!grab_allowed(left, top, right, bottom)) return 0;
    getimage(left, top, right, bottom, image);
    return 1;
}

void gfx_invert_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // A box given with its edges swapped is the same box: the bounds test and
    // the image's corner then both see its true left and top.
    Rect box = {left, top, right, bottom};
    rect_normalize(&box);
    if (!on_screen(box.left, box.top, box.right, box.bottom)) return;
    ptr_guard(0);
    void* image = host::heap_alloc(imagesize(box.left, box.top, box.right, box.bottom));
    if (image != nullptr && gfx_grab_abs(box.left, box.top, box.right, box.bottom, image) != 0)
        putimage(device_x(box.left), device_y(box.top), image, NOT_PUT);
    host::heap_free(image);
    ptr_guard(1);
}

void gfx_invert(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    gfx_to_abs(&left, &top);
    gfx_to_abs(&right, &bottom);
    gfx_invert_abs(gfx_clamp_x(left), gfx_clamp_y(top), gfx_clamp_x(right), gfx_clamp_y(bottom));
}

void gfx_invert_rect(Rect r) { gfx_invert(r.left, r.top, r.right, r.bottom); }

void gfx_flash_rect(Rect r, uint16_t ms) {
    gfx_invert_rect(r);
    host::clock_delay(ms);
    gfx_invert_rect(r);
}

void gfx_flash_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t ms) {
    gfx_invert_abs(left, top, right, bottom);
    host::clock_delay(ms);
    gfx_invert_abs(left, top, right, bottom);
}

// The device measures from the viewport's corner and cuts to the viewport,
// so a pixel lands at its absolute place even while the viewport is narrowed.
void gfx_pixel(int16_t x, int16_t y, int16_t colour) {
    gfx_to_abs(&x, &y);
    if (rect_contains(&gfx_clip, x, y)) putpixel(device_x(x), device_y(y), colour);
}

}  // namespace somarik
