// The board machine's keyboard, mouse driver, clock, speaker, console, heap
// and video switches (host/machine/machine.h and devices.h), on top of the
// board's port (host/board/board_port.h). Input is handed out as the
// headless host hands out its script: a record goes only to the read of its
// kind, a record marked after_wait only once the program has been seen
// waiting for a key, and waits and shots take effect as soon as they reach
// the head; so a script gives the same screens on both.
#include <somarik/host/board/board_machine.h>

#include <algorithm>

#include <somarik/gfx/device.h>
#include <somarik/host/board/board_drive.h>
#include <somarik/host/board/board_heap.h>
#include <somarik/host/board/board_port.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/mouse_driver.h>

namespace somarik::host {

BoardRunState board_run_state;

namespace {

constexpr uint64_t MS_PER_DAY = 24ull * 3600ull * 1000ull;
// Polls in a row that got nothing new before the board is told it is starved.
constexpr uint32_t STARVED_POLLS = 1000;
// A record marked after_wait waits until the program has asked for a key and
// found none this many times in a row.
constexpr uint32_t SETTLED_POLLS = 2;

// The feed's head record, and the state the records handed out have made.
struct Feed {
    BoardInput head;
    bool has_head = false;
    uint8_t shift = 0;
    int16_t mouse_x = 0, mouse_y = 0;
    uint8_t buttons = 0;
    uint32_t empty_polls = 0;
    uint32_t waiting_polls = 0;
};
Feed feed;
MouseDriver mouse;

const BoardInput* head() {
    if (!feed.has_head) feed.has_head = board_next_input(&feed.head);
    return feed.has_head ? &feed.head : nullptr;
}

// Takes one of the head's repeats (the head itself when it is the last).
BoardInput pop() {
    head();
    BoardInput one = feed.head;
    one.repeat = 1;
    if (feed.head.repeat > 1) {
        --feed.head.repeat;
        feed.head.after_wait = false;
    } else {
        feed.has_head = false;
    }
    return one;
}

void apply(const BoardInput& t) {
    switch (t.kind) {
    case BoardInputKind::AltDown: feed.shift = static_cast<uint8_t>(feed.shift | SHIFT_ALT); break;
    case BoardInputKind::AltUp: feed.shift = static_cast<uint8_t>(feed.shift & ~SHIFT_ALT); break;
    case BoardInputKind::Mouse:
        feed.mouse_x = t.x;
        feed.mouse_y = t.y;
        feed.buttons = t.buttons;
        break;
    default: break;
    }
}

bool seen_waiting() { return feed.waiting_polls >= SETTLED_POLLS; }
void note_delivery() {
    feed.empty_polls = 0;
    feed.waiting_polls = 0;
}
void note_empty_poll() {
    if (++feed.empty_polls >= STARVED_POLLS) board_starved(head());
}

bool head_ready(BoardInputKind kind) {
    const BoardInput* h = head();
    return h != nullptr && h->kind == kind && (!h->after_wait || seen_waiting());
}

void take_shot(const BoardInput& t) {
    if (board_write_screenshot(t.shot)) return;
    ++board_run_state.failed_shots;
    board_say(board_run_state.program);
    board_say(": a shot could not be written: ");
    board_say(t.shot);
    board_say("\n");
}

// Waits and shots at the head take effect as soon as they may.
void run_instant_records() {
    while (const BoardInput* h = head()) {
        if (h->kind == BoardInputKind::Mouse && !mouse.installed) {
            pop();  // no driver: the mouse moves nothing
            continue;
        }
        if (h->kind != BoardInputKind::Wait && h->kind != BoardInputKind::Shot) return;
        if (h->after_wait && !seen_waiting()) return;
        const BoardInput t = pop();
        note_delivery();
        if (t.kind == BoardInputKind::Wait)
            board_clock_advance(t.ms);
        else
            take_shot(t);
    }
}

// Nothing for the program: the board may show the frame and sleep.
void idle() {
    board_present();
    board_idle();
}

}  // namespace

// ---- keyboard
bool kbd_key_waiting() {
    run_instant_records();
    if (head_ready(BoardInputKind::Key)) return true;
    if (head() == nullptr) {
        idle();
        run_instant_records();
        if (head_ready(BoardInputKind::Key)) return true;
    }
    ++feed.waiting_polls;
    run_instant_records();
    note_empty_poll();
    return false;
}

uint16_t kbd_read_key() {
    for (;;) {
        run_instant_records();
        if (head_ready(BoardInputKind::Key)) {
            note_delivery();
            return pop().key;
        }
        const BoardInput* h = head();
        if (h != nullptr && (!h->after_wait || seen_waiting()) && h->kind != BoardInputKind::Key) {
            apply(pop());  // blocked in the key read: what else happens meanwhile takes effect
            note_delivery();
            continue;
        }
        if (h == nullptr) idle();
        ++feed.waiting_polls;
        note_empty_poll();
    }
}

uint8_t kbd_shift_state() {
    if (head_ready(BoardInputKind::AltDown) || head_ready(BoardInputKind::AltUp)) {
        apply(pop());
        note_delivery();
    } else {
        note_empty_poll();
    }
    return feed.shift;
}

// A board has no input method to show the caret to.
void kbd_caret(int16_t, int16_t, int16_t, int16_t) {}
void kbd_caret_off() {}

// ---- mouse driver
MouseReset mouse_reset(uint16_t bx_preset) {
    if (!mouse.installed) return {0, bx_preset};
    mouse.counter = -1;
    ++mouse.resets;
    return {0xFFFF, mouse.variant == 1 ? bx_preset : uint16_t{2}};
}
void mouse_show() {
    if (mouse.installed) mouse.show();
}
void mouse_hide() {
    if (mouse.installed) mouse.hide();
}

namespace {

// The driver keeps the pointer inside the screen (the text screen has 200 lines).
void pointer_position(int16_t* x, int16_t* y) {
    const FrameView frame = device_frame();
    *x = static_cast<int16_t>(std::clamp<int>(feed.mouse_x, 0, frame.width - 1));
    *y = static_cast<int16_t>(std::clamp<int>(feed.mouse_y, 0, (frame.graphics ? frame.height : 200) - 1));
}

}  // namespace

BoardPointer board_pointer() {
    BoardPointer p{};
    pointer_position(&p.x, &p.y);
    p.visible = mouse.visible();
    p.hot_x = mouse.hot_x;
    p.hot_y = mouse.hot_y;
    p.masks = mouse.custom_shape ? mouse.masks.data() : nullptr;
    return p;
}

MouseStatus mouse_status() {
    run_instant_records();
    if (mouse.installed && head_ready(BoardInputKind::Mouse)) {
        apply(pop());
        note_delivery();
    } else {
        note_empty_poll();
    }
    int16_t x = 0, y = 0;
    pointer_position(&x, &y);
    if (mouse.variant == 1)
        return {static_cast<uint16_t>((feed.buttons & 1) ? 0xFFFF : 0), static_cast<uint16_t>((feed.buttons & 2) ? 1 : 0),
                x, y};
    return {0, feed.buttons, x, y};
}

void mouse_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* masks) {
    if (!mouse.installed || masks == nullptr) return;
    mouse.hot_x = hot_x;
    mouse.hot_y = hot_y;
    std::copy(masks, masks + mouse.masks.size(), mouse.masks.begin());
    mouse.custom_shape = true;
}
void mouse_set_ratio(int16_t horizontal, int16_t vertical) {
    if (!mouse.installed) return;
    mouse.ratio_x = horizontal;
    mouse.ratio_y = vertical;
}

