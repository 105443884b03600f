// The services of host/machine/machine.h and host/machine/devices.h, handed
// to the current Machine.
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/machine/message_name.h>
#include <somarik/host/machine/run_end.h>

namespace somarik::host {

namespace {
// Not owned: whoever installs a machine keeps it alive, and its destructor clears this pointer.
Machine* g_current = nullptr;
}

// Aborts rather than returning null, so the free functions below use the result unchecked; code
// that may run with no machine asks has_current() first.
Machine& current() {
    if (g_current == nullptr) {
        std::fputs("somarik: no machine is installed (a host must run the program)\n", stderr);
        std::abort();
    }
    return *g_current;
}
bool has_current() { return g_current != nullptr; }
void set_current(Machine* machine) { g_current = machine; }

Machine::Machine() = default;
Machine::~Machine() {
    // Destroying a machine that is not the installed one leaves the current one in place.
    if (g_current == this) g_current = nullptr;
}

// Out of line, as apply_head: the transition taken (a string in it) would
// give every poll that takes nothing a frame to build.
[[gnu::noinline]] void Machine::take_instant() {
    // The caller must have made sure that there is a head: it is used without a null test.
    const InputTransition* head = feed.head();
    if (head->kind == InputKind::Mouse) {
        feed.pop();  // no driver: the mouse moves nothing
        return;
    }
    // Taken by value before it acts, since the head pointer is stale after pop(). A Wait or a Shot
    // takes effect here and does not reach apply(); a Close only sets the pending flag.
    InputTransition t = feed.pop();
    note_delivery();
    if (t.kind == InputKind::Wait)
        advance_clock(t.ms);
    else if (t.kind == InputKind::Shot)
        take_shot(t);
    else
        feed.apply(t);  // taken by the next event poll (close_requested)
}

// The caller must have checked that the head exists and is due; neither is tested here.
[[gnu::noinline]] void Machine::apply_head() {
    feed.apply(feed.pop());
    note_delivery();
}

// Answers whether a key is due without taking it, so that read_key() can take it afterwards. With
// an empty feed it idles once and looks again, as input may have come in meanwhile; with something
// else pending it does not idle.
bool Machine::look_for_key() {
    run_instant_transitions();
    if (head_ready(InputKind::Key)) return true;
    if (feed.empty()) {
        idle();  // a host may sleep only here, and only with nothing pending
        run_instant_transitions();
        if (head_ready(InputKind::Key)) return true;
    }
    // The program is waiting: what was held back for this moment may come
    // next (only the poll that makes it seen waiting can let more pass).
    if (++waiting_polls_ == SETTLED_POLLS) run_instant_transitions();
    // The answer is false even if the run just above brought a key to the head: the next poll
    // reports it.
    note_empty_poll();
    return false;
}

// Loops until a key is due and takes it. Each pass first runs the instant transitions, then takes
// a key, or else applies one due transition of another kind, or else counts an empty poll. Alt
// changes queued before a key thus reach the shift state before the key is returned.
uint16_t Machine::read_key() {
    for (;;) {
        run_instant_transitions();
        if (head_ready(InputKind::Key)) {
            note_delivery();
            InputTransition t = feed.pop();
            // Kept for kbd_key_run(), so that a caller can tell the keys of one text from single
            // presses (0).
            key_run_ = t.text_run;
            return t.key;
        }
        const InputTransition* head = feed.head();
        // A head marked after_wait stays in place until seen_waiting(); the pass then counts as an
        // empty poll, without idling, because the feed is not empty.
        if (head != nullptr && (!head->after_wait || seen_waiting()) && head->kind != InputKind::Key) {
            // Blocked in the key read: what else happens meanwhile takes effect.
            apply_head();
            continue;
        }
        if (feed.empty()) idle();
        ++waiting_polls_;
        note_empty_poll();
    }
}

// Takes at most one Alt transition per call, so that a quick press and release are both seen: with
// AltDown and AltUp queued and due, one call returns SHIFT_ALT set and the next returns it clear.
// Any other head stays where it is, and the last state is repeated.
uint8_t Machine::shift_state() {
    const InputTransition* head = feed.head();
    const bool alt = head != nullptr && (head->kind == InputKind::AltDown || head->kind == InputKind::AltUp);
    if (alt && (!head->after_wait || seen_waiting())) {
        apply_head();
    } else {
        note_empty_poll();
    }
    return feed.shift_state();
}

MouseReset Machine::mouse_reset(uint16_t bx_preset) {
    if (!mouse.installed) return {0, bx_preset};  // no driver answers: registers unchanged
    // Back to hidden, as a DOS mouse driver's reset leaves its show/hide counter.
    mouse.counter = -1;
    ++mouse.resets;
    // Variant 1 hands BX back as the caller set it; otherwise BX answers 2, the number of buttons.
    return {0xFFFF, mouse.variant == 1 ? bx_preset : uint16_t{2}};
}

// Takes at most one mouse sample per call, so a short click between two polls is not skipped. With
// none due it repeats the last position and buttons.
MouseStatus Machine::mouse_status() {
    run_instant_transitions();
    if (mouse.installed && head_ready(InputKind::Mouse)) {
        apply_head();
    } else {
        note_empty_poll();
    }
    PointerPosition at = pointer_position();
    uint8_t buttons = feed.mouse_buttons();
    // Variant 1 gives each button a word of its own: with both pressed (buttons 3) it returns
    // 0xFFFF and 1, where the other form returns 0 and 3.
    if (mouse.variant == 1)
        return {static_cast<uint16_t>((buttons & 1) ? 0xFFFF : 0), static_cast<uint16_t>((buttons & 2) ? 1 : 0), at.x,
                at.y};
    return {0, buttons, at.x, at.y};
}

PointerPosition Machine::pointer_position() const {
    // The driver keeps the pointer inside the screen.
    ScreenExtent screen = screen_extent();
    int max_x = screen.width - 1;
    int max_y = screen.height - 1;
    // Only the answer is clamped, the feed keeps the raw sample: on a screen 640 wide, x = 700
    // reads 639 and x = -5 reads 0. The screen must be at least 1 by 1, as std::clamp needs a low
    // bound not above the high one.
    return {static_cast<int16_t>(std::clamp<int>(feed.mouse_x(), 0, max_x)),
            static_cast<int16_t>(std::clamp<int>(feed.mouse_y(), 0, max_y))};
}

void Machine::delay(uint16_t ms) { program_delay(ms); }

void Machine::tone(uint16_t hz, uint16_t ms) {
    // Recorded as well as sounded; sound_bell() calls sound() directly, so bells do not enter this
    // list.
    tones.push_back({hz, ms});
    sound(hz, ms);
}

void Machine::write_stdout(const char* bytes, size_t n) {
    stdout_bytes.append(bytes, n);
    if (echo_stdout) {
        std::fwrite(bytes, 1, n, stdout);
        std::fflush(stdout);
    }
    // Bells come after the whole text has been kept and echoed, one for each BEL byte: two in a
    // row ring twice.
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] == '\a') bell();
}

