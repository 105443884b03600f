// The focus ring: the controls in Tab order, the focused one, and the
// dotted mark around it.
#include <somarik/ctl/focus.h>

#include <algorithm>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/input/edit.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr int MARK_GAP = 2;  // the mark runs this far outside the control
constexpr int CHECK_BOX = 12;  // a check box's box, its label 24 to the right
constexpr int CHECK_LABEL_X = 24;
constexpr int SPIN_H = 17;  // a value field's arrows
constexpr int SLIDER_ARROWS_HALF = 10;
constexpr int SLIDER_VALUE_GAP = 4;  // the value text ends this far above the track
constexpr int SLIDER_LABEL_BELOW = 16;  // the label starts this far below the track
constexpr int LIST_BOTTOM_MARGIN = 6;  // the box reaches this far below list_rect


Rect rect_of(long left, long top, long right, long bottom) { return {clamp16(left), clamp16(top), clamp16(right), clamp16(bottom)}; }

int16_t add(FocusRing* ring, int16_t kind, void* control) {
    if (ring == nullptr || control == nullptr || ring->count < 0 || ring->count >= CTL_FOCUS_MAX) return 0;
    ring->items[ring->count] = {kind, control};
    ++ring->count;
    return 1;
}

// ---- where each control lies, relative to the origin

Rect button_extent(const Button* b) {
    if (b->style != BTN_CHECK) return b->rect;
    const long label_top = b->y - txt_line_h / 8;
    const long label_w = txt_width(b->label);
    const long right = label_w > 0 ? b->x + CHECK_LABEL_X + label_w - 1 : b->x + CHECK_BOX;
    return rect_of(b->x, std::min<long>(b->y, label_top), right, std::max<long>(b->y + CHECK_BOX, label_top + txt_line_h - 1));
}

// The label, the value and the arrows.
Rect value_extent(const ValueField* f) {
    const long label_w = txt_width(f->label);
    long right = 0;
    if (f->arrows != 0)
        right = f->up_rect.right;
    else if (f->kind == VF_CHOICE && f->min.choices != nullptr && f->value.i >= 0 && f->value.i <= f->max.i)
        right = f->x + label_w + txt_width(f->min.choices[f->value.i]) - 1;
    else
        right = f->x + label_w + (static_cast<long>(f->width) + 1) * txt_char_w - 1;
    return rect_of(f->x, f->y, right, f->y + std::max<long>(txt_line_h, SPIN_H) - 1);
}

// The value text above the track, the arrows below it and the label under them.
Rect slider_extent(const Slider* s) {
    const long label_w = txt_width(s->label);
    const long label_left = s->x - label_w / 2;
    const long value_left = s->x - 2L * txt_char_w;
    const long left = std::min({label_left, value_left, static_cast<long>(s->x - SLIDER_ARROWS_HALF)});
    const long right = std::max({label_left + label_w - 1, value_left + 4L * txt_char_w - 1,
                                 static_cast<long>(s->x + SLIDER_ARROWS_HALF)});
    const long top = s->y - txt_line_h - SLIDER_VALUE_GAP;
    const long bottom = static_cast<long>(s->y) + s->length + SLIDER_LABEL_BELOW + txt_line_h - 1;
    return rect_of(left, top, right, bottom);
}

Rect list_extent(const ListBox* l) {
    Rect r = l->list_rect;
    r.bottom = clamp16(r.bottom + LIST_BOTTOM_MARGIN);
    return r;
}

Rect extent_of(const FocusItem& item) {
    switch (item.kind) {
    case CTL_FOCUS_BUTTON: return button_extent(static_cast<const Button*>(item.control));
    case CTL_FOCUS_VALUE: return value_extent(static_cast<const ValueField*>(item.control));
    case CTL_FOCUS_SLIDER: return slider_extent(static_cast<const Slider*>(item.control));
    case CTL_FOCUS_LIST: return list_extent(static_cast<const ListBox*>(item.control));
    case CTL_FOCUS_TEXT: return static_cast<const TextField*>(item.control)->frame_rect;
    case CTL_FOCUS_VIEW: return static_cast<const ListView*>(item.control)->frame_rect;
    default: return {0, 0, -1, -1};
    }
}

// ---- the mark: every other pixel of a frame, inverted, so that drawing it
// twice gives back what lay under it. The dots sit where x + y is even, so a
// mark looks the same wherever it is cut.

void invert_dot(int x, int y, const Rect& clip) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    if (((x + y) & 1) != 0) return;
    const auto dx = static_cast<int16_t>(x - gfx_viewport.left);
    const auto dy = static_cast<int16_t>(y - gfx_viewport.top);
    putpixel(dx, dy, static_cast<int16_t>(getpixel(dx, dy) ^ 1));
}

