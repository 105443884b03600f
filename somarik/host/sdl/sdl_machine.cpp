#include <somarik/host/sdl/sdl_machine.h>

#include <algorithm>
#include <cstdio>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/picture/pointer_look.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/sdl/sdl_shots.h>

namespace somarik::host {

SdlMachine::SdlMachine(SdlWindow& window, RealClock clock, std::string program)
    : clock_(clock),
      program_(std::move(program)),
      presenter_(window.window()),
      input_(feed, mouse, presenter_.view()),
      title_(window.window()) {
    write_shot = write_screenshot;
    FrameView f = device_frame();
    presenter_.update_view(f.width, f.height);
}

void SdlMachine::idle() {
    pump(0);
    if (!feed.empty()) return;  // input came: hand it out before anything else
    speaker_.tick(now_ms());
    pump(idle_wait_ms(present_if_due()));
}

uint32_t SdlMachine::idle_wait_ms(uint32_t present_owed_ms) const {
    bool held = mouse.installed && (feed.mouse_buttons() & 1) != 0;
    uint32_t wait = std::min(held ? HELD_WAIT_MS : IDLE_WAIT_MS, next_timer_.wait_from(now_ms()));
    return present_owed_ms > 0 && present_owed_ms < wait ? present_owed_ms : wait;
}

void SdlMachine::wake_after(uint32_t ms) { next_timer_.set(now_ms(), ms); }

void SdlMachine::starved() {
    // Acts once per run of STARVED_POLLS empty polls.
    uint32_t polls = empty_polls();
    if (polls < handled_at_polls_) handled_at_polls_ = 0;  // something was handed out since
    if (polls - handled_at_polls_ < STARVED_POLLS) return;
    handled_at_polls_ = polls;
    const InputTransition* head = feed.head();
    if (head == nullptr) return;
    if (head->line > 0) {
        // The user takes over from a script the program does not follow.
        std::fprintf(stderr, "%s: input script line %d: the program does not read that input; skipped\n",
                     program_.c_str(), head->line);
        feed.pop();
        return;
    }
    if (head->kind == InputKind::Key) return;  // a key waits for the next key read
    // A mouse or Alt change that nothing samples (the program does not poll the
    // mouse now) takes effect, so that the keys behind it get through.
    feed.apply(feed.pop());
}

void SdlMachine::pump(uint32_t wait_ms) {
    SDL_Event e;
    bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&e, static_cast<int>(wait_ms)) == 1 : SDL_PollEvent(&e) == 1;
    close_asked_ = false;
    while (got) {
        carry_out(input_.handle(e));
        got = SDL_PollEvent(&e) == 1;
    }
    input_.end_batch();
    report_dropped_text();
    title_.tick(now_ms());
    update_system_cursor();
}

void SdlMachine::carry_out(HostAction action) {
    switch (action) {
    case HostAction::None: break;
    case HostAction::Close: ask_to_close(); break;
    case HostAction::Redraw: {
        // The window changed: later events are mapped through its new shape.
        FrameView f = device_frame();
        presenter_.update_view(f.width, f.height);
        presenter_.invalidate();
        break;
    }
    case HostAction::RendererReset: presenter_.invalidate(); break;
    case HostAction::Screenshot: save_screenshot(); break;
    case HostAction::Paste: paste_clipboard(); break;
    case HostAction::Compose:
        if (composition_.compose(input_.composition())) show_composition();
        break;
    }
}

void SdlMachine::ask_to_close() {
    // The window's close and the quit that follows it come in one batch: one request.
    if (close_asked_) return;
    close_asked_ = true;
    feed.request_close();
}

void SdlMachine::save_screenshot() {
    std::string path, error;
    if (write_host_screenshot(".", &path, &error))
        std::fprintf(stderr, "%s: screenshot written to %s\n", program_.c_str(), path.c_str());
    else
        std::fprintf(stderr, "%s: screenshot: %s\n", program_.c_str(), error.c_str());
}

void SdlMachine::paste_clipboard() {
    if (!SDL_HasClipboardText()) return;
    SdlText text(SDL_GetClipboardText());
    if (!text) return;
    const size_t characters = input_.paste(text.get(), MAX_PASTE_CHARS);
    if (characters > MAX_PASTE_CHARS)
        std::fprintf(stderr, "%s: paste: only the first %zu of %zu characters are typed\n", program_.c_str(),
                     MAX_PASTE_CHARS, characters);
}

void SdlMachine::report_dropped_text() {
    size_t dropped = input_.take_dropped();
    if (dropped == 0) return;
    const std::string message = dropped_text_message(dropped);
    std::fprintf(stderr, "%s: %s\n", program_.c_str(), message.c_str());
    title_.show(message, now_ms());
}

void SdlMachine::show_composition() { presenter_.show_composition(composition_.patch(device_frame())); }

void SdlMachine::caret_moved() {
    const TextCaret& caret = text_caret();
    if (!caret.shown) return;  // the candidates stay where the caret was last
    composition_.caret_at(caret.x, caret.y);
    if (composition_.composing()) show_composition();
    WindowRect r = screen_to_window(presenter_.view(), caret.x, caret.y, caret.w, caret.h);
    SDL_Rect rect = {r.x, r.y, r.w, r.h};
    SDL_SetTextInputRect(&rect);
}

void SdlMachine::update_system_cursor() {
    // The host draws the driver's pointer over the screen; the system's own
    // cursor shows only over the bars, or when the program uses no mouse.
    bool hide = mouse.installed && mouse.resets > 0 && input_.pointer_over_screen();
    int want = hide ? SDL_DISABLE : SDL_ENABLE;
    if (want == cursor_shown_) return;
    SDL_ShowCursor(want);
    cursor_shown_ = want;
}

uint32_t SdlMachine::present_if_due() {
    FrameView f = device_frame();
    presenter_.update_view(f.width, f.height);
    PointerLook p = machine_pointer(*this);
    if (!presenter_.changed(f, p)) return 0;
    uint64_t now = now_ms();
    uint32_t wait = presenter_.wait_before_present(now);
    if (wait > 0) return wait;
    presenter_.present(f, p, now);
    return 0;
}

void SdlMachine::present_now() {
    for (uint32_t owed = present_if_due(); owed > 0; owed = present_if_due()) pump(owed);
}

void SdlMachine::wait_real(uint32_t ms) {
    uint64_t end_us = clock_.elapsed_us() + uint64_t{ms} * 1000;
    present_now();  // so that what the program drew before waiting is seen (a flash)
    for (uint64_t now = clock_.elapsed_us(); now < end_us; now = clock_.elapsed_us()) {
        uint32_t owed = present_if_due();  // the window may need drawing again meanwhile
        auto left = static_cast<uint32_t>((end_us - now + 999) / 1000);
        pump(owed > 0 ? std::min(owed, left) : left);
    }
}

}  // namespace somarik::host