void Machine::sound_bell() {
    sound(BELL_HZ, BELL_MS);
    // The silent stretch keeps bells in a row from running into one long tone.
    sound(0, BELL_GAP_MS);
}

void Machine::set_text_caret(const TextCaret& caret) {
    // Setting the same caret again costs nothing: caret_moved() runs only on a change, and after
    // the new caret is stored.
    if (caret == text_caret_) return;
    text_caret_ = caret;
    caret_moved();
}

// A failed shot does not stop the run: it is reported and its script line is added to
// failed_shots. On a host without write_shot each shot fails this way.
void Machine::take_shot(const InputTransition& t) {
    std::string error;
    if (write_shot == nullptr)
        error = "this host writes no screenshots";
    else if (write_shot(t.file, &error))
        return;
    std::fprintf(stderr, "%s: script line %d: shot %s: %s\n", message_name(), t.line, t.file.c_str(), error.c_str());
    failed_shots.push_back(t.line);
}

// The only character device of the machine is the font driver's.
int16_t Machine::dos_open(const char* name, uint8_t access) { return dbcs.dos_open(name, access); }
uint16_t Machine::dos_ioctl_read(int16_t handle, void* buffer, uint16_t count) {
    return dbcs.dos_ioctl_read(handle, buffer, count);
}
void Machine::dos_close(int16_t handle) { dbcs.dos_close(handle); }

// ---- the free functions

bool kbd_key_waiting() { return current().key_waiting(); }
uint16_t kbd_read_key() { return current().read_key(); }
uint32_t kbd_key_run() { return current().key_run(); }
void kbd_caret(int16_t x, int16_t y, int16_t w, int16_t h) { current().set_text_caret({true, x, y, w, h}); }
void kbd_caret_off() { current().set_text_caret({}); }
uint8_t kbd_shift_state() { return current().shift_state(); }
uint16_t kbd_look(uint8_t alt_before) { return current().keyboard_look(alt_before); }
// Clears the request as it reports it: the next call returns false unless another close has come
// in.
bool close_requested() { return current().feed.take_close_request(); }

MouseReset mouse_reset(uint16_t bx_preset) { return current().mouse_reset(bx_preset); }
void mouse_show() {
    if (current().mouse.installed) current().mouse.show();
}
void mouse_hide() {
    if (current().mouse.installed) current().mouse.hide();
}
MouseStatus mouse_status() { return current().mouse_status(); }
void mouse_set_shape(int16_t hot_x, int16_t hot_y, const uint16_t* masks) {
    MouseDriver& m = current().mouse;
    if (!m.installed || masks == nullptr) return;
    m.hot_x = hot_x;
    m.hot_y = hot_y;
    // Copied, so the caller's array need not outlive the call; it must hold as many words as
    // m.masks.
    for (size_t i = 0; i < m.masks.size(); ++i) m.masks[i] = masks[i];
    m.custom_shape = true;
}
void mouse_set_ratio(int16_t horizontal, int16_t vertical) {
    MouseDriver& m = current().mouse;
    if (!m.installed) return;
    m.ratio_x = horizontal;
    m.ratio_y = vertical;
}

