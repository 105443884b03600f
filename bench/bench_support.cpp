/*
 * Gives benchmarks a fresh headless machine, the demonstration's screen and scripted input. A
 * BenchMachine comes first, since start_screen and start_desktop work on whichever machine is
 * current. A script that cannot be loaded or parsed ends the process with status 2, so no figure
 * is taken from partial input.
 */
#include "bench/bench_support.h"

#include <cstdio>
#include <cstdlib>

#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/host/run/options.h>
#include <somarik/host/run/runner.h>
#include <somarik/host/run/script.h>
#include <somarik/reset.h>
#include <somarik/text/style.h>
#include <somarik/win/loop.h>

#include "app/app.h"

namespace somarik::bench {

BenchMachine::BenchMachine(bool mouse) : machine_(std::make_unique<host::HeadlessMachine>()) {
    host::HostOptions options;
    options.headless = true;
    options.no_mouse = !mouse;
    host::configure_machine(*machine_, options);
    machine_->echo_stdout = false;
    // Made current before the two resets, so that anything they reach through the host belongs to
    // this machine.
    host::set_current(machine_.get());
    somarik_reset();
    app_reset_state();
}

// Runs before machine_ is freed, so no dangling pointer stays current. An earlier machine is not
// put back, so two of these must not overlap.
BenchMachine::~BenchMachine() { host::set_current(nullptr); }

void BenchMachine::feed(const std::vector<host::InputTransition>& transitions) {
    for (const host::InputTransition& t : transitions) machine_->feed.push(t);
    machine_->restart_poll_count();
}

void start_screen() {
    gfx_platform = 1;
    gfx_open();
    txt_set_style(0);
}

// Mirrors the start of app_run, without the help and quit commands or the About box; a change to
// the bar there belongs here too.
void start_desktop(bool pointer) {
    start_screen();
    menu_round_off = 0;
    app_menu_bar[0] = &menu_icon;
    app_menu_bar[1] = &menu_what;
    app_menu_bar[2] = &menu_howto;
    app_menu_bar[3] = nullptr;
    menu_bar_init(app_menu_bar, 1);
    if (pointer) ptr_init();
}

// The unsigned sums and products wrap modulo 2^64 by design. The step is odd, so the state takes
// every 64-bit value before it repeats.
uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<host::InputTransition> parse_or_die(const std::string& text) {
    std::vector<host::InputTransition> out;
    host::ScriptError error;
    if (!host::parse_script(text, &out, &error)) {
        std::fprintf(stderr, "somarik-bench: script line %d: %s\n", error.line, error.message.c_str());
        std::exit(2);
    }
    return out;
}

std::string scene_path(const std::string& scene) {
    return std::string(SOMARIK_SOURCE_DIR) + "/tests/scenes/" + scene + ".script";
}

std::vector<host::InputTransition> scene_transitions(const std::string& scene) {
    const std::string path = scene_path(scene);
    std::vector<host::InputTransition> all;
    std::string error;
    if (!host::load_script(path, &all, &error)) {
        std::fprintf(stderr, "somarik-bench: %s\n", error.c_str());
        std::exit(2);
    }
    std::vector<host::InputTransition> kept;
    for (host::InputTransition& t : all)
        if (t.kind != host::InputKind::Shot) kept.push_back(std::move(t));
    return kept;
}

// Built on first use, so it is ready whenever a group registers, and the reference stays valid for
// the table printed at the end.
std::vector<std::string>& registered_names() {
    static std::vector<std::string> names;
    return names;
}

// A plain counter is not divided by time or iterations, so the caller passes the amount for one
// iteration, such as 16,000 for a frame's bytes.
void set_units(benchmark::State& state, double per_iteration, const char* unit) {
    state.counters[COUNT] = per_iteration;
    state.SetLabel(unit);
}

}  // namespace somarik::bench
