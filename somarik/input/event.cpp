// The event queue and the operations every part of the system uses to build,
// post and take events. ev_get is the one place where input is polled.
#include <somarik/input/event.h>

#include <somarik/gfx/pointer.h>
#include <somarik/gfx/pointer_internal.h>
#include <somarik/host/machine/devices.h>
#include <somarik/input/event_internal.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

Event ev_queue[EV_QUEUE_SLOTS] = {};
uint16_t ev_queue_write = 0;
uint16_t ev_queue_read = 0;
uint32_t ev_queue_drops = 0;
Event ev_last_event = {};

namespace {

uint16_t next_slot(uint16_t index) { return static_cast<uint16_t>((index + 1) % EV_QUEUE_SLOTS); }

bool queue_empty() { return ev_queue_read == ev_queue_write; }

// One slot always stays free so that a full ring is told apart from an empty
// one; a post into a full ring is refused rather than overwriting an event
// nobody has taken yet.
bool queue_full() { return next_slot(ev_queue_write) == ev_queue_read; }

// Writes kind and code into the slot at the write index and advances it; x and
// y of the slot keep what they held. Returns the slot, or null when full.
Event* post_kind_code(int16_t kind, int16_t code) {
    if (queue_full()) {
        ++ev_queue_drops;
        return nullptr;
    }
    Event* slot = &ev_queue[ev_queue_write];
    slot->kind = kind;
    slot->code = code;
    ev_queue_write = next_slot(ev_queue_write);
    return slot;
}

void take_queued(Event* e) {
    *e = ev_queue[ev_queue_read];
    ev_queue_read = next_slot(ev_queue_read);
}

bool is_vertical_arrow(int16_t key) { return key == KEY_UP || key == KEY_DOWN; }
bool is_horizontal_arrow(int16_t key) { return key == KEY_LEFT || key == KEY_RIGHT; }
bool is_arrow(int16_t key) { return is_vertical_arrow(key) || is_horizontal_arrow(key); }

// The command a cursor key is announced with in the current window-key mode,
// or 0 when the key goes alone.
int16_t window_key_command(int16_t key) {
    if (kbd_flag_resize != 0 && kbd_flag_move != 0 && is_arrow(key)) return CMD_KEY_RESIZE;
    if (kbd_flag_move != 0 && is_arrow(key)) return CMD_KEY_MOVE;
    if (kbd_flag_scroll != 0 && is_vertical_arrow(key)) return CMD_KEY_VSCROLL;
    if (kbd_flag_scroll != 0 && is_horizontal_arrow(key)) return CMD_KEY_HSCROLL;
    return 0;
}

// Queues a key read from the keyboard. The first slot written has its
// position cleared; the key slot of a command-and-key pair keeps whatever
// position it held.
void queue_key(int16_t key) {
    ev_queue[ev_queue_write].x = 0;
    ev_queue[ev_queue_write].y = 0;
    int16_t command = window_key_command(key);
    if (command != 0) ev_post_cmd(command);
    ev_post_key(key);
}

RescueHook rescue_hook = nullptr;
bool rescuing = false;  // the rescue is running: it must not start again

// A signal that ends the run: the program keeps what it can, then the run ends.
void answer_end_signal() {
    const int signal = host::end_signal();
    if (signal == 0 || rescuing) return;
    rescuing = true;
    if (rescue_hook != nullptr) rescue_hook();
    host::end_run_for_signal(signal);
}

}  // namespace

int16_t ev_key_code_of(uint16_t word) {
    return (word & 0xFF) != 0 ? static_cast<int16_t>(word & 0xFF) : static_cast<int16_t>(word);
}

void ev_set_rescue(RescueHook hook) { rescue_hook = hook; }

