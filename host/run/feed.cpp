/*
 * Keeps the queued input transitions and the keyboard and mouse state they lead to. pop takes from
 * the queue without touching that state, and apply updates the state from one transition, which
 * need not have been queued.
 */
#include <somarik/host/run/feed.h>

#include <algorithm>

#include <somarik/host/machine/devices.h>

namespace somarik::host {

InputTransition InputFeed::pop() {
    // The queue must not be empty. An entry with repeat 3 comes out as three with repeat 1, and
    // only the first keeps after_wait.
    InputTransition& head = queue_.front();
    if (head.repeat > 1) {
        InputTransition t = head;
        t.repeat = 1;
        --head.repeat;
        head.after_wait = false;
        return t;
    }
    InputTransition t = std::move(head);
    queue_.pop_front();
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
    default: break;
    }
}

void InputFeed::drop_pending(InputKind kind) {
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [kind](const InputTransition& t) { return t.kind == kind; }),
                 queue_.end());
}

}  // namespace somarik::host
