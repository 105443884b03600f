// Events for the running window: mouse presses on its parts become commands
// (close, move, resize, scroll), a press on a menu title or on another window
// makes it leave; and the activation of a window by a click, by the main
// loop, or by the keyboard coming back to it after a modal box.
#include <algorithm>

#include <somarik/input/event.h>
#include <somarik/menu/menu.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/glyphs_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr Event OPEN_EVENT = {EV_COMMAND, CMD_OPEN, 0, 0};

Event command(int16_t code) { return Event{EV_COMMAND, code, 0, 0}; }

bool in(const Rect& r, const Event& e) { return rect_contains(&r, e.x, e.y) != 0; }

bool in_bar(const ScrollBar& sb, const Event& e) { return in(sb.thumb, e) || in(sb.bar, e); }

void draw_press_mark(const Window* w) {
    win_put_glyph(add16(w->close_box.left, 2), add16(w->close_box.top, 2), WIN_GLYPH_CLOSE_MARK.data());
}

// A press outside the running window on another one activates that one and
// makes the running window leave.
Event pass_on(const Event& e, Window* w) {
    if (win_click_select(e, w) != 0) {
        ev_post_cmd(CMD_LEAVE);
        ev_post_cmd(CMD_ENTER);
    }
    return e;
}

// What a mouse event on the running window's parts means to it.
Event translate_for_window(const Event& e, Window* w) {
    if (w == nullptr) return pass_on(e, w);
    const bool press = ev_is_mouse(&e, MOUSE_PRESS);
    if ((w->flags & WIN_VSCROLL) != 0 && in_bar(w->vbar, e) && press) return command(CMD_KEY_VSCROLL);
    if ((w->flags & WIN_HSCROLL) != 0 && in_bar(w->hbar, e) && press) return command(CMD_KEY_HSCROLL);
    if (in(w->close_box, e)) {
        draw_press_mark(w);
        return ev_is_mouse(&e, MOUSE_RELEASE) ? command(CMD_CLOSE) : e;
    }
    if (in(w->grow_box, e)) return press ? command(CMD_KEY_RESIZE) : e;
    if (in(win_title_hit_rect(w), e)) return press ? command(CMD_KEY_MOVE) : e;
    if (in(w->rect, e)) return e;
    return pass_on(e, w);
}

// The window on top of the others, or null.
Window* topmost_visible() {
    for (int i = std::min<int>(win_top, WIN_STACK_SLOTS - 1); i >= 0; --i)
        if (win_stack[i] != nullptr && win_stack[i]->state != WIN_HIDDEN) return win_stack[i];
    return nullptr;
}

}  // namespace

bool win_only_redrawing() {
    return win_redraw_in_place != 0 || win_exposed.left != 0 || win_exposed.top != 0 || win_exposed.right != 0 ||
           win_exposed.bottom != 0;
}

void win_modal_closed() {
    Window* top = topmost_visible();
    if (top != nullptr && top->state == WIN_INACTIVE) win_keys_back = top;
}

int16_t win_take_keys_back() {
    Window* w = win_keys_back;
    win_keys_back = nullptr;
    if (w == nullptr || w != topmost_visible() || w->state != WIN_INACTIVE || w->proc == nullptr) return 0;
    w->state = WIN_ACTIVE;
    win_set_active(w);
    return 1;
}

int16_t win_run_active() {
    Window* w = win_active;
    if (w == nullptr || w->state != WIN_ACTIVE || w->proc == nullptr) return 0;
    w->proc(OPEN_EVENT);
    return 1;
}

Event* win_next_event(Event* out, Window* w, int16_t wait) {
    Event e;
    ev_get(&e, wait);
    if (e.kind == EV_COMMAND && e.code == CMD_CLOSE_REQUEST) {
        ev_post_cmd(CMD_CLOSE_REQUEST);  // for the main loop, once the window has left
        *out = command(CMD_LEAVE);
    } else if (e.kind != EV_MOUSE) {
        *out = e;
    } else if (ev_is_mouse(&e, MOUSE_PRESS) && menu_bar_hit(e) != 0) {
        ev_post(e.kind, e.code, e.x, e.y);  // for the main loop, once the window has left
        *out = command(CMD_LEAVE);
    } else {
        *out = translate_for_window(e, w);
    }
    return out;
}

int16_t win_click_select(Event e, Window* except) {
    if (!ev_is_mouse(&e, MOUSE_PRESS)) return 0;
    for (int i = std::min<int>(win_top, WIN_STACK_SLOTS - 1); i >= 0; --i) {
        Window* x = win_stack[i];
        if (x == nullptr || x == except || x->state == WIN_HIDDEN) continue;
        if (!in(win_frame_rect(x), e)) continue;
        x->state = WIN_ACTIVE;
        win_set_active(x);
        return 1;
    }
    return 0;
}

int16_t win_select(Window* w) {
    if (!win_shown_with_proc(w)) return 0;
    if (w == win_active && w->state == WIN_ACTIVE) return 1;  // running, or about to run
    const bool running = win_active != nullptr && win_active->state == WIN_ACTIVE;
    const int needed = running ? 2 : 1;
    if (ev_queued() + needed > EV_QUEUE_SLOTS - 1) return 0;
    if (running) ev_post_cmd(CMD_LEAVE);
    ev_post_cmd(CMD_ENTER);
    w->state = WIN_ACTIVE;
    win_set_active(w);
    return 1;
}

int16_t win_click_activate(Event e) {
    if (win_click_select(e, nullptr) == 0) return 0;
    ev_post_cmd(CMD_ENTER);
    return 1;
}

}  // namespace somarik
