// somarik-latency: the demonstration in its SDL window, timed from input to
// screen. This program defines SDL_PollEvent, SDL_WaitEventTimeout and
// SDL_RenderPresent itself and hands each call on to the SDL library, so the
// window host runs exactly as in somarik-demo while every input event the
// host takes and every present it makes gets a timestamp. When the program
// ends, it prints for the key presses and mouse buttons of the run the time
// from the host taking the event to the first present after it (median, 99th
// percentile, largest), how long the events had waited in SDL's queue, and
// whether that stays within one display refresh.
//
// bench/sdl_latency.sh runs it under Xvfb with a scripted user.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <somarik/host/main.h>

#include "app/app.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Taken {
    Clock::time_point at;  // when the host took the event from SDL
    double queued_ms;  // how long it had waited in SDL's queue (millisecond timestamps)
};

struct Record {
    std::vector<Taken> pending;  // taken, no present since
    std::vector<double> to_present_ms;  // taken -> the end of the present after it
    std::vector<double> queued_ms;
    std::vector<double> present_ms;  // how long each of those presents took
    int refresh_hz = 0;
};

Record& record() {
    static Record r;
    return r;
}

template <class F>
F library_function(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        std::fprintf(stderr, "somarik-latency: SDL has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

bool is_user_input(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) return e.key.repeat == 0;
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

void note_taken(int got, const SDL_Event* e) {
    if (got != 1 || e == nullptr || !is_user_input(*e)) return;
    const double queued = static_cast<double>(SDL_GetTicks() - e->common.timestamp);
    record().pending.push_back({Clock::now(), queued});
}

void note_present(SDL_Renderer* renderer, Clock::time_point started) {
    Record& r = record();
    if (r.refresh_hz == 0) {
        // The host's own rule: the display's rate, 60 Hz when it names none.
        SDL_DisplayMode mode;
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        r.refresh_hz = window != nullptr && SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                           ? mode.refresh_rate
                           : 60;
    }
    const Clock::time_point now = Clock::now();
    for (const Taken& t : r.pending) {
        r.to_present_ms.push_back(std::chrono::duration<double, std::milli>(now - t.at).count());
        r.queued_ms.push_back(t.queued_ms);
        r.present_ms.push_back(std::chrono::duration<double, std::milli>(now - started).count());
    }
    r.pending.clear();
}

// Nearest-rank percentile of a sorted list.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void report() {
    Record& r = record();
    std::vector<double> shown = r.to_present_ms, queued = r.queued_ms, presenting = r.present_ms;
    std::sort(shown.begin(), shown.end());
    std::sort(queued.begin(), queued.end());
    std::sort(presenting.begin(), presenting.end());
    if (shown.empty()) {
        std::printf("input-to-screen latency: no input event was followed by a present\n");
        return;
    }
    // Each event's whole way: its wait in SDL's queue, then on to the present.
    std::vector<double> whole;
    for (size_t i = 0; i < r.to_present_ms.size(); ++i) whole.push_back(r.queued_ms[i] + r.to_present_ms[i]);
    std::sort(whole.begin(), whole.end());
    const double refresh_ms = 1000.0 / r.refresh_hz;
    const double median = percentile(shown, 50), p99 = percentile(shown, 99);
    std::printf("input-to-screen latency over %zu key presses and mouse buttons (%zu with no present after them):\n",
                shown.size(), r.pending.size());
    std::printf("  event taken by the host -> present: median %.2f ms, 99th percentile %.2f ms, largest %.2f ms\n",
                median, p99, shown.back());
    std::printf("  of which the present call itself: median %.2f ms, 99th percentile %.2f ms\n",
                percentile(presenting, 50), percentile(presenting, 99));
    std::printf("  waiting in SDL's queue before that: median %.0f ms, 99th percentile %.0f ms (1 ms steps)\n",
                percentile(queued, 50), percentile(queued, 99));
    const double whole_median = percentile(whole, 50), whole_p99 = percentile(whole, 99);
    std::printf("  queue wait included: median %.2f ms, 99th percentile %.2f ms\n", whole_median, whole_p99);
    std::printf("  one display refresh at %d Hz: %.2f ms -> %s\n", r.refresh_hz, refresh_ms,
                whole_p99 <= refresh_ms ? "PASS (99th percentile, queue wait included, within one refresh)"
                                        : "MISS (99th percentile, queue wait included, beyond one refresh)");
}

}  // namespace

extern "C" {

int SDL_PollEvent(SDL_Event* event) {
    static const auto next = library_function<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int got = next(event);
    note_taken(got, event);
    return got;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto next = library_function<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    const int got = next(event, timeout);
    note_taken(got, event);
    return got;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = library_function<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    const Clock::time_point started = Clock::now();
    next(renderer);
    note_present(renderer, started);
}

}  // extern "C"

int main(int argc, char** argv) {
    const int status = somarik::host::somarik_main(argc, argv, somarik::app_main);
    report();
    return status;
}