void invert_mark(const Rect& m, const Rect& clip) {
    ptr_guard(0);
    for (int x = m.left; x <= m.right; ++x) {
        invert_dot(x, m.top, clip);
        if (m.bottom != m.top) invert_dot(x, m.bottom, clip);
    }
    for (int y = m.top + 1; y < m.bottom; ++y) {
        invert_dot(m.left, y, clip);
        if (m.right != m.left) invert_dot(m.right, y, clip);
    }
    ptr_guard(1);
}

// The clip rectangle, kept on the screen.
Rect screen_clip() {
    const Rect screen = {0, 0, gfx_max_x, gfx_max_y};
    Rect clip;
    if (rect_intersect(&gfx_clip, &screen, &clip) == 0) return {0, 0, -1, -1};
    return clip;
}

// A focused text field: typing starts its edit at the text's first cell, so
// the host is told that is where the next character goes (the input method
// composes there before the edit runs).
const TextField* focused_text(const FocusRing* ring) {
    if (ring->current < 0 || ring->current >= ring->count) return nullptr;
    const FocusItem& item = ring->items[ring->current];
    return item.kind == CTL_FOCUS_TEXT ? static_cast<const TextField*>(item.control) : nullptr;
}

void draw_mark(FocusRing* ring) {
    if (ring->current < 0 || ring->current >= ring->count) return;
    Rect m = extent_of(ring->items[ring->current]);
    m = rect_of(long{m.left} - MARK_GAP, long{m.top} - MARK_GAP, long{m.right} + MARK_GAP, long{m.bottom} + MARK_GAP);
    rect_to_abs(&m);
    ring->mark = m;
    ring->mark_clip = screen_clip();
    invert_mark(ring->mark, ring->mark_clip);
    ring->drawn = 1;
    if (const TextField* f = focused_text(ring)) txt_caret_at(f->text_x, f->text_y, txt_char_w, txt_line_h);
}

void erase_mark(FocusRing* ring) {
    if (ring->drawn == 0) return;
    if (focused_text(ring) != nullptr) txt_caret_off();
    invert_mark(ring->mark, ring->mark_clip);
    ring->drawn = 0;
}

}  // namespace

void ctl_focus_init(FocusRing* ring) {
    if (ring == nullptr) return;
    *ring = FocusRing{};
    ring->current = CTL_FOCUS_NONE;
}

int16_t ctl_focus_add_button(FocusRing* ring, Button* b) { return add(ring, CTL_FOCUS_BUTTON, b); }
int16_t ctl_focus_add_value(FocusRing* ring, ValueField* f) { return add(ring, CTL_FOCUS_VALUE, f); }
int16_t ctl_focus_add_slider(FocusRing* ring, Slider* s) { return add(ring, CTL_FOCUS_SLIDER, s); }
int16_t ctl_focus_add_list(FocusRing* ring, ListBox* l) { return add(ring, CTL_FOCUS_LIST, l); }
int16_t ctl_focus_add_text(FocusRing* ring, TextField* f) { return add(ring, CTL_FOCUS_TEXT, f); }

int16_t ctl_focus_add_view(FocusRing* ring, ListView* v) { return add(ring, CTL_FOCUS_VIEW, v); }

int16_t ctl_focus_set(FocusRing* ring, int16_t index) {
    if (ring == nullptr || index < CTL_FOCUS_NONE || index >= ring->count) return 0;
    if (index == ring->current) return 1;
    erase_mark(ring);
    ring->current = index;
    if (ring->shown != 0) draw_mark(ring);
    return 1;
}

int16_t ctl_focus_set_control(FocusRing* ring, const void* control) {
    if (ring == nullptr || control == nullptr) return 0;
    for (int16_t i = 0; i < ring->count; ++i)
        if (ring->items[i].control == control) return ctl_focus_set(ring, i);
    return 0;
}

int16_t ctl_focus_next(FocusRing* ring) {
    if (ring == nullptr || ring->count <= 0) return 0;
    const int next = ring->current < 0 ? 0 : (ring->current + 1) % ring->count;
    return ctl_focus_set(ring, static_cast<int16_t>(next));
}

int16_t ctl_focus_prev(FocusRing* ring) {
    if (ring == nullptr || ring->count <= 0) return 0;
    const int prev = ring->current <= 0 ? ring->count - 1 : ring->current - 1;
    return ctl_focus_set(ring, static_cast<int16_t>(prev));
}

int16_t ctl_focus_is(const FocusRing* ring, const void* control) {
    if (ring == nullptr || control == nullptr || ring->current < 0 || ring->current >= ring->count) return 0;
    return ring->items[ring->current].control == control ? 1 : 0;
}

void ctl_focus_draw(FocusRing* ring) {
    if (ring == nullptr) return;
    ring->shown = 1;
    ring->drawn = 0;  // the content was drawn afresh: no mark is on it
    draw_mark(ring);
}

void ctl_focus_hide(FocusRing* ring) {
    if (ring == nullptr) return;
    erase_mark(ring);
    ring->shown = 0;
}

}  // namespace somarik
