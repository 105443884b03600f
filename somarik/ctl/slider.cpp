// Sliders: drawing the track, value, label, arrows and the exclusive-or knob,
// stepping with the arrows, and dragging the knob.
#include <somarik/ctl/slider.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <somarik/ctl/glyphs_internal.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/input/drag.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

// Draws and operates a vertical slider whose knob is put on the screen in exclusive-or mode.
// Drawing records knob_rect, up_rect and down_rect, and ctl_slider_event tests the pointer against
// them, so a slider has to be drawn before it is offered events. ctl_slider_knob_offset turns the
// value into a pixel offset and value_at turns a dropped knob's offset back into a value. A step
// or a drag changes the value between two toggles of the knob: the first erases it at the old
// place, the second shows it at the new one.
constexpr size_t LABEL_BYTES = CTL_SLIDER_LABEL_MAX + 1;
constexpr int16_t THICK = 1;
constexpr int VALUE_GAP = 4;  // between the value text's cell and the track's top
constexpr int LABEL_DROP = 16;  // the label's cell, below the track's end
constexpr int ARROWS_DROP = 6;  // the arrow glyph's top, below the track's end
constexpr int ARROW_RECT_TOP = 4;
constexpr int ARROW_RECT_BOTTOM = 12;
constexpr int ARROW_RECT_REACH = 12;  // each arrow's rectangle, left and right of x
constexpr int KNOB_HALF_WIDTH = 8;
constexpr int KNOB_RECT_ABOVE = 4;  // knob_rect from k - 4 ...
constexpr int KNOB_RECT_BELOW = 2;  // ... to k + 2
constexpr int KNOB_TOP_TO_CENTRE = 3;  // the knob's place read back from knob_rect's top
constexpr int DRAG_MARGIN = 4;  // the drag bounds reach this far beyond the track's ends


int track_end(const Slider* s) { return s->y + static_cast<int>(s->length); }

void draw_value_text(const Slider* s) {
    char text[16];
    // The trailing blank wipes the last digit when the text gets shorter: "999 " over "1000 "
    // leaves no stray 0. The longest text, "-32768 ", fits the buffer with room to spare.
    std::snprintf(text, sizeof text, "%3d ", s->value);
    txt_goto(clamp16(s->x - 2 * txt_char_w), clamp16(s->y - txt_line_h - VALUE_GAP));
    txt_draw(text);
}

void draw_label(const Slider* s) {
    const long half = static_cast<long>(std::strlen(s->label)) * txt_char_w / 2;
    txt_goto(clamp16(s->x - half), clamp16(track_end(s) + LABEL_DROP));
    txt_draw(s->label);
}

void draw_arrows(Slider* s) {
    const int end = track_end(s);
    ptr_guard(0);
    gfx_put_glyph(s->x, clamp16(end + ARROWS_DROP), CTL_GLYPH_SLIDER_ARROWS.data(), COPY_PUT);
    ptr_guard(1);
    // The column x belongs to the up half alone, since the down half ends at x - 1.
    // ctl_slider_repeat tests both rectangles for each event, so an overlap would step up and down
    // at once.
    s->up_rect = {s->x, clamp16(end + ARROW_RECT_TOP), clamp16(s->x + ARROW_RECT_REACH), clamp16(end + ARROW_RECT_BOTTOM)};
    s->down_rect = {clamp16(s->x - ARROW_RECT_REACH), clamp16(end + ARROW_RECT_TOP), clamp16(s->x - 1), clamp16(end + ARROW_RECT_BOTTOM)};
}

// Toggles the knob at the value's place and sets knob_rect there.
void toggle_knob(Slider* s) {
    // Summed in long because y plus an offset of up to 65535 can exceed 16 bits; the result is
    // clamped only when handed on.
    const long knob_y = static_cast<long>(s->y) + ctl_slider_knob_offset(s);
    ptr_guard(0);
    gfx_put_glyph(s->x, clamp16(knob_y), CTL_GLYPH_KNOB.data(), XOR_PUT);
    ptr_guard(1);
    s->knob_rect = {clamp16(s->x - KNOB_HALF_WIDTH), clamp16(knob_y - KNOB_RECT_ABOVE), clamp16(s->x + KNOB_HALF_WIDTH),
                    clamp16(knob_y + KNOB_RECT_BELOW)};
}

// The value for a knob whose centre sits p pixels below the track's top,
// kept within the range. A track of no length keeps the value.
int16_t value_at(const Slider* s, long p) {
    // The inverse of ctl_slider_knob_offset. With min 0, max 100 and length 50, p = 20 gives 0 +
    // 100 * 30 / 50 = 60, while p = -4, above the track, gives 108 and is held to 100.
    if (s->max <= s->min) return s->min;
    if (s->length == 0) return s->value;
    // Range and length can each reach 65535, so their product needs 64 bits.
    const int64_t range = static_cast<int64_t>(s->max) - s->min;
    const int64_t v = s->min + range * (static_cast<int64_t>(s->length) - p) / s->length;
    if (v > s->max) return s->max;
    if (v < s->min) return s->min;
    return static_cast<int16_t>(v);
}

}  // namespace

