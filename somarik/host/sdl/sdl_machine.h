// The machine of the window host. Input comes from the window (and first
// from --script, whose lines play in real time: a wait line really waits);
// the clock is real; the frame is presented when the program finds no input
// waiting and before every delay, and the host sleeps in SDL_WaitEventTimeout
// while nothing is pending, so an idle program costs next to no CPU.
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <somarik/host/machine/machine_core.h>
#include <somarik/host/machine/wake_time.h>
#include <somarik/host/sdl/sdl_clock.h>
#include <somarik/host/sdl/sdl_input.h>
#include <somarik/host/sdl/sdl_present.h>
#include <somarik/host/sdl/sdl_sound.h>
#include <somarik/host/sdl/sdl_window.h>

namespace somarik::host {

class SdlMachine : public Machine {
public:
    static constexpr uint32_t IDLE_WAIT_MS = 100;  // longest sleep before the program polls again
    // While the left button is held the program samples the mouse once in 64
    // polls: a short wait per poll gives about 15 held reports a second, the
    // pace of the palmtop, instead of one in 6.4 s.
    static constexpr uint32_t HELD_WAIT_MS = 1;
    // How long idle() may sleep: until a present is due or the window
    // system's next timer, and never long while the button is held.
    uint32_t idle_wait_ms(uint32_t present_owed_ms) const;
    static constexpr size_t MAX_PASTE_CHARS = 4096;  // characters typed from one paste

    SdlMachine(SdlWindow& window, RealClock clock, std::string program);

    TimeOfDay time_of_day() override { return clock_.time_of_day(); }
    void wake_after(uint32_t ms) override;
    // The desktop's clipboard (sdl_clipboard.cpp).
    bool clipboard_put(std::string_view utf8) override;
    bool clipboard_get(std::string* utf8) override;

protected:
    void idle() override;
    void starved() override;
    void advance_clock(uint32_t ms) override { wait_real(ms); }
    void program_delay(uint16_t ms) override { wait_real(ms); }
    void sound(uint16_t hz, uint16_t ms) override { speaker_.play(hz, ms, now_ms()); }
    // The input method shows what it composes at the line editor's caret.
    void caret_moved() override;

private:
    uint64_t now_ms() const { return clock_.elapsed_ms(); }
    // Takes the window's events into the feed, waiting up to wait_ms for the first.
    void pump(uint32_t wait_ms);
    void carry_out(HostAction action);
    void paste_clipboard();
    void report_dropped_text();  // on standard error, once per batch of events
    void save_screenshot();
    // A close request for the program, at once.
    void ask_to_close();
    void update_system_cursor();

    // Presents when something shown changed and the display allows it; returns
    // the milliseconds until it will allow it when a present is still owed.
    uint32_t present_if_due();
    // Presents what changed, waiting for the next refresh if need be.
    void present_now();
    // Waits ms of real time, keeping the window alive.
    void wait_real(uint32_t ms);

    RealClock clock_;
    std::string program_;
    Presenter presenter_;
    SdlInput input_;
    Speaker speaker_;
    int cursor_shown_ = -1;  // what SDL_ShowCursor was last told
    bool close_asked_ = false;  // a close request went into the feed in this batch
    WakeTime next_timer_;  // when the window system's next timer is due
    uint32_t handled_at_polls_ = 0;  // empty_polls() when starved() last acted
};

}  // namespace somarik::host
