// The board machine's keyboard, mouse driver, clock and its timers' wake-up,
// speaker, console, clipboard, heap and video switches (host/machine/machine.h and devices.h), on top of the
// board's port (host/board/board_port.h). The input records are handed out
// as the headless host hands out its script (host/board/board_pacing.h).
#include <somarik/host/board/board_machine.h>

#include <algorithm>
#include <string>
#include <string_view>

#include <somarik/gfx/device.h>
#include <somarik/host/board/board_drive.h>
#include <somarik/host/board/board_heap.h>
#include <somarik/host/board/board_pacing.h>
#include <somarik/host/board/board_port.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/mouse_driver.h>

namespace somarik::host {

BoardRunState board_run_state;

namespace {

constexpr uint64_t MS_PER_DAY = 24ull * 3600ull * 1000ull;

void take_shot(const BoardInput& t) {
    if (board_write_screenshot(t.shot)) return;
    ++board_run_state.failed_shots;
    board_say(board_run_state.program);
    board_say(": a shot could not be written: ");
    board_say(t.shot);
    board_say("\n");
}

// Nothing for the program: the board may show the frame and sleep.
void idle() {
    board_present();
    board_idle();
}

constexpr BoardPacingHooks HOOKS = {board_next_input, idle, board_starved, board_clock_advance, take_shot};
BoardPacer pacer(HOOKS);
MouseDriver mouse;

}  // namespace

// ---- keyboard
bool kbd_key_waiting() { return pacer.key_waiting(); }
uint16_t kbd_read_key() { return pacer.read_key(); }
uint8_t kbd_shift_state() { return pacer.shift_state(); }
uint16_t kbd_look(uint8_t alt_before) {
    const uint8_t shift = pacer.shift_state();
    if (alt_before == 0 && (shift & SHIFT_ALT) != 0) return shift;
    return static_cast<uint16_t>(shift | KBD_LOOK_KEY_LOOKED | (pacer.key_waiting() ? KBD_LOOK_KEY_WAITING : 0));
}
// Keys come one at a time from the board's script: none belongs to a text typed at once.
uint32_t kbd_key_run() { return 0; }

// A board has no input method to show the caret to.
bool close_requested() { return pacer.take_close_request(); }  // a script's close line
// The board has no signals to end a run: none is ever reported.
int end_signal() { return 0; }
void end_run_for_signal(int) { abort_program("a signal ended the run, and the board has none"); }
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
    *x = static_cast<int16_t>(std::clamp<int>(pacer.mouse_x(), 0, frame.width - 1));
    *y = static_cast<int16_t>(std::clamp<int>(pacer.mouse_y(), 0, (frame.graphics ? frame.height : 200) - 1));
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
    pacer.mouse_sample();
    int16_t x = 0, y = 0;
    pointer_position(&x, &y);
    if (mouse.variant == 1)
        return {static_cast<uint16_t>((pacer.buttons() & 1) ? 0xFFFF : 0),
                static_cast<uint16_t>((pacer.buttons() & 2) ? 1 : 0), x, y};
    return {0, pacer.buttons(), x, y};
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

// ---- timers and the clipboard
void clock_wake_after(uint32_t ms) { board_wake_after(ms); }

namespace {
// The clipboard: one in the machine's memory (a board runs no other program
// to share it with), at most CLIPBOARD_BYTES of UTF-8.
constexpr size_t CLIPBOARD_BYTES = 1024;
char clipboard[CLIPBOARD_BYTES];
size_t clipboard_bytes = 0;
}  // namespace

bool clipboard_put_text(std::string_view utf8) {
    if (utf8.size() > CLIPBOARD_BYTES) return false;  // refused: the clipboard keeps what it had
    std::copy(utf8.begin(), utf8.end(), clipboard);
    clipboard_bytes = utf8.size();
    return true;
}

bool clipboard_get_text(std::string* utf8) {
    utf8->assign(clipboard, clipboard_bytes);  // from the machine's heap (host/board/board_runtime.cpp)
    return clipboard_bytes != 0;
}

void* heap_alloc(size_t bytes) { return board_heap_alloc(bytes); }
void heap_free(void* block) { board_heap_free(block); }
uint32_t heap_free_bytes() { return board_heap_free_bytes(); }

// Puts the machine in its power-on state for a new run.
void board_machine_reset() {
    pacer = BoardPacer(HOOKS);
    mouse = MouseDriver{};
    board_heap_reset();
    board_drive_reset();
    clipboard_bytes = 0;
    board_run_state.failed_shots = 0;
    board_run_state.text_mode_restored = false;
}

}  // namespace somarik::host