void cpu_interrupts(bool enabled) {
    Machine& m = current();
    // Counts only a change from enabled to disabled, so two disables in a row add 1. The old flag
    // is needed here, before it is overwritten.
    if (!enabled && m.interrupts_enabled) ++m.interrupt_disables;
    m.interrupts_enabled = enabled;
}

TimeOfDay clock_time_of_day() { return current().time_of_day(); }
void clock_delay(uint16_t ms) { current().delay(ms); }
void clock_wake_after(uint32_t ms) { current().wake_after(ms); }
bool clipboard_put_text(std::string_view utf8) { return current().clipboard_put(utf8); }
bool clipboard_get_text(std::string* utf8) { return current().clipboard_get(utf8); }
void snd_tone(uint16_t hz, uint16_t ms) { current().tone(hz, ms); }
void stdout_write(const char* bytes, size_t n) { current().write_stdout(bytes, n); }

void* heap_alloc(size_t bytes) { return current().heap.alloc(bytes); }
// The block must come from the machine that is current now: another machine's heap has no record
// of it and refuses it.
void heap_free(void* block) { current().heap.free(block); }
uint32_t heap_free_bytes() { return current().heap.free_bytes(); }

void video_write_bios_byte(uint16_t segment, uint16_t offset, uint8_t value) {
    current().video_events.push_back({VideoEvent::BiosByte, segment, offset, value});
}
void video_set_mode(uint8_t mode) { current().video_events.push_back({VideoEvent::SetMode, 0, 0, mode}); }
void video_text_mode_restored() {
    // Does nothing when no machine is installed, where current() would abort.
    if (has_current()) current().video_events.push_back({VideoEvent::TextModeRestored, 0, 0, 0});
}

int16_t dos_open(const char* name, uint8_t access) { return current().dos_open(name, access); }
uint16_t dos_ioctl_read(int16_t handle, void* buffer, uint16_t count) {
    return current().dos_ioctl_read(handle, buffer, count);
}
void dos_close(int16_t handle) { current().dos_close(handle); }

bool font_driver_entry(uint32_t entry, const FontDriverRequest& request, uint32_t* read_routine) {
    return current().dbcs.driver_entry(entry, request, read_routine);
}
bool font_driver_read(uint32_t routine, uint16_t code, uint8_t* rows32) {
    return current().dbcs.driver_read(routine, code, rows32);
}
const uint8_t* font_driver_rows(uint32_t routine, uint16_t code) { return current().dbcs.driver_rows(routine, code); }
uint8_t bios_font_read(const BiosFontRequest& request, uint8_t* work, size_t work_size) {
    return current().dbcs.bios_font_read(request, work, work_size);
}
KanjiAnswer kanji_pattern(const KanjiRequest& request) { return current().dbcs.kanji_pattern(request); }
void kanji_window_store(uint32_t address, uint8_t value) { current().dbcs.kanji_window_store(address, value); }
bool kanji_window_read(uint32_t address, uint8_t* dest, uint16_t count) {
    return current().dbcs.kanji_window_read(address, dest, count);
}

void dos_set_critical_error_handler(CriticalErrorHandler handler) { current().dos.set_critical_error_handler(handler); }
int16_t dos_getdisk() { return current().dos.getdisk(); }
int16_t dos_setdisk(int16_t drive) { return current().dos.setdisk(drive); }
int16_t dos_getcurdir(int16_t drive, char* dir, size_t dir_size) { return current().dos.getcurdir(drive, dir, dir_size); }
int16_t dos_getcwd(char* buf, size_t size) { return current().dos.getcwd(buf, size); }
int16_t dos_findfirst(const char* path, DosFind* find, uint8_t attribute) {
    return current().dos.findfirst(path, find, attribute);
}
int16_t dos_findfirst_listing(const char* path, DosFind* find, uint8_t attribute) {
    return current().dos.findfirst_listing(path, find, attribute);
}
int16_t dos_findnext(DosFind* find) { return current().dos.findnext(find); }

// A handle belongs to the machine that was current when it was opened; after set_current() the
// calls below go to the other machine's dos.
int16_t dos_file_open(const char* path, uint8_t mode, int16_t* handle) {
    return current().dos.file_open(path, mode, handle);
}
int16_t dos_file_read(int16_t handle, void* buffer, uint32_t count, uint32_t* got) {
    return current().dos.file_read(handle, buffer, count, got);
}
int16_t dos_file_write(int16_t handle, const void* bytes, uint32_t count) {
    return current().dos.file_write(handle, bytes, count);
}
int16_t dos_file_close(int16_t handle) { return current().dos.file_close(handle); }
int16_t dos_file_abandon(int16_t handle) { return current().dos.file_abandon(handle); }
int16_t dos_file_info(const char* path, DosFileInfo* info) { return current().dos.file_info(path, info); }
int16_t dos_file_delete(const char* path) { return current().dos.file_delete(path); }

void abort_program(const char* message) { end_run(ProgramAborted{message}); }

}  // namespace somarik::host
