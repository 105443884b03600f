/*
 * Hands out queued input transitions in order and folds applied ones into the current shift, mouse
 * and button state; pop alone leaves that state unchanged until the caller passes the transition
 * to apply.
 */
#include "host/feed.h"

#include <algorithm>

#include "host/machine.h"

namespace somarik::host {

// The queue must not be empty: front() has no defined result then.
InputTransition InputFeed::pop() {
    InputTransition t = std::move(queue_.front());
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
    // remove_if keeps the remaining transitions in their order.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                                [kind](const InputTransition& t) { return t.kind == kind; }),
                 queue_.end());
}

}  // namespace somarik::host