// ---- processor, video switches
void cpu_interrupts(bool enabled) { board_interrupts(enabled); }
// The board's display is its frame buffer: there are no video modes to switch.
void video_write_bios_byte(uint16_t, uint16_t, uint8_t) {}
void video_set_mode(uint8_t) {}
void video_text_mode_restored() { board_run_state.text_mode_restored = true; }

// ---- clock, speaker, console, heap
TimeOfDay clock_time_of_day() {
    const uint64_t ms = board_clock_ms() % MS_PER_DAY;
    return {static_cast<uint32_t>(ms / 1000), static_cast<uint16_t>(ms % 1000)};
}
void clock_delay(uint16_t ms) { board_delay(ms); }
void snd_tone(uint16_t hz, uint16_t ms) { board_tone(hz, ms); }
void stdout_write(const char* bytes, size_t n) { board_console(bytes, n); }

void* heap_alloc(size_t bytes) { return board_heap_alloc(bytes); }
void heap_free(void* block) { board_heap_free(block); }
uint32_t heap_free_bytes() { return board_heap_free_bytes(); }

// Puts the machine in its power-on state for a new run.
void board_machine_reset() {
    feed = Feed{};
    mouse = MouseDriver{};
    board_heap_reset();
    board_drive_reset();
    board_run_state.failed_shots = 0;
    board_run_state.text_mode_restored = false;
}

}  // namespace somarik::host
