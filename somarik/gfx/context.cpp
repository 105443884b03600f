/*
 * Keeps the drawing state that is shared as globals: an origin, a clip rectangle, the text
 * position and a record of the device's viewport. The rectangle helpers work on inclusive edges
 * and use the origin to turn local coordinates into screen ones and back. Setting a port moves
 * origin and clip together, and a small ring saves clips around nested drawing. Origin and clip
 * are only records here; the viewport calls alone reach the device.
 */
#include <somarik/gfx/context.h>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

int16_t gfx_origin_x = 0;
int16_t gfx_origin_y = 0;
Rect gfx_clip = {0, 0, 0, 0};
Rect gfx_clip_stack[GFX_CLIP_RING] = {};
uint16_t gfx_clip_top = 0;
int16_t txt_local_x = 0;
int16_t txt_local_y = 0;
int16_t txt_screen_x = 0;
int16_t txt_screen_y = 0;
Rect gfx_viewport = {0, 0, 0, 0};

namespace {
// The difference is formed in int and cut back to 16 bits, so -32768 minus 1 gives 32767.
int16_t sub16(int16_t a, int16_t b) { return static_cast<int16_t>(a - b); }

// The record follows what the device holds: a viewport the device refused
// (turned inside out, say wholly below the screen) leaves the one before.
void remember_device_viewport() {
    ViewportSettings v;
    getviewsettings(&v);
    gfx_viewport = {v.left, v.top, v.right, v.bottom};
}
}  // namespace

void rect_set(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) { *r = {left, top, right, bottom}; }

// Both edges count: a rectangle from 0 to 9 holds 9 but not 10. One turned inside out holds no
// point.
int16_t rect_contains(const Rect* r, int16_t x, int16_t y) {
    return r->left <= x && x <= r->right && r->top <= y && y <= r->bottom;
}

void rect_normalize(Rect* r) {
    if (r->right < r->left) {
        int16_t t = r->left;
        r->left = r->right;
        r->right = t;
    }
    if (r->top > r->bottom) {
        int16_t t = r->top;
        r->top = r->bottom;
        r->bottom = t;
    }
}

void rect_to_abs(Rect* r) {
    r->left = add16(r->left, gfx_origin_x);
    r->right = add16(r->right, gfx_origin_x);
    r->top = add16(r->top, gfx_origin_y);
    r->bottom = add16(r->bottom, gfx_origin_y);
}

void rect_to_local(Rect* r) {
    r->left = sub16(r->left, gfx_origin_x);
    r->right = sub16(r->right, gfx_origin_x);
    r->top = sub16(r->top, gfx_origin_y);
    r->bottom = sub16(r->bottom, gfx_origin_y);
}

int16_t rect_intersect(const Rect* a, const Rect* b, Rect* out) {
    // Built in a local first, so out may be the same record as a or b.
    Rect r = {a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
              a->right < b->right ? a->right : b->right, a->bottom < b->bottom ? a->bottom : b->bottom};
    // Rectangles that share just an edge still meet: 0 to 10 and 10 to 20 give 10 to 10. When they
    // don't meet, go by the 0 returned, since the zeroed out still holds the point (0, 0) for
    // rect_contains.
    if (r.left > r.right || r.top > r.bottom) {
        *out = {0, 0, 0, 0};
        return 0;
    }
    *out = r;
    return 1;
}

int16_t rect_encloses(const Rect* a, const Rect* b) {
    return a->left <= b->left && a->top <= b->top && a->right >= b->right && a->bottom >= b->bottom;
}

void gfx_to_abs(int16_t* x, int16_t* y) {
    *x = add16(*x, gfx_origin_x);
    *y = add16(*y, gfx_origin_y);
}

void gfx_to_local(int16_t* x, int16_t* y) {
    *x = sub16(*x, gfx_origin_x);
    *y = sub16(*y, gfx_origin_y);
}

void gfx_set_origin(int16_t x, int16_t y) {
    gfx_origin_x = x;
    gfx_origin_y = y;
    // Only the local position restarts; the screen position stays where it was until the next
    // txt_goto or txt_goto_abs.
    txt_local_x = 0;
    txt_local_y = 0;
}

void gfx_set_clip(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    gfx_clip = {left, top, right, bottom};
    txt_local_x = 0;
    txt_local_y = 0;
}

void gfx_set_port(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    gfx_origin_x = left;
    gfx_origin_y = top;
    gfx_set_clip(left, top, right, bottom);
}

void gfx_full_port() { gfx_set_port(0, 0, gfx_max_x, gfx_max_y); }

void gfx_push_clip() {
    // The origin is not saved. A push onto a full ring overwrites the oldest clip.
    gfx_clip_stack[gfx_clip_top] = gfx_clip;
    gfx_clip_top = static_cast<uint16_t>((gfx_clip_top + 1) % GFX_CLIP_RING);
}

void gfx_pop_clip() {
    // Adding the ring size first keeps the index from going below zero: from 0 it steps to the
    // last slot.
    gfx_clip_top = static_cast<uint16_t>((gfx_clip_top + GFX_CLIP_RING - 1) % GFX_CLIP_RING);
    const Rect& r = gfx_clip_stack[gfx_clip_top];
    // The restored clip's top-left corner becomes the origin too, whatever origin was set at the
    // push.
    gfx_set_port(r.left, r.top, r.right, r.bottom);
}

void txt_goto(int16_t x, int16_t y) {
    txt_local_x = x;
    txt_local_y = y;
    txt_screen_x = add16(gfx_origin_x, x);
    txt_screen_y = add16(gfx_origin_y, y);
}

// Leaves the local position alone, so txt_x and txt_y may no longer match the screen position.
void txt_goto_abs(int16_t x, int16_t y) {
    txt_screen_x = x;
    txt_screen_y = y;
}

int16_t txt_x() { return txt_local_x; }
int16_t txt_y() { return txt_local_y; }
int16_t txt_abs_x() { return txt_screen_x; }
int16_t txt_abs_y() { return txt_screen_y; }

void gfx_set_viewport(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (right > gfx_max_x) right = gfx_max_x;
    if (bottom > gfx_max_y) bottom = gfx_max_y;
    if (left < 0) left = 0;
    // Takes screen coordinates, with no origin added; the final 1 makes the device clip at the
    // viewport.
    setviewport(left, top, right, bottom, 1);
    remember_device_viewport();
}

void gfx_full_viewport() {
    setviewport(0, 0, gfx_max_x, gfx_max_y, 1);
    remember_device_viewport();
}

// Clears the records only; the device keeps its viewport until the next viewport call.
void gfx_context_reset_state() {
    gfx_origin_x = gfx_origin_y = 0;
    gfx_clip = {0, 0, 0, 0};
    for (Rect& r : gfx_clip_stack) r = {0, 0, 0, 0};
    gfx_clip_top = 0;
    txt_local_x = txt_local_y = 0;
    txt_screen_x = txt_screen_y = 0;
    gfx_viewport = {0, 0, 0, 0};
}

}  // namespace somarik
