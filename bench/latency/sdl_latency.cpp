// somarik-latency: the demonstration in its SDL window, timed from input to
// screen. This program puts its own SDL_PollEvent, SDL_WaitEventTimeout,
// SDL_LockSurface, SDL_UnlockSurface and SDL_UpdateWindowSurfaceRects into
// the window host's table of SDL functions, each handing the call on to the
// SDL library, so the window host runs exactly as in somarik-demo
// while every input event the host takes and every present it makes gets a
// timestamp. A present runs from locking the window's surface (then the host
// finds what changed and draws it) to the end of handing those rectangles to
// the display, or to unlocking the surface when nothing shows differently. When the program ends, it prints for the key presses and mouse
// buttons of the run the time from the host taking the event to the end of
// the first present after it (median, 99th percentile, largest), how long the
// presents took and how long the events had waited in SDL's queue, with the
// budgets: the present at most 0.5 ms at the median and 2 ms at the 99th
// percentile, the whole way within one display refresh.
//
// bench/sdl_latency.sh runs it under Xvfb with a scripted user.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <somarik/host/main.h>
#define SOMARIK_SDL_TABLE_BY_HAND  // the table is used by its entries' names
#include <somarik/host/sdl/sdl_library.h>

#include "app/app.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double PRESENT_MEDIAN_MS = 0.5;
constexpr double PRESENT_P99_MS = 2.0;

struct Taken {
    Clock::time_point at;  // when the host took the event from SDL
    double queued_ms;  // how long it had waited in SDL's queue (millisecond timestamps)
};

struct Record {
    std::vector<Taken> pending;  // taken, no present since
    // The present under way: when it locked the window's surface, how many
    // of the pending events it serves (those taken before it), when it
    // unlocked the surface. A present that finds nothing to hand over
    // (every pixel already shows as it must) ends at the unlock.
    bool present_open = false;
    Clock::time_point present_started{};
    size_t present_serves = 0;
    Clock::time_point present_unlocked{};
    std::vector<double> to_present_ms;  // taken -> the end of the present after it
    std::vector<double> queued_ms;
    std::vector<double> present_ms;  // how long each of those presents took
    std::vector<long> present_pixels;  // and how many window pixels it handed over
    std::vector<double> handing_ms;  // of a present, the call that handed the rectangles over
    int refresh_hz = 0;
    int window_pixels = 0;
};

Record& record() {
    static Record r;
    return r;
}

// The library's own functions, which the watchers below hand each call on to.
somarik::host::SdlFunctions library;

bool is_user_input(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN) return e.key.repeat == 0;
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
}

void note_taken(int got, const SDL_Event* e) {
    if (got != 1 || e == nullptr || !is_user_input(*e)) return;
    const double queued = static_cast<double>(library.SDL_GetTicks() - e->common.timestamp);
    record().pending.push_back({Clock::now(), queued});
}

// The first `count` pending events were shown at `shown` by the present
// that began at `started` and handed `pixels` window pixels over.
void note_shown(size_t count, Clock::time_point shown, Clock::time_point started, long pixels) {
    Record& r = record();
    for (size_t i = 0; i < count && i < r.pending.size(); ++i) {
        const Taken& t = r.pending[i];
        r.to_present_ms.push_back(std::chrono::duration<double, std::milli>(shown - t.at).count());
        r.queued_ms.push_back(t.queued_ms);
        r.present_ms.push_back(std::chrono::duration<double, std::milli>(shown - started).count());
        r.present_pixels.push_back(pixels);
    }
    r.pending.erase(r.pending.begin(), r.pending.begin() + static_cast<std::ptrdiff_t>(std::min(count, r.pending.size())));
}

// A present that handed nothing over ends where it unlocked the surface.
void close_empty_present() {
    Record& r = record();
    if (!r.present_open) return;
    r.present_open = false;
    note_shown(r.present_serves, r.present_unlocked, r.present_started, 0);
}

void note_present_start() {
    close_empty_present();
    Record& r = record();
    r.present_open = true;
    r.present_started = Clock::now();
    r.present_unlocked = r.present_started;
    r.present_serves = r.pending.size();
}

void note_present(SDL_Window* window, long pixels) {
    Record& r = record();
    if (window != nullptr) {
        int w = 0, h = 0;
        library.SDL_GetWindowSize(window, &w, &h);
        r.window_pixels = w * h;
    }
    if (r.refresh_hz == 0) {
        // The host's own rule: the display's rate, 60 Hz when it names none.
        SDL_DisplayMode mode;
        r.refresh_hz = window != nullptr && library.SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                           ? mode.refresh_rate
                           : 60;
    }
    r.present_open = false;
    note_shown(r.pending.size(), Clock::now(), r.present_started, pixels);
}

