// Tracking a scroll bar: the cursor keys (or the button held on an arrow)
// step the value by one, the thumb can be dragged as a dotted outline; Enter,
// another key or a release in the bar ends the tracking, Escape or a release
// outside the bar cancels it. Only the outline is drawn; the caller redraws
// the bar and its content when the value changed.
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/drag.h>
#include <somarik/input/event.h>
#include <somarik/win/geometry_internal.h>

namespace somarik {

namespace {

constexpr int16_t THUMB_LEN = 14;  // thumb far edge from its near edge
constexpr int16_t GRAB_LEN = 16;  // the thumb as a press finds it

// How one direction of bar differs from the other.
struct Axis {
    bool horizontal;
    int16_t dec_key;  // steps the value down
    int16_t inc_key;
    int16_t own_command;  // the window-key mode sends it ahead of each key
};

constexpr Axis VERTICAL = {false, KEY_UP, KEY_DOWN, CMD_KEY_VSCROLL};
constexpr Axis HORIZONTAL = {true, KEY_LEFT, KEY_RIGHT, CMD_KEY_HSCROLL};

int16_t length(const Axis& a, const ScrollBar* sb) { return a.horizontal ? sbar_length_h(sb) : sbar_length_v(sb); }

// The outline of the thumb at offset p, and the place a press grabs it.
Rect outline_at(const Axis& a, const Rect& bar, int16_t p) {
    const int16_t l = bar.left, t = bar.top, r = bar.right, b = bar.bottom;
    if (a.horizontal) return {add16(l, p + 16), add16(t, 2), add16(l, p + 16 + THUMB_LEN), add16(b, -2)};
    return {add16(l, 1), add16(t, p + 16), add16(r, -2), add16(t, p + 16 + THUMB_LEN)};
}

Rect grab_at(const Axis& a, const Rect& bar, int16_t p) {
    const int16_t l = bar.left, t = bar.top, r = bar.right, b = bar.bottom;
    if (a.horizontal) return {add16(l, p + 16), t, add16(l, p + 16 + GRAB_LEN), b};
    return {l, add16(t, p + 16), r, add16(t, p + 16 + GRAB_LEN)};
}

Rect drag_limit(const Axis& a, const Rect& bar) {
    const int16_t l = bar.left, t = bar.top, r = bar.right, b = bar.bottom;
    if (a.horizontal) return {add16(l, 16), add16(t, 2), add16(r, -16), add16(b, -2)};
    return {add16(l, 1), add16(t, 15), add16(r, -2), add16(b, -16)};
}

// The value for the thumb's outline dragged to o: the outline's near edge
// lies p + 16 pixels from the bar's start, as the thumb's does.
int16_t value_for(const Axis& a, const ScrollBar* sb, const Rect& o, int16_t n) {
    const int16_t p = a.horizontal ? add16(o.left, -(sb->bar.left + 16)) : add16(o.top, -(sb->bar.top + 16));
    return sbar_value_at(sb, p, n);
}

// The marker of a bar that is not there at all.
bool no_bar(const Rect& bar) { return bar.left == -1; }

// A window without the bar has (0, 0, 0, 0) for it: the keys still step its
// value, but it has no thumb or arrows to press and no place for an outline.
bool has_area(const Rect& bar) { return bar.right > bar.left && bar.bottom > bar.top; }

bool in(const Rect& r, const Event& e) { return rect_contains(&r, e.x, e.y) != 0; }

Event key_event(int16_t code, const Event& from) { return Event{EV_KEY, code, from.x, from.y}; }

void step_value(ScrollBar* sb, int delta) {
    const int v = sb->value + delta;
    sb->value = static_cast<int16_t>(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v);
    sbar_pull_into_range(sb);
}

enum class End { Done, Cancelled };

int16_t track(const Axis& a, ScrollBar* sb) {
    if (sb == nullptr || no_bar(sb->bar)) return 0;
    const int16_t old = sb->value;
    setlinestyle(DOTTED_LINE, 0, THICK_WIDTH);
    setwritemode(XOR_PUT);
    drag_begin(ptr_x(), ptr_y());
    const bool parts = has_area(sb->bar);
    int16_t n = length(a, sb);
    int16_t p = sbar_offset(sb, n);
    const Rect grab_place = grab_at(a, sb->bar, p);
    bool grab = parts && rect_contains(&grab_place, ptr_x(), ptr_y()) != 0;
    const Rect limit = drag_limit(a, sb->bar);
    End end = End::Done;
    for (;;) {
        const Rect outline = outline_at(a, sb->bar, p);
        if (parts) gfx_frame_rect_abs(outline, GFX_FRAME_SINGLE);
        Event e;
        ev_get(&e, 1);
        if (parts) gfx_frame_rect_abs(outline, GFX_FRAME_SINGLE);
        if (grab && ev_is_mouse(&e, MOUSE_HELD)) {
            grab = false;
            Rect o = outline;
            if (drag_outline(&o, &limit) != 0) sb->value = value_for(a, sb, o, n);
            e = key_event(KEY_ENTER, e);
        }
        if (parts && ev_is_mouse(&e, MOUSE_HELD) && in(sb->arrow_inc, e)) e = key_event(a.inc_key, e);
        if (parts && ev_is_mouse(&e, MOUSE_HELD) && in(sb->arrow_dec, e)) e = key_event(a.dec_key, e);
        if (e.kind == EV_KEY && (e.code == a.dec_key || e.code == a.inc_key)) {
            step_value(sb, e.code == a.dec_key ? -1 : 1);
            n = length(a, sb);
            p = sbar_offset(sb, n);
            continue;
        }
        if (e.kind == EV_COMMAND && e.code == a.own_command) continue;
        if (e.kind == EV_KEY) {
            if (e.code == KEY_ESC) end = End::Cancelled;
            break;
        }
        if (ev_is_mouse(&e, MOUSE_RELEASE)) {
            if (!in(sb->bar, e)) end = End::Cancelled;
            break;
        }
    }
    kbd_mode_reset();
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    setwritemode(COPY_PUT);
    if (end == End::Cancelled) {
        sb->value = old;
        return 0;
    }
    return sb->value != old ? 1 : 0;
}

}  // namespace

int16_t win_track_vbar(ScrollBar* sb) { return track(VERTICAL, sb); }

int16_t win_track_hbar(ScrollBar* sb) { return track(HORIZONTAL, sb); }

}  // namespace somarik
