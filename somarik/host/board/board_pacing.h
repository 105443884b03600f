// How the board machine hands out its input records to the program's reads,
// as the headless host hands out its script: a record goes only to the read
// of its kind, a record marked after_wait only once the program has been
// seen waiting for a key (SETTLED_POLLS empty key polls in a row), and waits
// and shots take effect as soon as they reach the head. So one script gives
// the same screens on both (tests/host/board/ and the QEMU scene runs check it).
#pragma once

#include <cstdint>

#include <somarik/host/board/board_feed.h>

namespace somarik::host {

// What the pacer asks of the machine around it.
struct BoardPacingHooks {
    bool (*next)(BoardInput* out);  // the next record, or false
    void (*idle)();  // nothing is waiting for a key read
    void (*starved)(const BoardInput* head);  // STARVED_POLLS polls in a row got nothing
    void (*clock_advance)(uint32_t ms);  // a Wait record
    void (*shot)(const BoardInput& record);  // a Shot record
};

class BoardPacer {
public:
    static constexpr uint32_t STARVED_POLLS = 1000;
    static constexpr uint32_t SETTLED_POLLS = 2;

    explicit BoardPacer(const BoardPacingHooks& hooks) : hooks_(hooks) {}

    bool mouse_installed = true;  // without a driver, mouse records are dropped

    bool key_waiting();  // the BIOS keyboard's "is a key there"
    uint16_t read_key();  // the next key word, waiting for one
    uint8_t shift_state();  // the shift byte (Alt records are taken here)
    void mouse_sample();  // a mouse status read: takes a mouse record that is due
    // A close record handed out and not yet taken: true once.
    bool take_close_request() {
        const bool pending = close_pending_;
        close_pending_ = false;
        return pending;
    }

    uint8_t shift() const { return shift_; }
    int16_t mouse_x() const { return mouse_x_; }
    int16_t mouse_y() const { return mouse_y_; }
    uint8_t buttons() const { return buttons_; }

private:
    const BoardInput* head();
    BoardInput pop();
    void apply(const BoardInput& t);
    bool seen_waiting() const { return waiting_polls_ >= SETTLED_POLLS; }
    void note_delivery() { empty_polls_ = waiting_polls_ = 0; }
    void note_empty_poll();
    bool head_ready(BoardInputKind kind);
    void run_instant_records();

    BoardPacingHooks hooks_;
    BoardInput head_;
    bool has_head_ = false;
    uint8_t shift_ = 0;
    int16_t mouse_x_ = 0, mouse_y_ = 0;
    uint8_t buttons_ = 0;
    uint32_t empty_polls_ = 0;
    uint32_t waiting_polls_ = 0;
    bool close_pending_ = false;
};

}  // namespace somarik::host
