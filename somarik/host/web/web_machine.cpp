#include <somarik/host/web/web_machine.h>

#include <algorithm>
#include <cstdio>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/machine/message_name.h>
#include <somarik/host/picture/pointer_look.h>
#include <somarik/host/picture/screenshot.h>

namespace somarik::host {

namespace {
constexpr uint64_t MS_PER_DAY = 24ull * 3600ull * 1000ull;
}

WebMachine::WebMachine(const WebBridge& bridge, uint32_t start_ms_of_day)
    : bridge_(bridge), input_(feed, mouse), start_now_ms_(bridge.now_ms()), start_ms_of_day_(start_ms_of_day) {
    write_shot = write_screenshot;
}

uint64_t WebMachine::now_ms() const {
    double elapsed = bridge_.now_ms() - start_now_ms_;
    return elapsed > 0 ? static_cast<uint64_t>(elapsed) : 0;
}

TimeOfDay WebMachine::time_of_day() {
    used_time_ = true;
    uint64_t ms = (start_ms_of_day_ + now_ms()) % MS_PER_DAY;
    return {static_cast<uint32_t>(ms / 1000), static_cast<uint16_t>(ms % 1000)};
}

void WebMachine::wake_after(uint32_t ms) { next_timer_.set(now_ms(), ms); }

void WebMachine::sound(uint16_t hz, uint16_t ms) {
    used_time_ = true;
    bridge_.tone(hz, ms);
}

void WebMachine::idle() {
    pump(0, WaitReason::Idle);
    if (!feed.empty()) return;  // input came: hand it out before anything else
    uint32_t owed = present_if_due();
    if (owed > 0) {
        pump(owed, WaitReason::PresentOwed);
        return;
    }
    uint32_t wait_ms = idle_wait_ms();
    idle_waited_ = true;
    idle_generation_ = device_frame().generation;
    used_time_ = false;
    pump(wait_ms, WaitReason::Idle);
}

bool WebMachine::at_rest() const {
    return idle_waited_ && device_frame().generation == idle_generation_ && !used_time_;
}

uint32_t WebMachine::idle_wait_ms() {
    if (mouse.installed && (feed.mouse_buttons() & 1) != 0) return HELD_WAIT_MS;
    uint32_t wait_ms = at_rest() ? WAIT_FOR_EVENT : IDLE_WAIT_MS;
    if (!next_timer_.running()) return wait_ms;
    // A timer due already fires at the program's next pass, which a short
    // wait lets come (a program blocked in a key read takes no timers).
    const uint32_t left = next_timer_.wait_from(now_ms());
    if (left == CLOCK_NO_WAKE || left == 0) return IDLE_WAIT_MS;
    return std::min(left, wait_ms);
}

void WebMachine::starved() {
    // Polled many times without a wait: the page must still get its turn.
    if (now_ms() - last_turn_ms_ >= BUSY_YIELD_MS) pump(0, WaitReason::Yield);
    // Acts once per run of STARVED_POLLS empty polls.
    uint32_t polls = empty_polls();
    if (polls < handled_at_polls_) handled_at_polls_ = 0;  // something was handed out since
    if (polls - handled_at_polls_ < STARVED_POLLS) return;
    handled_at_polls_ = polls;
    const InputTransition* head = feed.head();
    if (head == nullptr || head->kind == InputKind::Key) return;  // a key waits for the next key read
    // A mouse or Alt change that nothing samples (the program does not poll
    // the mouse now) takes effect, so that the keys behind it get through.
    feed.apply(feed.pop());
}

void WebMachine::pump(uint32_t wait_ms, WaitReason why) {
    if (wait_ms > 0 || why == WaitReason::Yield) {
        bridge_.wait(wait_ms, why);
        last_turn_ms_ = now_ms();
    }
    WebEvent e;
    while (bridge_.next_event(&e)) {
        input_.handle(e);
        e = WebEvent{};
    }
    input_.end_batch();
    if (composition_.compose(input_.composition())) show_composition();
    if (size_t dropped = input_.take_dropped())
        std::fprintf(stderr, "%s: %s\n", message_name(), dropped_text_message(dropped).c_str());
    update_system_cursor();
}

void WebMachine::caret_moved() {
    const TextCaret& c = text_caret();
    if (c.shown) {
        composition_.caret_at(c.x, c.y);
        if (composition_.composing()) show_composition();
    }
    if (bridge_.text_caret != nullptr) bridge_.text_caret(c.shown, c.x, c.y, c.w, c.h);
}

void WebMachine::show_composition() { composition_patch_ = composition_.patch(device_frame()); }

void WebMachine::update_system_cursor() {
    // The host draws the driver's pointer over the screen; the browser's own
    // cursor shows there only when the program uses no mouse.
    int hidden = mouse.installed && mouse.resets > 0 ? 1 : 0;
    if (hidden == cursor_hidden_) return;
    bridge_.system_cursor(hidden != 0);
    cursor_hidden_ = hidden;
}

uint32_t WebMachine::present_if_due() {
    FrameView f = device_frame();
    bool frame_changed = !frame_shown_ || f.generation != shown_generation_ || f.width != shown_w_ ||
                         f.height != shown_h_;
    PointerPatch patch = pointer_patch(f, machine_pointer(*this));
    bool patch_changed = !patch_shown_ || !(patch == shown_patch_);
    CompositionCanvas composing = composition_canvas(f, composition_patch_);
    bool composition_changed = !(composing == shown_composition_);
    if (!frame_changed && !patch_changed && !composition_changed) return 0;
    uint64_t now = now_ms();
    if (has_presented_ && now < last_present_ms_ + REFRESH_MS)
        return static_cast<uint32_t>(last_present_ms_ + REFRESH_MS - now);
    has_presented_ = true;
    last_present_ms_ = now;
    if (frame_changed) {
        picture_.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
        frame_canvas(f, picture_);
        bridge_.present(picture_.data(), f.width, f.height);
        frame_shown_ = true;
        shown_generation_ = f.generation;
        shown_w_ = f.width;
        shown_h_ = f.height;
    }
    if (composition_changed) {
        if (bridge_.show_composition != nullptr) bridge_.show_composition(composing);
        shown_composition_ = std::move(composing);
    }
    if (patch_changed) {
        bridge_.show_pointer(patch);
        patch_shown_ = true;
        shown_patch_ = patch;
    }
    return 0;
}

void WebMachine::present_now() {
    for (uint32_t owed = present_if_due(); owed > 0; owed = present_if_due()) pump(owed, WaitReason::PresentOwed);
}

void WebMachine::wait_real(uint32_t ms) {
    used_time_ = true;
    uint64_t end = now_ms() + ms;
    present_now();  // so that what the program drew before waiting is seen (a flash)
    for (uint64_t now = now_ms(); now < end; now = now_ms()) {
        uint32_t owed = present_if_due();  // the pointer may move meanwhile
        auto left = static_cast<uint32_t>(end - now);
        pump(owed > 0 ? std::min(owed, left) : left, WaitReason::Delay);
    }
}

}  // namespace somarik::host