Slider* ctl_slider_new(const char* label, int16_t x, int16_t y, uint16_t length, int16_t min, int16_t max,
                       int16_t value) {
    void* block = host::heap_alloc(sizeof(Slider));
    if (block == nullptr) return nullptr;
    auto* copy = static_cast<char*>(host::heap_alloc(LABEL_BYTES));
    if (copy == nullptr) {
        host::heap_free(block);
        return nullptr;
    }
    std::memset(copy, 0, LABEL_BYTES);
    // At most 31 bytes go into the 32 zeroed ones, so the copy stays terminated even when the
    // label is cut. A null label leaves an empty string, which lets draw_label measure it without
    // a check.
    if (label != nullptr) std::strncpy(copy, label, CTL_SLIDER_LABEL_MAX);
    auto* s = new (block) Slider{};
    s->kind = CTL_SLIDER_KIND;
    s->label = copy;
    s->x = x;
    s->y = y;
    s->length = length;
    s->min = min;
    s->max = max;
    s->value = value;
    return s;
}

void ctl_slider_free(Slider* s) {
    if (s == nullptr) return;
    // The label goes first, as its pointer is read from the slider's own block.
    host::heap_free(s->label);
    host::heap_free(s);
}

int32_t ctl_slider_knob_offset(const Slider* s) {
    // These two exits also keep the division below from meeting a zero range. With min 0, max 100,
    // length 50 and value 60 the offset is 50 - 60 * 50 / 100 = 20.
    if (s->max <= s->min || s->value <= s->min) return s->length;
    if (s->value >= s->max) return 0;
    const int64_t range = static_cast<int64_t>(s->max) - s->min;
    const int64_t above_min = static_cast<int64_t>(s->value) - s->min;
    return static_cast<int32_t>(s->length - above_min * s->length / range);
}

void ctl_slider_draw(Slider* s) {
    if (s == nullptr) return;
    gfx_line(s->x, s->y, s->x, clamp16(track_end(s)), THICK);
    draw_value_text(s);
    draw_label(s);
    draw_arrows(s);
    toggle_knob(s);
}

void ctl_slider_draw_knob(Slider* s, int16_t highlight) {
    if (s == nullptr) return;
    // Without highlight the text is drawn in whatever style is current; callers that ask for
    // highlight reset the style themselves.
    if (highlight != 0) txt_set_style(TXT_STYLE_INVERSE);
    draw_value_text(s);
    toggle_knob(s);
}

void ctl_slider_draw_value(Slider* s, int16_t highlight) {
    if (s == nullptr) return;
    txt_set_style(highlight != 0 ? TXT_STYLE_INVERSE : TXT_STYLE_NORMAL);
    draw_value_text(s);
    txt_set_style(TXT_STYLE_NORMAL);
}

void ctl_slider_up(Slider* s) {
    if (s == nullptr) return;
    // This toggle must come before the value changes, because the knob's place is computed from
    // the value. At max both toggles hit the same place and the knob stays visible.
    ctl_slider_draw_knob(s, 1);
    s->value = s->value >= s->max ? s->max : static_cast<int16_t>(s->value + 1);
    ctl_slider_draw_knob(s, 1);
    txt_set_style(TXT_STYLE_NORMAL);
}

void ctl_slider_down(Slider* s) {
    if (s == nullptr) return;
    ctl_slider_draw_knob(s, 1);
    s->value = s->value <= s->min ? s->min : static_cast<int16_t>(s->value - 1);
    ctl_slider_draw_knob(s, 1);
    txt_set_style(TXT_STYLE_NORMAL);
}

void ctl_slider_repeat(Slider* s) {
    if (s == nullptr) return;
    for (;;) {
        Event e;
        ev_get(&e, 1);
        gfx_to_local(&e.x, &e.y);
        // Tested before the arrows, so a release over an arrow ends the loop without one more
        // step. The steps left the value text inverse, hence the normal redraw.
        if (ev_is_mouse(&e, MOUSE_RELEASE)) {
            ctl_slider_draw_value(s, 0);
            return;
        }
        if (rect_contains(&s->up_rect, e.x, e.y) != 0) ctl_slider_up(s);
        if (rect_contains(&s->down_rect, e.x, e.y) != 0) ctl_slider_down(s);
    }
}

void ctl_slider_drag(Slider* s) {
    if (s == nullptr) return;
    ctl_slider_draw_value(s, 1);
    // A copy, since only the outline moves during the drag; knob_rect keeps the old place until
    // the redraw.
    Rect knob = s->knob_rect;
    Rect bounds = {clamp16(s->x - KNOB_HALF_WIDTH), clamp16(s->y - DRAG_MARGIN), clamp16(s->x + KNOB_HALF_WIDTH),
                   clamp16(track_end(s) + DRAG_MARGIN)};
    drag_outline_local(&knob, &bounds);
    // Erases the knob while value still holds the old number, and reprints the value text;
    // assigning first would leave the old knob on the screen and toggle the new place twice.
    ctl_slider_draw(s);
    s->value = value_at(s, static_cast<long>(knob.top) + KNOB_TOP_TO_CENTRE - s->y);
    ctl_slider_draw(s);
}

int16_t ctl_slider_event(Event e, Slider* s) {
    if (s == nullptr) return 0;
    // The event was passed by value, so the caller's copy keeps its screen coordinates.
    gfx_to_local(&e.x, &e.y);
    if (e.kind != EV_MOUSE) return 0;
    if (rect_contains(&s->up_rect, e.x, e.y) != 0 || rect_contains(&s->down_rect, e.x, e.y) != 0) {
        ctl_slider_repeat(s);
        return 1;
    }
    if (rect_contains(&s->knob_rect, e.x, e.y) != 0) {
        ctl_slider_drag(s);
        return 1;
    }
    return 0;
}

}  // namespace somarik
