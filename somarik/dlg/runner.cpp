// The dialog runner: a box of controls in a focus ring, run until a button
// with a result is pressed.
#include <somarik/dlg/runner.h>

#include <initializer_list>

#include <somarik/dlg/dialog.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>

namespace somarik {

namespace {

constexpr int16_t FIRST = 0;

// What one turn of the loop came to: go on, or end with a button's result.
struct Answer {
    bool ended;
    int16_t result;
};
constexpr Answer GO_ON = {false, 0};

int16_t add(Dialog* d, int16_t kind, void* control, int16_t result) {
    if (d == nullptr || control == nullptr || d->count < 0 || d->count >= DLG_ITEMS_MAX) return -1;
    d->items[d->count] = {kind, control, result};
    return d->count++;
}

bool is_item(const Dialog* d, int16_t i) { return i >= 0 && i < d->count; }

bool answers(const DialogItem& item) { return item.kind == CTL_FOCUS_BUTTON && item.result >= 0; }

bool has_answer(const Dialog* d) {
    for (int16_t i = 0; i < d->count; ++i)
        if (answers(d->items[i])) return true;
    return false;
}

// default_item and cancel_item name answering buttons or none; focus names a control.
bool runnable(const Dialog* d) {
    if (d == nullptr || d->count <= 0 || d->count > DLG_ITEMS_MAX || !has_answer(d)) return false;
    for (int16_t i : {d->default_item, d->cancel_item})
        if (i != DLG_NO_RESULT && (!is_item(d, i) || !answers(d->items[i]))) return false;
    return is_item(d, d->focus);
}

Button* button_of(const DialogItem& item) { return static_cast<Button*>(item.control); }

void draw_item(const DialogItem& item) {
    switch (item.kind) {
    case CTL_FOCUS_BUTTON: ctl_button_draw(button_of(item), 0); break;
    case CTL_FOCUS_VALUE: ctl_value_redraw(static_cast<ValueField*>(item.control), 0); break;
    case CTL_FOCUS_SLIDER: ctl_slider_draw(static_cast<Slider*>(item.control)); break;
    case CTL_FOCUS_LIST: ctl_list_draw(static_cast<ListBox*>(item.control)); break;
    case CTL_FOCUS_TEXT: ctl_text_draw(static_cast<TextField*>(item.control)); break;
    case CTL_FOCUS_VIEW: ctl_view_draw(static_cast<ListView*>(item.control)); break;
    default: break;
    }
    txt_set_style(TXT_STYLE_NORMAL);
}

void fill_ring(Dialog* d) {
    FocusRing* ring = &d->ring;
    ctl_focus_init(ring);
    for (int16_t i = 0; i < d->count; ++i) {
        const DialogItem& item = d->items[i];
        switch (item.kind) {
        case CTL_FOCUS_BUTTON: ctl_focus_add_button(ring, button_of(item)); break;
        case CTL_FOCUS_VALUE: ctl_focus_add_value(ring, static_cast<ValueField*>(item.control)); break;
        case CTL_FOCUS_SLIDER: ctl_focus_add_slider(ring, static_cast<Slider*>(item.control)); break;
        case CTL_FOCUS_LIST: ctl_focus_add_list(ring, static_cast<ListBox*>(item.control)); break;
        case CTL_FOCUS_TEXT: ctl_focus_add_text(ring, static_cast<TextField*>(item.control)); break;
        case CTL_FOCUS_VIEW: ctl_focus_add_view(ring, static_cast<ListView*>(item.control)); break;
        default: break;
        }
    }
    ctl_focus_set(ring, d->focus);
}

const DialogItem* focused(const Dialog* d) {
    const int16_t i = d->ring.current;
    return is_item(d, i) ? &d->items[i] : nullptr;
}

// The button pressed from the keyboard, or by the release that ends a click.
Answer press_button(const Dialog* d, int16_t i) {
    if (!is_item(d, i) || !answers(d->items[i])) return GO_ON;
    ctl_button_flash(button_of(d->items[i]));
    return {true, d->items[i].result};
}

// ---- the mouse

bool inside(Rect r, const Event& e) {
    rect_to_abs(&r);
    return rect_contains(&r, e.x, e.y) != 0;
}

// Offers a press to the control; true when it lies on it (and it answered).
bool press_on(const DialogItem& item, const Event& e) {
    switch (item.kind) {
    case CTL_FOCUS_BUTTON:
        if (!inside(button_of(item)->rect, e)) return false;
        if (item.result < 0) ctl_button_event(e, button_of(item));
        return true;
    case CTL_FOCUS_TEXT:
        // The edit that starts next takes the press too: it puts the caret there.
        if (!inside(static_cast<TextField*>(item.control)->frame_rect, e)) return false;
        ev_put_back(e);
        return true;
    case CTL_FOCUS_LIST: return ctl_list_event(&e, static_cast<ListBox*>(item.control)) != 0;
    case CTL_FOCUS_VIEW: return ctl_view_event(&e, static_cast<ListView*>(item.control)) != 0;
    case CTL_FOCUS_VALUE: return ctl_value_event(e, static_cast<ValueField*>(item.control)) != 0;
    case CTL_FOCUS_SLIDER: return ctl_slider_event(e, static_cast<Slider*>(item.control)) != 0;
    default: return false;
    }
}

// The control pressed takes the focus; a button waits for the release.
void take_press(Dialog* d, const Event& e, int16_t* pressed) {
    for (int16_t i = 0; i < d->count; ++i) {
        if (!press_on(d->items[i], e)) continue;
        ctl_focus_set(&d->ring, i);
        if (d->items[i].kind == CTL_FOCUS_BUTTON) *pressed = i;
        return;
    }
}

// Held reports and releases go to the controls that follow a held button:
// the list views' bars, the button pressed when it has no result (its
// handler), the value fields' arrows. A release on the button pressed answers.
Answer take_mouse(Dialog* d, const Event& e, int16_t* pressed) {
    if (e.code == MOUSE_PRESS) {
        *pressed = DLG_NO_RESULT;
        take_press(d, e, pressed);
        return GO_ON;
    }
    for (int16_t i = 0; i < d->count; ++i) {
        const DialogItem& item = d->items[i];
        if (item.kind == CTL_FOCUS_VIEW && ctl_view_event(&e, static_cast<ListView*>(item.control)) == CTL_VIEW_CHOSEN)
            return press_button(d, d->default_item);
        if (item.kind == CTL_FOCUS_VALUE && (e.code == MOUSE_HELD || e.code == MOUSE_RELEASE))
            ctl_value_event(e, static_cast<ValueField*>(item.control));
    }
    if (e.code != MOUSE_RELEASE && e.code != MOUSE_HELD) return GO_ON;
    const int16_t i = *pressed;
    if (e.code == MOUSE_RELEASE) *pressed = DLG_NO_RESULT;
    if (!is_item(d, i)) return GO_ON;
    Button* b = button_of(d->items[i]);
    if (d->items[i].result < 0) {
        ctl_button_event(e, b);
        return GO_ON;
    }
    if (e.code == MOUSE_RELEASE && inside(b->rect, e)) return press_button(d, i);
    return GO_ON;
}

// ---- the keys

Answer take_key(Dialog* d, const Event& e) {
    const DialogItem* item = focused(d);
    const bool on_button = item != nullptr && item->kind == CTL_FOCUS_BUTTON;
    if (e.code == KEY_ESC) return press_button(d, d->cancel_item);
    if (on_button && answers(*item) && (e.code == KEY_ENTER || e.code == KEY_SPACE))
        return press_button(d, d->ring.current);
    if (e.code == KEY_ENTER) return press_button(d, d->default_item);
    ctl_focus_key(&d->ring, e);
    return GO_ON;
}

// The edit of a focused text field, and what its ending key does. An edit
// ended by an event (a press elsewhere, a quit) leaves it queued: *by_event.
Answer edit_field(Dialog* d, TextField* f, bool* by_event) {
    *by_event = false;
    switch (ctl_text_edit_modeless(f)) {
    case KEY_ENTER: return press_button(d, d->default_item);
    case KEY_ESC: return press_button(d, d->cancel_item);
    case KEY_TAB:
    case KEY_DOWN: ctl_focus_next(&d->ring); break;
    case KEY_SHIFT_TAB:
    case KEY_UP: ctl_focus_prev(&d->ring); break;
    default: *by_event = true; break;
    }
    return GO_ON;
}

Answer quit(const Dialog* d) {
    ev_post_cmd(CMD_QUIT);
    if (d->cancel_item == DLG_NO_RESULT) return {true, DLG_QUIT};
    return {true, d->items[d->cancel_item].result};
}

Answer take_event(Dialog* d, int16_t* pressed) {
    Event e;
    ev_get(&e, 1);
    if (e.kind == EV_KEY) return take_key(d, e);
    if (e.kind == EV_MOUSE) return take_mouse(d, e, pressed);
    if (e.kind == EV_COMMAND && e.code == CMD_QUIT) return quit(d);
    return GO_ON;
}

int16_t run_loop(Dialog* d) {
    int16_t pressed = DLG_NO_RESULT;
    for (;;) {
        const DialogItem* item = focused(d);
        Answer a = GO_ON;
        bool by_event = true;
        if (item != nullptr && item->kind == CTL_FOCUS_TEXT && pressed == DLG_NO_RESULT)
            a = edit_field(d, static_cast<TextField*>(item->control), &by_event);
        if (!a.ended && by_event) a = take_event(d, &pressed);
        if (a.ended) return a.result;
    }
}

}  // namespace

void dlg_init(Dialog* d, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (d == nullptr) return;
    *d = Dialog{};
    d->box = {left, top, right, bottom};
    d->default_item = DLG_NO_RESULT;
    d->cancel_item = DLG_NO_RESULT;
    d->focus = FIRST;
    ctl_focus_init(&d->ring);
}

int16_t dlg_add_button(Dialog* d, Button* b, int16_t result) {
    return add(d, CTL_FOCUS_BUTTON, b, result < 0 ? DLG_NO_RESULT : result);
}
int16_t dlg_add_text(Dialog* d, TextField* f) { return add(d, CTL_FOCUS_TEXT, f, DLG_NO_RESULT); }
int16_t dlg_add_list(Dialog* d, ListBox* l) { return add(d, CTL_FOCUS_LIST, l, DLG_NO_RESULT); }
int16_t dlg_add_view(Dialog* d, ListView* v) { return add(d, CTL_FOCUS_VIEW, v, DLG_NO_RESULT); }
int16_t dlg_add_value(Dialog* d, ValueField* f) { return add(d, CTL_FOCUS_VALUE, f, DLG_NO_RESULT); }
int16_t dlg_add_slider(Dialog* d, Slider* s) { return add(d, CTL_FOCUS_SLIDER, s, DLG_NO_RESULT); }

int16_t dlg_run(Dialog* d) {
    if (!runnable(d)) return DLG_REFUSED;
    const uint16_t style = txt_style;
    if (kbd_mode != 0) kbd_mode_reset();  // the cursor keys go to the controls
    dlg_open(d->box.left, d->box.top, d->box.right, d->box.bottom);
    txt_set_style(TXT_STYLE_NORMAL);
    for (int16_t i = 0; i < d->count; ++i) draw_item(d->items[i]);
    if (d->draw != nullptr) d->draw(d->user);
    txt_set_style(TXT_STYLE_NORMAL);
    fill_ring(d);
    ctl_focus_draw(&d->ring);
    const int16_t result = run_loop(d);
    d->focus = d->ring.current;
    dlg_close();
    txt_set_style(style);
    return result;
}

}  // namespace somarik
