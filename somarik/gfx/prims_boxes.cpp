// Boxes and frames: the frame styles, cleared, filled, solid and patterned
// boxes, the one-pixel drop shadow and rounded boxes. Every operation that
// changes the fill leaves SOLID_FILL in gfx_colour behind.
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>

namespace somarik {

namespace {


// A straight line in absolute coordinates, unguarded (inside guarded shapes).
void edge_abs(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    // The viewport's corner comes off because line() measures from it: with the viewport's left at
    // 100, an absolute x of 120 is sent as 20.
    line(add16(x1, -gfx_viewport.left), add16(y1, -gfx_viewport.top), add16(x2, -gfx_viewport.left),
         add16(y2, -gfx_viewport.top));
}

// Local box to absolute, each coordinate kept inside the clip rectangle.
void local_box_to_abs(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
    // Conversion has to come before clamping, because the clip rectangle is in absolute
    // coordinates. An edge outside the clip moves onto its border, so a frame that is partly
    // hidden still gets a line along that border.
    gfx_to_abs(left, top);
    gfx_to_abs(right, bottom);
    *left = gfx_clamp_x(*left);
    *right = gfx_clamp_x(*right);
    *top = gfx_clamp_y(*top);
    *bottom = gfx_clamp_y(*bottom);
}

void solid_fill() { setfillstyle(SOLID_FILL, gfx_colour); }

void inset_outline(int16_t left, int16_t top, int16_t right, int16_t bottom, int n) {
    // Each side moves n pixels inward: a box from 10 to 50 with n = 2 is outlined from 12 to 48.
    gfx_outline_abs(add16(left, n), add16(top, n), add16(right, -n), add16(bottom, -n));
}

// What the frame style draws before the outline itself.
void frame_inside(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    // The style only decides what lies inside; the caller adds the outer outline. Style 2 gives a
    // second line with a one-pixel gap, and style 3 makes that inner line two pixels thick.
    switch (style) {
        case 2:
            inset_outline(left, top, right, bottom, 2);
            break;
        case 3:
            inset_outline(left, top, right, bottom, 3);
            inset_outline(left, top, right, bottom, 2);
            break;
        case 4:
            solid_fill();
            gfx_bar_abs(left, top, right, bottom);
            break;
        case 5:
            // The empty fill set here stays current until gfx_frame_abs puts the solid one back.
            setfillstyle(EMPTY_FILL, 0);
            gfx_bar_abs(left, top, right, bottom);
            break;
        default:
            break;
    }
}

// One rounded outline: four quarter arcs, then the four straight edges.
void round_ring(int16_t l, int16_t t, int16_t r, int16_t b, int16_t radius) {
    // Arc angles run counter-clockwise from three o'clock, so 90 to 180 is the top-left quarter.
    // Each centre lies radius pixels in from both sides, which makes the arcs end where the
    // straight edges begin: with l = t = 10 and radius 5 the centre is (15, 15), and the arc meets
    // the edges at (10, 15) and (15, 10).
    gfx_arc_abs(add16(l, radius), add16(t, radius), 90, 180, radius);
    gfx_arc_abs(add16(r, -radius), add16(t, radius), 0, 90, radius);
    gfx_arc_abs(add16(l, radius), add16(b, -radius), 180, 270, radius);
    gfx_arc_abs(add16(r, -radius), add16(b, -radius), 270, 360, radius);
    edge_abs(add16(l, radius), t, add16(r, -radius), t);
    edge_abs(r, add16(t, radius), r, add16(b, -radius));
    edge_abs(add16(l, radius), b, add16(r, -radius), b);
    edge_abs(l, add16(t, radius), l, add16(b, -radius));
}

}  // namespace

void gfx_frame_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    ptr_guard(0);
    // The inside comes first, because styles 4 and 5 paint the whole box and would cover an
    // outline drawn earlier.
    frame_inside(left, top, right, bottom, style);
    gfx_outline_abs(left, top, right, bottom);
    solid_fill();
    ptr_guard(1);
}

