// The Machine object behind the services of host/machine/machine.h and
// host/machine/devices.h. It holds what
// every host shares (input feed, heap, mouse driver, the records of video
// switches, tones and standard output) and leaves to each host the clock, the
// waiting and the presenting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <somarik/host/machine/dbcs_sources.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/dos_files.h>
#include <somarik/host/machine/feed.h>
#include <somarik/host/machine/heap.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/mouse_driver.h>

namespace somarik::host {

struct VideoEvent {
    enum Kind : uint8_t { BiosByte, SetMode, TextModeRestored } kind;
    uint16_t segment = 0;
    uint16_t offset = 0;
    uint8_t value = 0;
};

struct Tone {
    uint16_t hz;
    uint16_t ms;
};

struct PointerPosition {
    int16_t x = 0, y = 0;
};


// The console's beep for a BEL on standard output.
constexpr uint16_t BELL_HZ = 800;
constexpr uint16_t BELL_MS = 100;
constexpr uint16_t BELL_GAP_MS = 40;  // silence after it, so that two beeps are heard as two

// The caret (the line editor's or a program's own) as kbd_caret reported it.
struct TextCaret {
    bool shown = false;
    int16_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TextCaret&) const = default;
};

class Machine {
public:
    Machine();
    virtual ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    InputFeed feed;
    Heap heap;
    MouseDriver mouse;
    DbcsSources dbcs;  // the double-byte font sources
    DosFiles dos;  // drives and directories on the host's file system

    // Script lines whose shot could not be written, in order: the run fails
    // once its script is done.
    std::vector<int> failed_shots;
    // Writes the screen to a file for a shot line: 1 when written, else 0
    // with the reason in *error. The host installs it (the machine cannot
    // read the screen itself); unset, every shot fails.
    using ShotWriter = bool (*)(const std::string& file, std::string* error);
    ShotWriter write_shot = nullptr;

    std::vector<VideoEvent> video_events;
    std::vector<Tone> tones;
    std::string stdout_bytes;  // everything written to standard output
    bool echo_stdout = true;  // also pass standard output through to the process
    bool interrupts_enabled = true;
    uint32_t interrupt_disables = 0;

    // ---- services (see host/machine/machine.h)
    // Inline: every pass of the program's event poll asks. A head that is no
    // key, no instant transition and no sign of settling (the most usual
    // poll: a mouse sample or a paced line waiting) is counted here alone.
    bool key_waiting() {
        const InputTransition* head = feed.head();
        if (head == nullptr || head->kind == InputKind::Key || may_be_instant(*head) ||
            waiting_polls_ + 1 == SETTLED_POLLS)
            return look_for_key();
        ++waiting_polls_;
        note_empty_poll();
        return false;
    }
    uint16_t read_key();
    // The text run (InputTransition::text_run) of the key read_key gave last.
    uint32_t key_run() const { return key_run_; }
    uint8_t shift_state();
    // kbd_look (host/machine/devices.h): shift_state, then key_waiting unless
    // the Alt bit rose over alt_before. Inline: every pass of the program's
    // event poll asks; a head that neither of the two would act on (nor its
    // counts reach STARVED_POLLS or settle the program) is counted in one go.
    uint16_t keyboard_look(uint8_t alt_before) {
        const InputTransition* head = feed.head();
        const bool quiet = head != nullptr && head->kind != InputKind::AltDown && head->kind != InputKind::AltUp &&
                           head->kind != InputKind::Key && !may_be_instant(*head) &&
                           waiting_polls_ + 1 != SETTLED_POLLS && empty_polls_ + 2 < STARVED_POLLS;
        const uint8_t shift = quiet ? feed.shift_state() : shift_state();
        if (alt_before == 0 && (shift & SHIFT_ALT) != 0) {
            if (quiet) note_empty_poll();
            return shift;
        }
        if (!quiet)
            return static_cast<uint16_t>(shift | KBD_LOOK_KEY_LOOKED | (key_waiting() ? KBD_LOOK_KEY_WAITING : 0));
        empty_polls_ += 2;  // one poll of the shift state, one of the key
        ++waiting_polls_;
        return static_cast<uint16_t>(shift | KBD_LOOK_KEY_LOOKED);
    }
    MouseReset mouse_reset(uint16_t bx_preset);
    MouseStatus mouse_status();
    // Where the driver has the pointer: the feed's position kept inside the
    // screen (the text screen has 200 lines), as mouse_status reports it.
    PointerPosition pointer_position() const;
    void delay(uint16_t ms);
    void tone(uint16_t hz, uint16_t ms);
    void write_stdout(const char* bytes, size_t n);
    // Where the line editor's caret is, for the host's input method.
    const TextCaret& text_caret() const { return text_caret_; }
    void set_text_caret(const TextCaret& caret);

