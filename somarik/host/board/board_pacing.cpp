/*
 * Hands the feed's records to the program's keyboard and mouse polls in feed order, through a
 * single record of look-ahead. A record at the head holds back those behind it until a matching
 * poll takes it. Waits, shots and closes need no matching poll and run as soon as they reach the
 * head. Polls that find nothing are counted, and enough of them report the run as starved.
 */
#include <somarik/host/board/board_pacing.h>

#include <somarik/host/machine/devices.h>

namespace somarik::host {

// An empty answer is not remembered, so a feed that had nothing is asked again on the next call.
const BoardInput* BoardPacer::head() {
    if (!has_head_) has_head_ = hooks_.next(&head_);
    return has_head_ ? &head_ : nullptr;
}

// Takes one of the head's repeats (the head itself when it is the last).
BoardInput BoardPacer::pop() {
    head();
    BoardInput one = head_;
    one.repeat = 1;
    // With repeat 3, two calls count it down to 1 and the third releases the head. Only the first
    // sample waits for after_wait; the rest follow freely.
    if (head_.repeat > 1) {
        --head_.repeat;
        head_.after_wait = false;
    } else {
        has_head_ = false;
    }
    return one;
}

void BoardPacer::apply(const BoardInput& t) {
    switch (t.kind) {
    case BoardInputKind::AltDown: shift_ = static_cast<uint8_t>(shift_ | SHIFT_ALT); break;
    case BoardInputKind::AltUp: shift_ = static_cast<uint8_t>(shift_ & ~SHIFT_ALT); break;
    case BoardInputKind::Mouse:
        mouse_x_ = t.x;
        mouse_y_ = t.y;
        buttons_ = t.buttons;
        break;
    default: break;
    }
}

void BoardPacer::note_empty_poll() {
    // The record nobody takes is passed along, or null when the feed has none.
    if (++empty_polls_ >= STARVED_POLLS) hooks_.starved(head());
}

bool BoardPacer::head_ready(BoardInputKind kind) {
    const BoardInput* h = head();
    return h != nullptr && h->kind == kind && (!h->after_wait || seen_waiting());
}

void BoardPacer::run_instant_records() {
    while (const BoardInput* h = head()) {
        if (h->kind == BoardInputKind::Mouse && !mouse_installed) {
            pop();  // no driver: the mouse moves nothing
            continue;
        }
        if (h->kind != BoardInputKind::Wait && h->kind != BoardInputKind::Shot && h->kind != BoardInputKind::Close)
            return;
        if (h->after_wait && !seen_waiting()) return;
        const BoardInput t = pop();
        note_delivery();
        if (t.kind == BoardInputKind::Wait)
            hooks_.clock_advance(t.ms);
        else if (t.kind == BoardInputKind::Shot)
            hooks_.shot(t);
        else
            close_pending_ = true;  // taken by the next event poll
    }
}

bool BoardPacer::key_waiting() {
    run_instant_records();
    if (head_ready(BoardInputKind::Key)) return true;
    if (head() == nullptr) {
        hooks_.idle();
        run_instant_records();
        if (head_ready(BoardInputKind::Key)) return true;
    }
    // Counted before the records run again, because this poll may be the one an after_wait record
    // needs. A key that becomes ready now is reported by the next poll.
    ++waiting_polls_;
    run_instant_records();
    note_empty_poll();
    return false;
}

uint16_t BoardPacer::read_key() {
    for (;;) {
        run_instant_records();
        if (head_ready(BoardInputKind::Key)) {
            note_delivery();
            return pop().key;
        }
        const BoardInput* h = head();
        // Only Alt changes and mouse samples get here, the instant kinds having run above. Without
        // this they would block the key behind them for good.
        if (h != nullptr && (!h->after_wait || seen_waiting()) && h->kind != BoardInputKind::Key) {
            apply(pop());  // blocked in the key read: what else happens meanwhile takes effect
            note_delivery();
            continue;
        }
        if (h == nullptr) hooks_.idle();
        ++waiting_polls_;
        note_empty_poll();
    }
}

uint8_t BoardPacer::shift_state() {
    // One Alt change per call, so a press and its release show up in separate polls.
    if (head_ready(BoardInputKind::AltDown) || head_ready(BoardInputKind::AltUp)) {
        apply(pop());
        note_delivery();
    } else {
        note_empty_poll();
    }
    return shift_;
}

void BoardPacer::mouse_sample() {
    run_instant_records();
    if (mouse_installed && head_ready(BoardInputKind::Mouse)) {
        apply(pop());
        note_delivery();
    } else {
        note_empty_poll();
    }
}

}  // namespace somarik::host
