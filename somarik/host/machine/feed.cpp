/*
 * Merges a source's transitions and a queue of pushed ones into one ordered feed, and keeps the
 * Alt, mouse and close state. The source's next transition sits in drawn_head_ and goes first; the
 * queue is reached once the source runs out. pop() leaves the state alone until its result is
 * passed to apply().
 */
#include <somarik/host/machine/feed.h>

#include <somarik/host/machine/devices.h>

namespace somarik::host {

namespace {

// One of the repeats of t, or t itself when it is the last.
InputTransition take_one(InputTransition& t, bool* used_up) {
    *used_up = t.repeat <= 1;
    if (*used_up) return std::move(t);
    InputTransition one = t;
    one.repeat = 1;
    --t.repeat;
    // Only the first repeat waits: repeat 3 hands out one and leaves 2 without the condition.
    t.after_wait = false;
    return one;
}

}  // namespace

void InputFeed::draw_first_from(TransitionSource* source) {
    source_ = source;
    drawn_ = false;
}

const InputTransition* InputFeed::draw_head() {
    if (!source_->ready()) return nullptr;  // nothing may pass the source's next transition
    drawn_ = source_->next(&drawn_head_);
    if (!drawn_) source_ = nullptr;  // used up: the queue follows
    if (drawn_) return &drawn_head_;
    return queue_.empty() ? nullptr : &queue_.front();
}

InputTransition InputFeed::pop() {
    // Draws from the source if needed. It must find a transition, as front() needs a non-empty
    // queue.
    head();
    bool used_up = false;
    if (drawn_) {
        InputTransition t = take_one(drawn_head_, &used_up);
        if (used_up) drawn_ = false;
        return t;
    }
    InputTransition t = take_one(queue_.front(), &used_up);
    if (used_up) queue_.pop_front();
    return t;
}

void InputFeed::apply(const InputTransition& t) {
    switch (t.kind) {
    case InputKind::AltDown: shift_ = static_cast<uint8_t>(shift_ | SHIFT_ALT); break;
    case InputKind::AltUp: shift_ = static_cast<uint8_t>(shift_ & ~SHIFT_ALT); break;
    case InputKind::Mouse:
        mouse_x_ = t.x;
        mouse_y_ = t.y;
        buttons_ = t.buttons;
        break;
    case InputKind::Close: close_pending_ = true; break;
    default: break;
    }
}

}  // namespace somarik::host
