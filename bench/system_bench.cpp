// The window system at work: a pull-down menu opened and closed, a message
// window opened with its content, a hide that has five windows below redraw
// themselves, a confirmation box answered, and the demonstration's typical
// path replayed from its scene scripts, all on the headless machine with the
// mouse driver installed, as the program runs.
#include <cstdint>
#include <vector>

#include <somarik/dlg/dialog.h>
#include <somarik/host/machine/machine_core.h>
#include <somarik/input/event.h>
#include <somarik/menu/pull.h>
#include <somarik/win/window.h>

#include "app/app.h"
#include "app/demo_windows.h"
#include "bench/bench_support.h"
#include "bench/groups.h"

namespace somarik::bench {

namespace {

const Event OPEN = {EV_COMMAND, CMD_OPEN, 0, 0};

// " What? " pulled down, then closed with Escape.
void what_menu(benchmark::State& state) {
    BenchMachine m(true);
    start_desktop(true);
    const auto esc = parse_or_die("key Esc\n");
    for (auto _ : state) {
        m.feed(esc);
        if (!guarded(state, [] { menu_pull(&menu_what, 0); })) break;
    }
}

// " Message - 1 " opened by its procedure, drawn with its text, and left
// (a queued CMD_LEAVE makes it draw itself inactive and return).
void message1(benchmark::State& state) {
    BenchMachine m(true);
    start_desktop(true);
    for (auto _ : state) {
        ev_post_cmd(CMD_LEAVE);
        m.keep_going();
        if (!guarded(state, [] { demo_message1(OPEN); })) break;
    }
}

// The bench's own top window: a plain frame over the middle of the screen.
int16_t top_window_proc(Event e);
Window* top_window = nullptr;

int16_t top_window_proc(Event e) {
    (void)e;
    win_open(top_window);
    win_content_clip(top_window);
    win_clear_content(top_window);
    Event next;
    do {
        win_next_event(&next, top_window, 0);
    } while (!(next.kind == EV_COMMAND && next.code == CMD_LEAVE));
    win_deactivate(top_window);
    return 1;
}

// The five demonstration windows open one over the other, a sixth window on
// top of them; each iteration hides the sixth with the selective redraw (the
// windows it uncovered redraw themselves, clipped) and, outside the timing,
// opens it again.
void hide_under_five(benchmark::State& state) {
    BenchMachine m(true);
    start_desktop(true);
    win_set_redraw_mode(1);
    for (WindowProc proc : {demo_message1, demo_message2, demo_message3, demo_window_move, demo_window_resize}) {
        ev_post_cmd(CMD_LEAVE);
        proc(OPEN);
    }
    top_window = win_new_at(" Bench ", Rect{150, 60, 450, 160}, 0);
    if (top_window == nullptr) {
        state.SkipWithError("no memory for the window record");
        return;
    }
    top_window->proc = top_window_proc;
    ev_post_cmd(CMD_LEAVE);
    top_window_proc(OPEN);
    for (auto _ : state) {
        m.keep_going();
        if (!guarded(state, [] { win_hide(top_window, 1); })) break;
        state.PauseTiming();
        ev_flush();
        ev_post_cmd(CMD_LEAVE);
        m.keep_going();
        const bool reopened = guarded(state, [] { top_window_proc(OPEN); });
        state.ResumeTiming();
        if (!reopened) break;
    }
    top_window = nullptr;
}

// "Quit OK ?" opened and answered with Enter.
void confirm(benchmark::State& state) {
    BenchMachine m(true);
    start_desktop(true);
    const auto enter = parse_or_die("key Enter\n");
    for (auto _ : state) {
        m.feed(enter);
        if (!guarded(state, [] { dlg_confirm("Quit OK ?"); })) break;
    }
}

// The whole program on a fresh machine, fed a scene script (without its
// screenshots) as fast as it takes the input: input transitions per second.
void typical_path(benchmark::State& state, const char* scene) {
    const std::vector<host::InputTransition> input = scene_transitions(scene);
    for (auto _ : state) {
        BenchMachine m(true);
        m.feed(input);
        try {
            app_main();
        } catch (...) {
            // The script ran out while the program waited: the run's normal end.
        }
        if (!m.machine().feed.empty()) {
            state.SkipWithError("the program did not take all of the script");
            break;
        }
    }
    set_units(state, static_cast<double>(input.size()), "transition");
}

}  // namespace

void register_system_benchmarks() {
    add_benchmark("system/menu/what", what_menu);
    add_benchmark("system/window/message1", message1);
    add_benchmark("system/window/hide-under-five", hide_under_five);
    add_benchmark("system/dialog/confirm", confirm);
    add_benchmark("system/demo/typical-keys", typical_path, "typical_keys");
    add_benchmark("system/demo/typical-mouse", typical_path, "typical_mouse");
}

}  // namespace somarik::bench
