// What every benchmark group shares: a fresh headless machine with the
// library started on it, fixed pseudo-random data, the demonstration's
// scripts as input transitions, and the names under which the main program
// finds each figure's unit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <somarik/host/headless/headless.h>
#include <somarik/host/machine/feed.h>

namespace somarik::bench {

// A machine of its own for one benchmark run: installed as the current
// machine, every library state back at its start values. With `mouse` the
// machine has a mouse driver (the pointer guard then really hides and shows).
class BenchMachine {
public:
    explicit BenchMachine(bool mouse = false);
    ~BenchMachine();
    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;

    host::HeadlessMachine& machine() { return *machine_; }
    // Queues transitions as a scripted user gives them (each handed out only
    // once the program has been seen waiting), and lets the run go on past
    // the starvation count: the benchmark loops ask for input many times.
    void feed(const std::vector<host::InputTransition>& transitions);
    void keep_going() { machine_->restart_poll_count(); }

private:
    std::unique_ptr<host::HeadlessMachine> machine_;
};

// The screen as the program starts it: 640x200, the desktop pattern, style 0.
void start_screen();
// The screen plus the demonstration's menu bar (with the " Window " menu) as
// its start-up draws it; with `pointer`, the mouse pointer set up as well.
void start_desktop(bool pointer);

// A small, fixed generator (SplitMix64): the same numbers on every machine
// and every run, independent of the standard library's distributions.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in lo..hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    uint64_t state_;
};

// Parses a script text into transitions; stops the program with a message
// if it does not parse (the benchmarks' own texts always do).
std::vector<host::InputTransition> parse_or_die(const std::string& text);
// A scene script of tests/scenes without its `shot` lines, which write files.
std::vector<host::InputTransition> scene_transitions(const std::string& scene);
std::string scene_path(const std::string& scene);

// Registers a benchmark and remembers its name, so that the table lists the
// figures in the order the groups give them.
std::vector<std::string>& registered_names();
template <class... A>
void add_benchmark(const std::string& name, A&&... args) {
    registered_names().push_back(name);
    benchmark::RegisterBenchmark(name.c_str(), std::forward<A>(args)...);
}

// Units a benchmark counts per iteration (pixels, glyphs, ...): set as the
// counter COUNT with the unit's name as the label.
constexpr const char* COUNT = "count";
void set_units(benchmark::State& state, double per_iteration, const char* unit);

// Runs `body` and turns an unexpected wait for input (the machine ran out
// of transitions) into a skipped benchmark with a message, not a hang.
template <class F>
bool guarded(benchmark::State& state, F body) {
    try {
        body();
        return true;
    } catch (...) {
        state.SkipWithError("the program waited for input the benchmark did not give");
        return false;
    }
}

}  // namespace somarik::bench
