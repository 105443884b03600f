// The machine of the browser host. Input comes from the page's events; the
// clock is real; the frame is presented when the program finds no input
// waiting and before every delay, at most once per display refresh, and while
// nothing is pending the machine waits for the page's next event with the
// program suspended: until the window system's next timer is due, or, for a
// program that has just drawn or read the clock, a short timeout; a program
// at rest is not woken at all, so an idle page does no work.
// A program busy for long without waiting still gives the page its turn now
// and then, so the page never freezes.
#pragma once

#include <cstdint>
#include <vector>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/machine/wake_time.h>
#include <somarik/host/web/web_bridge.h>
#include <somarik/host/web/web_input.h>
#include <somarik/host/web/web_picture.h>

namespace somarik::host {

class WebMachine : public Machine {
public:
    // Longest wait before polling again for a program that drew, read the
    // clock, waited or sounded since its last wait for input: it may be
    // animating or following the clock by polling rather than by a timer.
    static constexpr uint32_t IDLE_WAIT_MS = 100;
    // While the left button is held the program follows the pointer and
    // repeats what the button does (scroll arrows) once per mouse sample, one
    // poll in 64: a short wait per poll keeps that near 15 samples a second.
    static constexpr uint32_t HELD_WAIT_MS = 1;
    static constexpr uint32_t REFRESH_MS = 16;  // one display refresh at 60 Hz
    static constexpr uint32_t BUSY_YIELD_MS = 50;  // a program busy this long gives the page its turn

    // The clock starts at start_ms_of_day.
    WebMachine(const WebBridge& bridge, uint32_t start_ms_of_day);

    TimeOfDay time_of_day() override;
    void wake_after(uint32_t ms) override;
    // The page's clipboard, when the page gives one (web_clipboard.cpp).
    bool clipboard_put(std::string_view utf8) override;
    bool clipboard_get(std::string* utf8) override;

protected:
    void idle() override;
    void starved() override;
    void advance_clock(uint32_t ms) override { wait_real(ms); }
    void program_delay(uint16_t ms) override { wait_real(ms); }
    void sound(uint16_t hz, uint16_t ms) override;
    void caret_moved() override;
    void bell() override { sound_bell(); }

private:
    uint64_t now_ms() const;
    // Takes the page's events into the feed; first waits up to wait_ms for
    // one when wait_ms is not 0, or gives the page a turn when why is Yield.
    void pump(uint32_t wait_ms, WaitReason why);
    void update_system_cursor();
    // How long an idle wait may last (WAIT_FOR_EVENT: until the next event).
    uint32_t idle_wait_ms();
    // Whether the program did nothing since its last idle wait that shows it
    // works between its polls: it drew nothing, read no clock, waited and
    // sounded nothing.
    bool at_rest() const;
    // What the input method composes, as it will show from the next present on.
    void show_composition();

    // Presents when something shown changed and the refresh allows it;
    // returns the milliseconds until it will when a present is still owed.
    uint32_t present_if_due();
    void present_now();
    void wait_real(uint32_t ms);

    WebBridge bridge_;
    WebInput input_;
    double start_now_ms_;
    uint32_t start_ms_of_day_;
    uint64_t last_turn_ms_ = 0;  // when the page last had its turn
    WakeTime next_timer_;  // when the window system's next timer is due

    bool idle_waited_ = false;  // an idle wait began since the run started
    uint32_t idle_generation_ = 0;  // the frame's generation when the last idle wait began
    bool used_time_ = false;  // the program read the clock, waited or sounded since then

    std::vector<uint32_t> picture_;
    bool frame_shown_ = false;
    uint32_t shown_generation_ = 0;
    int shown_w_ = 0, shown_h_ = 0;
    bool patch_shown_ = false;
    PointerPatch shown_patch_;
    CompositionState composition_;
    CompositionPatch composition_patch_;
    CompositionCanvas shown_composition_;
    bool has_presented_ = false;
    uint64_t last_present_ms_ = 0;

    int cursor_hidden_ = -1;  // what the page was last told
    uint32_t handled_at_polls_ = 0;  // empty_polls() when starved() last acted
};

}  // namespace somarik::host