    virtual TimeOfDay time_of_day() = 0;
    // The window system's next timer is due in ms (CLOCK_NO_WAKE: none): a
    // host that sleeps in idle() wakes by then. The headless host never sleeps.
    virtual void wake_after(uint32_t ms) { (void)ms; }
    // The host's clipboard, UTF-8 (see host/machine/devices.h). Here: one in
    // the process, as the headless host has it; the window host and the page
    // use their own.
    virtual bool clipboard_put(std::string_view utf8) {
        clipboard_.assign(utf8);
        return true;
    }
    virtual bool clipboard_get(std::string* utf8) {
        *utf8 = clipboard_;
        return !clipboard_.empty();
    }
    int16_t dos_open(const char* name, uint8_t access);
    uint16_t dos_ioctl_read(int16_t handle, void* buffer, uint16_t count);
    void dos_close(int16_t handle);

    // Polls in a row that got nothing new; any delivery resets it.
    uint32_t empty_polls() const { return empty_polls_; }
    // Starts the count again (a test that looked at a waiting program goes on).
    void restart_poll_count() { empty_polls_ = 0; }

protected:
    // Nothing is waiting for the keyboard read that asked: a host may present
    // the frame and sleep here until input comes.
    virtual void idle() {}
    // The program asked for input many times in a row and got nothing.
    virtual void starved() {}
    // Host reactions to transitions and services.
    virtual void advance_clock(uint32_t ms) = 0;  // a Wait line
    virtual void program_delay(uint16_t ms) = 0;
    virtual void take_shot(const InputTransition& t);
    virtual void sound(uint16_t hz, uint16_t ms) { (void)hz, (void)ms; }
    // The caret moved, came or went (text_caret() says where).
    virtual void caret_moved() {}
    // A BEL went to standard output: a host with a speaker sounds the
    // console's beep (sound_bell).
    virtual void bell() {}
    void sound_bell();

    static constexpr uint32_t STARVED_POLLS = 1000;

private:
    // Takes the clock moves, shots and close requests (and, without a mouse
    // driver, mouse samples) at the head of the feed. Inline: every poll of
    // the program asks, and nearly always there is none.
    void run_instant_transitions() {
        while (instant_at_head()) take_instant();
    }
    bool instant_at_head() {
        const InputTransition* head = feed.head();
        if (head == nullptr || !may_be_instant(*head)) return false;
        if (head->kind == InputKind::Mouse) return true;
        return !head->after_wait || seen_waiting();
    }
    void take_instant();
    // What run_instant_transitions may take, whether paced or not.
    bool may_be_instant(const InputTransition& t) const {
        return t.kind == InputKind::Wait || t.kind == InputKind::Shot || t.kind == InputKind::Close ||
               (t.kind == InputKind::Mouse && !mouse.installed);
    }
    // key_waiting's whole look: the instant transitions taken, the host's
    // idle when nothing is pending.
    bool look_for_key();
    // Takes the head and applies it to the feed's state (a key read blocked
    // meanwhile, an Alt change, a mouse sample).
    void apply_head();
    bool head_ready(InputKind kind) {
        const InputTransition* head = feed.head();
        return head != nullptr && head->kind == kind && (!head->after_wait || seen_waiting());
    }
    void note_empty_poll() {
        if (++empty_polls_ >= STARVED_POLLS) starved();
    }
    void note_delivery() {
        empty_polls_ = 0;
        waiting_polls_ = 0;
    }
    bool seen_waiting() const { return waiting_polls_ >= SETTLED_POLLS; }

    // A paced transition waits until the program has asked for a key and
    // found none this many times in a row: one look (such as a flush of the
    // keyboard) is not yet waiting, two are.
    static constexpr uint32_t SETTLED_POLLS = 2;
    uint32_t empty_polls_ = 0;
    uint32_t waiting_polls_ = 0;  // key polls that found nothing since the last delivery
    TextCaret text_caret_;
    uint32_t key_run_ = 0;
    std::string clipboard_;
};

// The machine the window system is running on now.
Machine& current();
bool has_current();
void set_current(Machine* machine);

}  // namespace somarik::host
