// Following the pointer while the mouse button is held.
#include <somarik/input/drag.h>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/event.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

int16_t drag_ref_x = 0;
int16_t drag_ref_y = 0;

namespace {

// What the caller handed to drag_begin; kept, never used.
int16_t drag_arg_a = 0;
int16_t drag_arg_b = 0;


int16_t diff16(int16_t a, int16_t b) { return static_cast<int16_t>(a - b); }

// Dotted and exclusive-or: drawing the same outline twice leaves no trace.
void draw_outline(const Rect& r) {
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    setwritemode(XOR_PUT);
    gfx_frame_rect_abs(r, GFX_FRAME_SINGLE);
}

// Moves r into limit keeping its width w and height h. The right and bottom
// rules run last, so a rectangle larger than the limit ends flush with the
// limit's right or bottom edge.
void clamp_keeping_size(Rect* r, const Rect& limit, int16_t w, int16_t h) {
    if (r->left < limit.left) {
        r->left = limit.left;
        r->right = add16(r->left, w);
    }
    if (r->top < limit.top) {
        r->top = limit.top;
        r->bottom = add16(r->top, h);
    }
    if (r->right > limit.right) {
        r->right = limit.right;
        r->left = diff16(r->right, w);
    }
    if (r->bottom > limit.bottom) {
        r->bottom = limit.bottom;
        r->top = diff16(r->bottom, h);
    }
}

// Held reports go on with the drag, and so does a double press: the mouse
// posts one only right behind a press, and a press that starts a drag has
// been taken by the caller already, however soon it followed the last one.
// Anything else ends it.
bool keeps_dragging(const Event& e) {
    return e.kind == EV_MOUSE && (e.code == MOUSE_HELD || e.code == MOUSE_DOUBLE);
}

}  // namespace

void drag_begin(int16_t a, int16_t b) {
    drag_arg_a = a;
    drag_arg_b = b;
    drag_ref_x = ptr_pos.x;
    drag_ref_y = ptr_pos.y;
}

int16_t drag_delta(int16_t* dx, int16_t* dy) {
    *dx = diff16(ptr_pos.x, drag_ref_x);
    *dy = diff16(ptr_pos.y, drag_ref_y);
    drag_ref_x = ptr_pos.x;
    drag_ref_y = ptr_pos.y;
    return *dx != 0 || *dy != 0 ? 1 : 0;
}

int16_t drag_rect(Rect* r) {
    int16_t dx = 0;
    int16_t dy = 0;
    if (drag_delta(&dx, &dy) == 0) return 0;
    r->left = add16(r->left, dx);
    r->right = add16(r->right, dx);
    r->top = add16(r->top, dy);
    r->bottom = add16(r->bottom, dy);
    return 1;
}

int16_t drag_outline(Rect* r, const Rect* limit) {
    Rect working = *r;
    drag_begin(0, 0);
    int16_t w = diff16(r->right, r->left);
    int16_t h = diff16(r->bottom, r->top);
    draw_outline(*r);
    Event e;
    do {
        ev_get(&e, 1);
        if (drag_rect(&working) != 0) {
            draw_outline(*r);
            *r = working;
            clamp_keeping_size(r, *limit, w, h);
            draw_outline(*r);
        }
    } while (keeps_dragging(e));
    draw_outline(*r);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    return rect_contains(r, e.x, e.y);
}

void drag_outline_local(Rect* r, Rect* limit) {
    rect_to_abs(r);
    rect_to_abs(limit);
    drag_outline(r, limit);
    rect_to_local(r);
    rect_to_local(limit);
}

void input_drag_reset_state() {
    drag_ref_x = 0;
    drag_ref_y = 0;
    drag_arg_a = 0;
    drag_arg_b = 0;
}

}  // namespace somarik
