// The board machine hands out its input records as the headless host hands
// out its script: random feeds read by random sequences of key, shift-state
// and mouse reads give the same answers, the same input state and the same
// clock on both, and end (the feed starved) at the same read.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <somarik/host/board/board_pacing.h>
#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/run_end.h>

namespace somarik::host {
namespace {

// The pacer's side: the records in order, a clock, the run's end as the
// headless host's (a ScriptEnded thrown out of the read).
std::vector<BoardInput> records;
size_t next_record = 0;
uint64_t board_clock = 0;

bool next(BoardInput* out) {
    if (next_record == records.size()) return false;
    *out = records[next_record++];
    return true;
}
void idle() {}
void starved(const BoardInput* head) { throw ScriptEnded{head != nullptr, head != nullptr ? static_cast<int>(head->line) : 0}; }
void advance(uint32_t ms) { board_clock += ms; }
void shot(const BoardInput&) {}

// One random transition, as both feeds take it.
InputTransition random_transition(std::mt19937& rng, int line) {
    InputTransition t;
    t.line = line;
    t.after_wait = rng() % 2 == 0;
    switch (rng() % 6) {
    case 0:
    case 1: t.kind = InputKind::Key; t.key = static_cast<uint16_t>(rng()); break;
    case 2: t.kind = rng() % 2 ? InputKind::AltDown : InputKind::AltUp; break;
    case 3:
    case 4:
        t.kind = InputKind::Mouse;
        t.x = static_cast<int16_t>(rng() % 640);
        t.y = static_cast<int16_t>(rng() % 200);
        t.buttons = static_cast<uint8_t>(rng() % 4);
        t.repeat = 1 + static_cast<uint32_t>(rng() % 3);
        break;
    default: t.kind = InputKind::Wait; t.ms = static_cast<uint32_t>(rng() % 500); break;
    }
    return t;
}

BoardInput record_of(const InputTransition& t) {
    BoardInput r;
    r.kind = static_cast<BoardInputKind>(t.kind);
    r.after_wait = t.after_wait;
    r.key = t.key;
    r.x = t.x;
    r.y = t.y;
    r.buttons = t.buttons;
    r.repeat = t.repeat;
    r.ms = t.ms;
    r.line = static_cast<uint32_t>(t.line);
    return r;
}

// What a read answered, and the state after it; "end stuck LINE" when the run ended there.
template <typename Read>
std::string outcome(Read read) {
    try {
        return std::to_string(read());
    } catch (const ScriptEnded& end) {
        return "end " + std::to_string(end.stuck) + " " + std::to_string(end.line);
    }
}

TEST(BoardPacing, HandsOutRecordsAsTheHeadlessHostDoes) {
    static_assert(static_cast<int>(BoardInputKind::Shot) == static_cast<int>(InputKind::Shot));
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        HeadlessMachine machine(0);
        records.clear();
        next_record = 0;
        board_clock = 0;
        const int count = 1 + static_cast<int>(rng() % 40);
        for (int line = 1; line <= count; ++line) {
            const InputTransition t = random_transition(rng, line);
            machine.feed.push(t);
            records.push_back(record_of(t));
        }
        BoardPacer pacer({next, idle, starved, advance, shot});
        for (int step = 0; step < 400; ++step) {
            std::string desktop, board;
            switch (rng() % 4) {
            case 0:
                desktop = outcome([&] { return int{machine.key_waiting()}; });
                board = outcome([&] { return int{pacer.key_waiting()}; });
                break;
            case 1:
                desktop = outcome([&] { return int{machine.read_key()}; });
                board = outcome([&] { return int{pacer.read_key()}; });
                break;
            case 2:
                desktop = outcome([&] { return int{machine.shift_state()}; });
                board = outcome([&] { return int{pacer.shift_state()}; });
                break;
            default:
                desktop = outcome([&] { return int{machine.mouse_status().bx}; });
                board = outcome([&] {
                    pacer.mouse_sample();
                    return int{pacer.buttons()};
                });
                break;
            }
            ASSERT_EQ(board, desktop) << "seed " << seed << ", read " << step;
            ASSERT_EQ(pacer.mouse_x(), machine.feed.mouse_x()) << "seed " << seed << ", read " << step;
            ASSERT_EQ(pacer.mouse_y(), machine.feed.mouse_y()) << "seed " << seed << ", read " << step;
            ASSERT_EQ(pacer.shift(), machine.feed.shift_state()) << "seed " << seed << ", read " << step;
            ASSERT_EQ(board_clock, machine.clock_ms()) << "seed " << seed << ", read " << step;
            if (desktop.rfind("end", 0) == 0) break;  // the run is over
        }
    }
}

}  // namespace
}  // namespace somarik::host
