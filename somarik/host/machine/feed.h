// The one input feed: every host turns what the user does into one ordered
// queue of transitions. A transition is handed out only to the kind of read it
// belongs to (key read, shift-state read, mouse sample); while it waits at the
// head, reads of the other kinds report nothing new. So nothing is lost between
// two polls and a run is deterministic.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace somarik::host {

enum class InputKind : uint8_t {
    Key,  // one key press: key holds the BIOS key word
    AltDown,
    AltUp,
    Mouse,  // one mouse sample: x, y, buttons
    Wait,  // the clock moves on ms milliseconds
    Shot,  // write the screen to file
    Close,  // the user asks to close the program's window
};

struct InputTransition {
    InputKind kind = InputKind::Key;
    uint16_t key = 0;
    int16_t x = 0;
    int16_t y = 0;
    uint8_t buttons = 0;  // bit 0 left, bit 1 right
    uint32_t ms = 0;
    std::string file;
    int line = 0;  // script line it came from, 0 when it came from elsewhere
    // Handed out only once the program has been seen waiting for a key since
    // the transition before: a scripted user acts on what the screen shows,
    // not ahead of it (so a start-up flush of the keyboard does not eat it).
    bool after_wait = false;
    // Handed out this many times in a row (a mouse state held for several
    // samples); only the first waits as after_wait says.
    uint32_t repeat = 1;
    // The keys of one text typed at once (what an input method commits, a
    // paste) share a number of their own; 0 for a key pressed by itself.
    uint32_t text_run = 0;
};

// Transitions made as they are asked for: a script read as the program uses
// it, so that its length costs no memory.
class TransitionSource {
public:
    virtual ~TransitionSource() = default;
    // The next transition into *out; false once there are no more. It may end
    // the run instead (a script line found bad when it is reached).
    virtual bool next(InputTransition* out) = 0;
    // For a host that must go on while the source waits (a window that is
    // redrawn and can be closed meanwhile): from now on ready() does not wait.
    virtual void stop_waiting() {}
    // Whether next() has its answer without waiting: always, unless
    // stop_waiting() was asked and the next transition has not come yet.
    virtual bool ready() { return true; }
};

class InputFeed {
public:
    // Everything the source gives comes before anything pushed (a script
    // plays first, the user's own input queues behind it; while the source is
    // not ready, nothing is handed out). The source must outlive the feed's
    // use of it; null takes none.
    void draw_first_from(TransitionSource* source);
    void push(InputTransition t) { queue_.push_back(std::move(t)); }
    bool empty() { return head() == nullptr; }
    // Transitions taken in and not yet handed out (what a source has not
    // given yet is not counted).
    size_t size() const { return queue_.size() + (drawn_ ? 1 : 0); }
    // Inline: the program's polls ask for it several times a pass.
    const InputTransition* head() {
        if (!drawn_ && source_ != nullptr) return draw_head();
        if (drawn_) return &drawn_head_;
        return queue_.empty() ? nullptr : &queue_.front();
    }
    bool head_is(InputKind kind) {
        const InputTransition* h = head();
        return h != nullptr && h->kind == kind;
    }
    // Takes the head (one of its repeats, when it has more than one).
    InputTransition pop();

    // State as of the transitions handed out so far.
    uint8_t shift_state() const { return shift_; }
    int16_t mouse_x() const { return mouse_x_; }
    int16_t mouse_y() const { return mouse_y_; }
    uint8_t mouse_buttons() const { return buttons_; }
    // Applies a handed-out transition to the state above.
    void apply(const InputTransition& t);
    // The user asks now to close the program: a close request at once, not
    // behind what waits in the feed (a script that stalls cannot hold it up).
    void request_close() { close_pending_ = true; }
    // A close request (a script's, handed out, or the user's) not yet taken:
    // true once, then false.
    bool take_close_request() {
        if (!close_pending_) return false;
        close_pending_ = false;
        return true;
    }

private:
    // head() with a source that has not given its next transition yet.
    const InputTransition* draw_head();

    TransitionSource* source_ = nullptr;
    bool drawn_ = false;  // drawn_head_ holds the source's next transition
    InputTransition drawn_head_;
    std::deque<InputTransition> queue_;
    uint8_t shift_ = 0;
    int16_t mouse_x_ = 0;
    int16_t mouse_y_ = 0;
    uint8_t buttons_ = 0;
    bool close_pending_ = false;
};

}  // namespace somarik::host