// Nearest-rank percentile of a sorted list.
double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void report() {
    close_empty_present();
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
    std::printf("  of which the present itself: median %.2f ms, 99th percentile %.2f ms\n",
                percentile(presenting, 50), percentile(presenting, 99));
    std::vector<double> handing = r.handing_ms;
    std::sort(handing.begin(), handing.end());
    std::printf("  of every present, handing the rectangles to the display: median %.2f ms, 99th percentile %.2f ms\n",
                percentile(handing, 50), percentile(handing, 99));
    size_t slowest = 0;
    for (size_t i = 1; i < r.present_ms.size(); ++i)
        if (r.present_ms[i] > r.present_ms[slowest]) slowest = i;
    std::printf("  the slowest present handed over %ld window pixels (the window has %d)\n", r.present_pixels[slowest],
                r.window_pixels);
    std::printf("  waiting in SDL's queue before that: median %.0f ms, 99th percentile %.0f ms (1 ms steps)\n",
                percentile(queued, 50), percentile(queued, 99));
    const double whole_median = percentile(whole, 50), whole_p99 = percentile(whole, 99);
    std::printf("  queue wait included: median %.2f ms, 99th percentile %.2f ms\n", whole_median, whole_p99);
    const double present_median = percentile(presenting, 50), present_p99 = percentile(presenting, 99);
    auto verdict = [](bool met) { return met ? "PASS" : "MISS"; };
    // The run's name (LATENCY_RUN, from bench/sdl_latency.sh) names its figures.
    const char* run = std::getenv("LATENCY_RUN");
    const std::string prefix = std::string("sdl/") + (run != nullptr && *run != '\0' ? run : "run") + "/";
    std::printf("\n%-28s %9s %9s  %-23s %s\n", "figure", "median", "p99", "budget", "result");
    std::printf("%-28s %6.2f ms %6.2f ms  %-23s %s\n", (prefix + "present").c_str(), present_median, present_p99,
                "<= 0.5 ms median", verdict(present_median <= PRESENT_MEDIAN_MS));
    std::printf("%-28s %9s %9s  %-23s %s\n", "", "", "", "<= 2 ms 99th percentile", verdict(present_p99 <= PRESENT_P99_MS));
    char refresh_budget[40];
    std::snprintf(refresh_budget, sizeof refresh_budget, "<= %.2f ms 99th perc.", refresh_ms);
    std::printf("%-28s %6.2f ms %6.2f ms  %-23s %s\n", (prefix + "input-to-screen").c_str(), whole_median, whole_p99,
                refresh_budget, verdict(whole_p99 <= refresh_ms));
    std::printf("(the present: from locking the window's surface to the end of handing the changed rectangles to\n"
                " the display; input-to-screen: from the event's time in SDL's queue to that end, within one\n"
                " refresh at %d Hz)\n", r.refresh_hz);
}

int watch_poll_event(SDL_Event* event) {
    const int got = library.SDL_PollEvent(event);
    note_taken(got, event);
    return got;
}

int watch_wait_event_timeout(SDL_Event* event, int timeout) {
    const int got = library.SDL_WaitEventTimeout(event, timeout);
    note_taken(got, event);
    return got;
}

int watch_lock_surface(SDL_Surface* surface) {
    note_present_start();
    return library.SDL_LockSurface(surface);
}

void watch_unlock_surface(SDL_Surface* surface) {
    library.SDL_UnlockSurface(surface);
    record().present_unlocked = Clock::now();
}

int watch_update_window_surface_rects(SDL_Window* window, const SDL_Rect* rects, int count) {
    const Clock::time_point handing = Clock::now();
    const int result = library.SDL_UpdateWindowSurfaceRects(window, rects, count);
    record().handing_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - handing).count());
    long pixels = 0;
    for (int i = 0; i < count; ++i) pixels += long{rects[i].w} * rects[i].h;
    note_present(window, pixels);
    return result;
}

// Opens SDL as the window host would and puts the watchers into its table.
bool watch_sdl() {
    std::string error;
    if (!somarik::host::sdl_library_open(&error)) {
        std::fprintf(stderr, "somarik-latency: %s\n", error.c_str());
        return false;
    }
    somarik::host::SdlFunctions& table = somarik::host::sdl_functions;
    library = table;
    table.SDL_PollEvent = watch_poll_event;
    table.SDL_WaitEventTimeout = watch_wait_event_timeout;
    table.SDL_LockSurface = watch_lock_surface;
    table.SDL_UnlockSurface = watch_unlock_surface;
    table.SDL_UpdateWindowSurfaceRects = watch_update_window_surface_rects;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!watch_sdl()) return 1;
    const int status = somarik::host::somarik_main(argc, argv, somarik::app_main);
    report();
    return status;
}
