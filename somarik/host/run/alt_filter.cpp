/*
 * Counts Alt presses made on their own. The first Alt key down decides whether a press may count,
 * another key or a focus change cancels it, and the last Alt key up moves it into finished_. There
 * it waits until take_presses collects it or focus_lost drops it.
 */
#include <somarik/host/run/alt_filter.h>

namespace somarik::host {

namespace {
uint8_t alt_bit(unsigned key) { return static_cast<uint8_t>(key == 0 ? 1 : 2); }
uint8_t alt_bits(bool left, bool right) { return static_cast<uint8_t>((left ? 1 : 0) | (right ? 2 : 0)); }
}  // namespace

void AltFilter::alt_down(unsigned key, uint32_t ms) {
    bool fresh = held_ == 0;
    held_ = static_cast<uint8_t>(held_ | alt_bit(key));
    if (!fresh) return;
    // The unsigned difference stays right when the millisecond counter wraps. With focus gained at
    // 1000, an Alt press at 1099 is ignored and one at 1100 may count.
    bool with_focus_change = focus_known_ && ms - focus_ms_ < FOCUS_SETTLE_MS;
    pending_ = armed_ && !with_focus_change;
}

void AltFilter::alt_up(unsigned key) {
    held_ = static_cast<uint8_t>(held_ & ~alt_bit(key));
    if (held_ != 0) return;
    armed_ = true;
    if (pending_) ++finished_;
    pending_ = false;
}

unsigned AltFilter::take_presses() {
    unsigned presses = finished_;
    finished_ = 0;
    return presses;
}

void AltFilter::other_press() {
    pending_ = false;
    if (held_ == 0) armed_ = true;
}

void AltFilter::focus_gained(bool left_held, bool right_held, uint32_t ms) {
    pending_ = false;
    held_ = alt_bits(left_held, right_held);
    armed_ = held_ == 0;
    focus_known_ = true;
    focus_ms_ = ms;
}

void AltFilter::forget_released(bool left_held, bool right_held) {
    held_ = static_cast<uint8_t>(held_ & alt_bits(left_held, right_held));
    if (held_ == 0) pending_ = false;
}

void AltFilter::focus_lost() {
    pending_ = false;
    finished_ = 0;
    held_ = 0;
    armed_ = false;
}

}  // namespace somarik::host
