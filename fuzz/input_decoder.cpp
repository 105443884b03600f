/*
 * Translates between fuzz bytes and timed input steps, in both directions. Decoder reads a set-up
 * byte that picks heap and mouse, then turns one operation after another into a Step until the
 * bytes or the transition limit run out. Encoder writes the same format from a script, with an
 * operation byte followed by its arguments, low byte first. Both track the pointer position and
 * buttons from the same start values, because some operations leave these out and mean the current
 * ones. A change to an operation or to the key table therefore has to be made with both sides in
 * mind.
 */
#include "fuzz/input_decoder.h"

#include <algorithm>
#include <array>

#include <somarik/host/run/keys.h>

namespace somarik::fuzz {

namespace {

namespace key = host::key;

// The keys the menus, windows, boxes and controls answer to, and a few they
// ignore. Letters that controls and the file selector may take come too.
constexpr std::array<uint16_t, 24> SYSTEM_KEYS = {
    key::ENTER, key::ESC,  key::BACKSPACE, key::UP,   key::DOWN,   key::LEFT,   key::RIGHT,  key::PGUP,
    key::PGDN,  key::TAB,  key::SPACE,     key::HOME, key::END,    key::INS,    key::DEL,    0x3B00,  // F1
    0x4400,  // F10
    0x1E61,  // a
    0x1559,  // Y
    0x316E,  // n
    0x0231,  // 1
    0x342E,  // .
    0x092A,  // *
    0x2C5A,  // Z
};

// One byte spans 5096 to 5096 + 64 * 255 = 21416 bytes of heap.
constexpr uint32_t TIGHT_HEAP_BASE = 5096;  // what start-up itself takes
constexpr uint32_t TIGHT_HEAP_STEP = 64;
// One byte spans 0 to 40 * 255 = 10200 bytes, so start-up itself can fail.
constexpr uint32_t STARVED_HEAP_STEP = 40;
// Compact positions reach past every edge of both screens (640x200, 640x400).
constexpr int SCREEN_X_SCALE = 3;
// With the scale of 3, a byte gives x from -64 to 701.
constexpr int SCREEN_X_OFFSET = -64;
constexpr int SCREEN_Y_SCALE = 2;
// With the scale of 2, a byte gives y from -28 to 482.
constexpr int SCREEN_Y_OFFSET = -28;
constexpr uint32_t SHORT_WAIT_UNIT_MS = 4;
constexpr size_t MAX_HOLD_SAMPLES = 64;
constexpr size_t BURST_MIN = 2;
constexpr size_t BURST_EXTRA_MAX = 7;

// Each value starts a range that runs up to the next one, and operation tests them in rising
// order, so they must stay sorted. Bytes below OP_RAW_KEY and from OP_KEYS_AGAIN up are system
// keys.
enum : uint8_t {
    OP_RAW_KEY = 0x60,
    OP_CHAR_KEY = 0x68,
    OP_ALT = 0x70,
    OP_ALT_DOWN = 0x74,
    OP_ALT_UP = 0x76,
    OP_BURST = 0x78,
    OP_MOVE = 0x80,
    OP_MOVE_PRESS = 0x90,
    OP_MOVE_RELEASE = 0x98,
    OP_PRESS = 0xA0,
    OP_RELEASE = 0xA8,
    OP_RIGHT = 0xB0,
    OP_HOLD = 0xB4,
    OP_EXACT = 0xBC,
    OP_EXACT_PRESS = 0xBD,
    OP_EXACT_RELEASE = 0xBE,
    OP_WAIT = 0xC0,
    OP_LONG_WAIT = 0xD0,
    OP_CLICK = 0xD4,
    OP_KEYS_AGAIN = 0xE0,
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return pos_ >= bytes_.size(); }
    // Past the end every read gives 0, so an operation cut short still decodes, with zeros for its
    // missing arguments.
    uint8_t byte() { return done() ? uint8_t{0} : bytes_[pos_++]; }
    uint16_t word() {
        // The low byte is read in a statement of its own, because the operands of one expression
        // have no fixed order of evaluation.
        uint16_t lo = byte();
        return static_cast<uint16_t>(lo | byte() << 8);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

class Decoder {
public:
    Decoder(std::span<const uint8_t> bytes, size_t max_transitions) : in_(bytes), max_(max_transitions) {}

    DecodedInput run() {
        read_setup();
        // The limit is tested between steps, and add cuts the step that would pass it.
        while (!in_.done() && out_.transitions < max_) {
            Step step;
            operation(&step, false);
            add(std::move(step));
        }
        return std::move(out_);
    }

private:
    Reader in_;
    size_t max_;
    DecodedInput out_;
    int16_t x_ = 0;
    int16_t y_ = 0;
    uint8_t buttons_ = 0;

    void read_setup() {
        uint8_t b = in_.byte();
        // Values 0 and 3 keep the default heap and read no further byte. For example, bytes 0x05
        // 0x02 give a heap of 5096 + 64 * 2 = 5224 and no mouse.
        switch (b & 3) {
            case 1: out_.setup.heap = TIGHT_HEAP_BASE + TIGHT_HEAP_STEP * in_.byte(); break;
            case 2: out_.setup.heap = STARVED_HEAP_STEP * in_.byte(); break;
            default: break;
        }
        out_.setup.mouse = (b & 4) == 0;
        out_.setup.mouse_variant = (b & 8) != 0 ? 1 : 2;
    }

    void add(Step step) {
        if (step.empty()) return;
        size_t room = max_ - out_.transitions;
        // With a limit of 4096 and 4090 transitions made, a hold of 64 samples is cut to 6.
        if (step.size() > room) step.resize(room);
        // Only the front waits; the rest of the step belongs to the same moment.
        step.front().after_wait = true;  // the user acts on what the screen shows
        out_.transitions += step.size();
        out_.steps.push_back(std::move(step));
    }

    static void key_of(Step* s, uint16_t word) {
        host::InputTransition t;
        t.kind = host::InputKind::Key;
        t.key = word;
        s->push_back(t);
    }
    static void alt_of(Step* s, host::InputKind kind) {
        host::InputTransition t;
        t.kind = kind;
        s->push_back(t);
    }
    void sample(Step* s) {
        host::InputTransition t;
        t.kind = host::InputKind::Mouse;
        t.x = x_;
        t.y = y_;
        t.buttons = buttons_;
        s->push_back(t);
    }
    void wait_of(Step* s, uint32_t ms) {
        host::InputTransition t;
        t.kind = host::InputKind::Wait;
        t.ms = ms;
        s->push_back(t);
    }
    void compact_point() {
        x_ = static_cast<int16_t>(in_.byte() * SCREEN_X_SCALE + SCREEN_X_OFFSET);
        y_ = static_cast<int16_t>(in_.byte() * SCREEN_Y_SCALE + SCREEN_Y_OFFSET);
    }
    // Bit 0 is the left button; the other bits keep their state.
    void left(bool down) { buttons_ = static_cast<uint8_t>(down ? buttons_ | 1 : buttons_ & ~1); }

    // A burst inside a burst adds nothing: the step is one moment already.
    void operation(Step* s, bool in_burst) {
        uint8_t op = in_.byte();
        if (op < OP_RAW_KEY || op >= OP_KEYS_AGAIN) {
            // There are 24 keys, so 0x00 to 0x5F covers the table four times, and 0xE0 (224) gives
            // index 8, PgDn.
            key_of(s, SYSTEM_KEYS[op % SYSTEM_KEYS.size()]);
        } else if (op < OP_CHAR_KEY) {
            key_of(s, in_.word());
        } else if (op < OP_ALT) {
            uint8_t c = in_.byte();
            auto word = host::key_for_char(c);
            // A character with no key of its own goes in as a word with a zero high byte.
            key_of(s, word ? *word : c);
        } else if (op < OP_ALT_DOWN) {
            alt_of(s, host::InputKind::AltDown);
            alt_of(s, host::InputKind::AltUp);
        } else if (op < OP_ALT_UP) {
            alt_of(s, host::InputKind::AltDown);
        } else if (op < OP_BURST) {
            alt_of(s, host::InputKind::AltUp);
        } else if (op < OP_MOVE) {
            if (in_burst) return;
            // The low three bits add to the minimum: 0x78 means 2 operations, 0x7B means 5 and
            // 0x7F means 9.
            size_t n = BURST_MIN + (op & BURST_EXTRA_MAX);
            for (size_t i = 0; i < n && !in_.done(); ++i) operation(s, true);
        } else if (op < OP_MOVE_PRESS) {
            compact_point();
            sample(s);
        } else if (op < OP_PRESS) {
            compact_point();
            left(op < OP_MOVE_RELEASE);
            sample(s);
        } else if (op < OP_RIGHT) {
            left(op < OP_RELEASE);
            sample(s);
        } else if (op < OP_HOLD) {
            // The right button has no separate press and release: each such operation flips it.
            buttons_ = static_cast<uint8_t>(buttons_ ^ 2);
            sample(s);
        } else if (op < OP_EXACT) {
            // The result is 1 to 64, so a zero byte still gives a sample; 200 gives 200 % 64 + 1 =
            // 9.
            size_t n = in_.byte() % MAX_HOLD_SAMPLES + 1;
            for (size_t i = 0; i < n; ++i) sample(s);
        } else if (op < OP_WAIT) {
            x_ = static_cast<int16_t>(in_.word());
            y_ = static_cast<int16_t>(in_.word());
            // The other bytes of this range move the pointer and leave the buttons alone.
            if (op == OP_EXACT_PRESS || op == OP_EXACT_RELEASE) left(op == OP_EXACT_PRESS);
            sample(s);
        } else if (op < OP_LONG_WAIT) {
            // A short wait reaches 255 * 4 = 1020 ms.
            wait_of(s, in_.byte() * SHORT_WAIT_UNIT_MS);
        } else if (op < OP_CLICK) {
            wait_of(s, in_.word());
        } else {
            compact_point();
            // Press and release at one point fall into the same step, so the left button ends up.
            left(true);
            sample(s);
            left(false);
            sample(s);
        }
    }
};

// ---- encoding a script

class Encoder {
public:
    std::vector<uint8_t> run(const std::vector<host::InputTransition>& script) {
        out_.push_back(0);  // the default machine
        size_t i = 0;
        while (i < script.size()) {
            size_t end = i + 1;
            while (end < script.size() && !script[end].after_wait) ++end;
            line(script, i, end);
            i = end;
        }
        return std::move(out_);
    }

private:
    std::vector<uint8_t> out_;
    int16_t x_ = 0;
    int16_t y_ = 0;
    uint8_t buttons_ = 0;

    void word(uint16_t w) {
        out_.push_back(static_cast<uint8_t>(w & 0xFF));
        out_.push_back(static_cast<uint8_t>(w >> 8));
    }

    // One script line: its operations, bursts around them when there are several.
    void line(const std::vector<host::InputTransition>& s, size_t begin, size_t end) {
        // The operations are gathered first because the burst byte in front of them holds their
        // number.
        std::vector<std::vector<uint8_t>> ops;
        for (size_t i = begin; i < end;) i = op(s, i, end, &ops);
        for (size_t first = 0; first < ops.size();) {
            // Eleven entries become a burst of 9 (0x7F) and one of 2 (0x78); a single entry left
            // over gets no burst byte.
            size_t n = std::min(ops.size() - first, BURST_MIN + BURST_EXTRA_MAX);
            if (n >= BURST_MIN) out_.push_back(static_cast<uint8_t>(OP_BURST + (n - BURST_MIN)));
            for (size_t k = first; k < first + n; ++k) out_.insert(out_.end(), ops[k].begin(), ops[k].end());
            first += n;
        }
    }

    size_t op(const std::vector<host::InputTransition>& s, size_t i, size_t end, std::vector<std::vector<uint8_t>>* ops) {
        std::vector<uint8_t> saved;
        // out_ is swapped for an empty vector, so that word and mouse write this operation's bytes
        // alone. The swap after the switch restores the output and leaves those bytes in saved.
        std::swap(saved, out_);
        const host::InputTransition& t = s[i];
        size_t next = i + 1;
        switch (t.kind) {
            case host::InputKind::Key: {
                auto keys = system_keys();
                auto at = std::find(keys.begin(), keys.end(), t.key);
                if (at != keys.end()) {
                    // The index is below 24, so as an operation byte it decodes to the same key:
                    // Esc is byte 1.
                    out_.push_back(static_cast<uint8_t>(at - keys.begin()));
                } else {
                    out_.push_back(OP_RAW_KEY);
                    word(t.key);
                }
                break;
            }
            case host::InputKind::AltDown:
                // A press and release within one line shrink to one operation, and the release is
                // skipped through next.
                if (next < end && s[next].kind == host::InputKind::AltUp) {
                    out_.push_back(OP_ALT);
                    ++next;
                } else {
                    out_.push_back(OP_ALT_DOWN);
                }
                break;
            case host::InputKind::AltUp: out_.push_back(OP_ALT_UP); break;
            case host::InputKind::Mouse: next = mouse(s, i, end); break;
            case host::InputKind::Wait:
                // A wait of 70000 ms is written as 65535 and 4465. The test for an empty out_ lets
                // a wait of 0 ms still write one operation.
                for (uint32_t left = t.ms; left > 0 || out_.empty();) {
                    uint16_t chunk = static_cast<uint16_t>(std::min<uint32_t>(left, 0xFFFF));
                    out_.push_back(OP_LONG_WAIT);
                    word(chunk);
                    left -= chunk;
                }
                break;
            // Screenshots and close requests are not part of the fuzz input
            // (a close would only end the run early).
            case host::InputKind::Shot:
            case host::InputKind::Close: break;
        }
        std::swap(saved, out_);
        // Shots and close requests write nothing and so add no entry.
        if (!saved.empty()) ops->push_back(std::move(saved));
        return next;
    }

    size_t mouse(const std::vector<host::InputTransition>& s, size_t i, size_t end) {
        const host::InputTransition& t = s[i];
        bool same = t.x == x_ && t.y == y_ && t.buttons == buttons_;
        if (same) {
            size_t n = 1;
            while (i + n < end && n < MAX_HOLD_SAMPLES && s[i + n].kind == host::InputKind::Mouse &&
                   s[i + n].x == x_ && s[i + n].y == y_ && s[i + n].buttons == buttons_)
                ++n;
            out_.push_back(OP_HOLD);
            // The decoder adds the 1 back. A run of 100 equal samples becomes holds of 64 and 36,
            // written as 63 and 35.
            out_.push_back(static_cast<uint8_t>(n - 1));
            return i + n;
        }
        uint8_t changed = static_cast<uint8_t>((t.buttons ^ buttons_) & 1);
        out_.push_back(changed == 0 ? OP_EXACT : (t.buttons & 1) != 0 ? OP_EXACT_PRESS : OP_EXACT_RELEASE);
        word(static_cast<uint16_t>(t.x));
        word(static_cast<uint16_t>(t.y));
        x_ = t.x;
        y_ = t.y;
        // This mirrors what Decoder holds after the same bytes, so the comparison with the next
        // sample matches what will be decoded.
        buttons_ = static_cast<uint8_t>((buttons_ & ~1) | (t.buttons & 1));
        return i + 1;
    }
};

}  // namespace

// The order is part of the byte format: moving a key changes what existing inputs mean.
std::span<const uint16_t> system_keys() { return SYSTEM_KEYS; }

// Empty input gives the default machine and no steps.
DecodedInput decode_input(std::span<const uint8_t> bytes, size_t max_transitions) {
    return Decoder(bytes, max_transitions).run();
}

std::vector<uint8_t> encode_transitions(const std::vector<host::InputTransition>& script) {
    return Encoder().run(script);
}

}  // namespace somarik::fuzz