void gfx_frame(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    local_box_to_abs(&left, &top, &right, &bottom);
    gfx_frame_abs(left, top, right, bottom, style);
}

void gfx_frame_color(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style, int16_t colour) {
    // Only the line colour changes. gfx_colour is left alone, so it can restore the old colour
    // below, and a style 4 inside is still filled with gfx_colour.
    setcolor(colour);
    gfx_frame(left, top, right, bottom, style);
    setcolor(gfx_colour);
}

void gfx_frame_rect_abs(Rect r, int16_t style) { gfx_frame_abs(r.left, r.top, r.right, r.bottom, style); }

void gfx_frame_rect(Rect r, int16_t style) { gfx_frame(r.left, r.top, r.right, r.bottom, style); }

void gfx_clear_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    ptr_guard(0);
    setfillstyle(EMPTY_FILL, 0);
    gfx_bar_abs(left, top, right, bottom);
    solid_fill();
    // Style 0 has to be caught here, since gfx_frame_abs draws an outline for it too.
    if (style != 0) gfx_frame_abs(left, top, right, bottom, style);
    ptr_guard(1);
}

void gfx_clear_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    local_box_to_abs(&left, &top, &right, &bottom);
    gfx_clear_box_abs(left, top, right, bottom, style);
}

void gfx_clear_rect_abs(Rect r, int16_t style) { gfx_clear_box_abs(r.left, r.top, r.right, r.bottom, style); }

void gfx_fill_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t colour, int16_t style) {
    ptr_guard(0);
    // The colour applies to this bar only. A frame style of 4 or 5 paints the inside again and
    // hides it.
    setfillstyle(SOLID_FILL, colour);
    gfx_bar_abs(left, top, right, bottom);
    solid_fill();
    if (style != 0) gfx_frame_abs(left, top, right, bottom, style);
    ptr_guard(1);
}

void gfx_solid_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t style) {
    solid_fill();
    gfx_bar_abs(left, top, right, bottom);
    if (style != 0) gfx_frame_abs(left, top, right, bottom, style);
}

void gfx_pattern_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t fill) {
    ptr_guard(0);
    // The desktop grey is an 8x8 bitmap, which setfillstyle cannot take; other values go through
    // as the device's own fill styles.
    if (fill == GFX_FILL_DESKTOP) {
        setfillpattern(gfx_desktop_pattern, gfx_colour);
    } else {
        setfillstyle(fill, gfx_colour);
    }
    gfx_bar_abs(left, top, right, bottom);
    solid_fill();
    ptr_guard(1);
}

void gfx_shadow_abs(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ptr_guard(0);
    // For a box (10, 10)-(50, 30) the shadow runs down x = 51 from y = 11 to 31, then along y = 31
    // from x = 11 to 51. Starting one pixel late makes it look offset.
    edge_abs(add16(right, 1), add16(top, 1), add16(right, 1), add16(bottom, 1));
    edge_abs(add16(left, 1), add16(bottom, 1), add16(right, 1), add16(bottom, 1));
    ptr_guard(1);
}

void gfx_shadow(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    gfx_to_abs(&left, &top);
    gfx_to_abs(&right, &bottom);
    gfx_shadow_abs(left, top, right, bottom);
}

void gfx_round_box_abs(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra) {
    if (extra < 0) return;  // no ring at all: nothing to draw, the pointer stays as it is
    ptr_guard(0);
    // extra counts the rings after the first: 0 draws one, 2 draws three. The radius stays the
    // same while the box shrinks by one pixel a side.
    for (int ring = 0; ring <= extra; ++ring) {
        round_ring(left, top, right, bottom, radius);
        left = add16(left, 1);
        top = add16(top, 1);
        right = add16(right, -1);
        bottom = add16(bottom, -1);
    }
    ptr_guard(1);
}

void gfx_round_box(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t radius, int16_t extra) {
    local_box_to_abs(&left, &top, &right, &bottom);
    gfx_round_box_abs(left, top, right, bottom, radius, extra);
}

}  // namespace somarik
