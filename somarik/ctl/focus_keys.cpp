// What the focused control does with a key: a button is clicked, a value
// field, a slider or a list box steps, a text field starts an edit.
#include <algorithm>

#include <somarik/ctl/focus.h>
#include <somarik/input/edit.h>
#include <somarik/text/style.h>

namespace somarik {

namespace {

bool is_page_key(int16_t k) { return k == KEY_PGUP || k == KEY_PGDN; }

// ---- buttons: a click at the centre, as the mouse gives it

int16_t button_key(Button* b, int16_t key) {
    if (key != KEY_SPACE && key != KEY_ENTER) return 0;
    Rect r = b->rect;
    rect_to_abs(&r);
    const auto x = static_cast<int16_t>((r.left + r.right) / 2);
    const auto y = static_cast<int16_t>((r.top + r.bottom) / 2);
    ctl_button_event(Event{EV_MOUSE, MOUSE_PRESS, x, y}, b);
    ctl_button_event(Event{EV_MOUSE, MOUSE_RELEASE, x, y}, b);
    return 1;
}

// ---- value fields

bool has_limits(const ValueField* f) { return f->kind == VF_INT || f->kind == VF_HEX || f->kind == VF_REAL || f->kind == VF_CHOICE; }

void value_to_end(ValueField* f, bool highest) {
    switch (f->kind) {
    case VF_INT: f->value.i = highest ? f->max.i : f->min.i; break;
    case VF_HEX: f->value.u = highest ? f->max.u : f->min.u; break;
    case VF_REAL: f->value.r = highest ? f->max.r : f->min.r; break;
    case VF_CHOICE: f->value.i = highest ? f->max.i : 0; break;
    default: break;
    }
}

int16_t value_key(ValueField* f, int16_t key) {
    const int steps = is_page_key(key) ? CTL_FOCUS_PAGE : 1;
    if (key == KEY_UP || key == KEY_PGUP) {
        for (int i = 0; i < steps; ++i) ctl_value_up(f);
    } else if (key == KEY_DOWN || key == KEY_PGDN) {
        for (int i = 0; i < steps; ++i) ctl_value_down(f);
    } else if ((key == KEY_HOME || key == KEY_END) && has_limits(f)) {
        value_to_end(f, key == KEY_END);
    } else {
        return 0;
    }
    ctl_value_redraw(f, 0);
    return 1;
}

// ---- sliders: the knob moved from the old value to the new one

// The value is held below max first, then above min, so that a range turned
// round (max below min) ends at min.
void slider_set(Slider* s, long value) {
    const auto v = static_cast<int16_t>(std::max<long>(std::min<long>(value, s->max), s->min));
    if (v == s->value) return;
    txt_set_style(TXT_STYLE_NORMAL);
    ctl_slider_draw_knob(s, 0);  // the knob at the old place goes
    s->value = v;
    ctl_slider_draw_knob(s, 0);  // and comes back at the new one, with the value
    txt_set_style(TXT_STYLE_NORMAL);
}

int16_t slider_key(Slider* s, int16_t key) {
    switch (key) {
    case KEY_UP: slider_set(s, long{s->value} + 1); break;
    case KEY_DOWN: slider_set(s, long{s->value} - 1); break;
    case KEY_PGUP: slider_set(s, long{s->value} + CTL_FOCUS_PAGE); break;
    case KEY_PGDN: slider_set(s, long{s->value} - CTL_FOCUS_PAGE); break;
    case KEY_HOME: slider_set(s, s->min); break;
    case KEY_END: slider_set(s, s->max); break;
    default: return 0;
    }
    return 1;
}

// ---- list boxes

int16_t list_key(ListBox* l, int16_t key) {
    const int page = std::max<int>(l->rows, 1);
    int to = 0;
    switch (key) {
    case KEY_UP: to = l->selected - 1; break;
    case KEY_DOWN: to = l->selected + 1; break;
    case KEY_PGUP: to = l->selected - page; break;
    case KEY_PGDN: to = l->selected + page; break;
    case KEY_HOME: to = 0; break;
    case KEY_END: to = l->count - 1; break;
    default: return 0;
    }
    ctl_list_select(l, static_cast<int16_t>(to));  // held within the items there
    return 1;
}

// ---- text fields: the key that starts an edit is its first key

bool starts_edit_with(int16_t key) {
    return (key >= 0x20 && key <= 0xFF) || key == KEY_LEFT || key == KEY_RIGHT || key == KEY_DEL || key == KEY_INS;
}

int16_t text_key(FocusRing* ring, TextField* f, int16_t key) {
    if (key != KEY_ENTER && !starts_edit_with(key)) return 0;
    if (key != KEY_ENTER) ev_post_key(key);
    if (ctl_text_edit(f) == KEY_TAB)
        ctl_focus_next(ring);
    else if (ring->drawn != 0)
        txt_caret_at(f->text_x, f->text_y, txt_char_w, txt_line_h);  // the next edit starts there again
    return 1;
}

}  // namespace

int16_t ctl_focus_key(FocusRing* ring, Event e) {
    if (ring == nullptr || e.kind != EV_KEY || ring->count <= 0) return 0;
    const int16_t key = e.code;
    if (key == KEY_TAB) return ctl_focus_next(ring);
    if (key == KEY_SHIFT_TAB) return ctl_focus_prev(ring);
    if (ring->current < 0 || ring->current >= ring->count) return 0;
    const FocusItem& item = ring->items[ring->current];
    switch (item.kind) {
    case CTL_FOCUS_BUTTON: return button_key(static_cast<Button*>(item.control), key);
    case CTL_FOCUS_VALUE: return value_key(static_cast<ValueField*>(item.control), key);
    case CTL_FOCUS_SLIDER: return slider_key(static_cast<Slider*>(item.control), key);
    case CTL_FOCUS_LIST: return list_key(static_cast<ListBox*>(item.control), key);
    case CTL_FOCUS_TEXT: return text_key(ring, static_cast<TextField*>(item.control), key);
    case CTL_FOCUS_VIEW: return ctl_view_key(static_cast<ListView*>(item.control), key);
    default: return 0;
    }
}

}  // namespace somarik