Event* ev_get(Event* out, int16_t wait) {
    Event e = {EV_NONE, 0, 0, 0};
    for (;;) {
        answer_end_signal();
        ev_timers_fire();
        ev_idle_pass();
        if (host::close_requested()) ev_post_cmd(CMD_CLOSE_REQUEST);
        if (ptr_present != 0) {
            mouse_poll_pass();
            e.x = ptr_pos.x;
            e.y = ptr_pos.y;
        }
        if (!queue_empty()) {
            take_queued(&e);
            break;
        }
        uint16_t word = kbd_read_pass();
        if (word != 0) {
            ev_timers_fire();  // a timer due before the key came (the clock moved while waiting) goes first
            queue_key(ev_key_code_of(word));
        }
        if (wait == 0) break;
    }
    ev_last_event = e;
    *out = e;
    return out;
}

int16_t ev_take_queued(Event* out) {
    if (queue_empty()) return 0;
    take_queued(out);
    return 1;
}

int16_t ev_put_back(const Event& e) {
    const auto before = static_cast<uint16_t>((ev_queue_read + EV_QUEUE_SLOTS - 1) % EV_QUEUE_SLOTS);
    if (before == ev_queue_write) {
        ++ev_queue_drops;
        return 0;
    }
    ev_queue_read = before;
    ev_queue[ev_queue_read] = e;
    return 1;
}

int16_t ev_is(const Event* e, int16_t kind, int16_t code) {
    return e->kind == kind && (code == 0 || e->code == code) ? 1 : 0;
}

int16_t ev_is_command(const Event* e, int16_t code) { return ev_is(e, EV_COMMAND, code); }

int16_t ev_is_key(const Event* e, int16_t code) { return ev_is(e, EV_KEY, code); }

int16_t ev_is_mouse(const Event* e, int16_t code) { return ev_is(e, EV_MOUSE, code); }

int16_t ev_is_press(const Event* e) { return ev_is(e, EV_MOUSE, MOUSE_PRESS); }

Event* ev_set(Event* e, int16_t kind, int16_t code) {
    e->kind = kind;
    e->code = code;
    return e;
}

int16_t ev_post(int16_t kind, int16_t code, int16_t x, int16_t y) {
    Event* slot = post_kind_code(kind, code);
    if (slot == nullptr) return 0;
    slot->x = x;
    slot->y = y;
    return 1;
}

int16_t ev_post_cmd(int16_t code) { return post_kind_code(EV_COMMAND, code) != nullptr ? 1 : 0; }

int16_t ev_post_key(int16_t code) { return post_kind_code(EV_KEY, code) != nullptr ? 1 : 0; }

int16_t ev_post_mouse(int16_t code) { return ev_post(EV_MOUSE, code, ptr_pos.x, ptr_pos.y); }

void ev_flush() {
    ev_queue_read = 0;
    ev_queue_write = 0;
    while (kbd_read(0) != 0) {
    }
    ev_last_event.kind = EV_NONE;
}

Event* ev_last(Event* out) {
    *out = ev_last_event;
    return out;
}

int16_t ev_read_key(int16_t wait) {
    for (;;) {
        Event e;
        ev_get(&e, 0);
        if (e.kind == EV_NONE && e.code == 0 && wait == 0) return 0;
        if (e.kind == EV_KEY) return ev_key_code_of(static_cast<uint16_t>(e.code));
    }
}

int16_t ev_quit_pending() {
    Event e;
    ev_get(&e, 0);
    if (e.kind != EV_NONE) ev_post(e.kind, e.code, e.x, e.y);
    return e.kind == EV_COMMAND && e.code == CMD_QUIT ? 1 : 0;
}

uint16_t ev_queued() {
    return static_cast<uint16_t>((ev_queue_write + EV_QUEUE_SLOTS - ev_queue_read) % EV_QUEUE_SLOTS);
}

int16_t ev_peek(Event* out) {
    if (queue_empty()) return 0;
    *out = ev_queue[ev_queue_read];
    return 1;
}

void input_event_reset_state() {
    rescue_hook = nullptr;
    rescuing = false;
    for (Event& slot : ev_queue) slot = {};
    ev_queue_write = 0;
    ev_queue_read = 0;
    ev_queue_drops = 0;
    ev_last_event = {};
}

}  // namespace somarik
