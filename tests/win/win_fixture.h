// Shared by the window manager tests: a started screen below an 18-row menu
// bar, small window procedures that follow the window protocol and log what
// happens to them, and helpers to look at the event queue and the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/screen.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/menu/menu.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/window.h>

#include "tests/support/system_test.h"

namespace somarik::wintest {

constexpr int PROC_COUNT = 20;

// What a test window is made of when its procedure first runs.
struct WindowPlan {
    const char* title = "Untitled";
    Rect rect = {80, 80, 380, 280};
    uint16_t flags = 0;
};

// One call of a test procedure, with what the drawing context looked like.
struct ProcCall {
    int id;
    Rect viewport;
    uint8_t nocrop;
    Rect exposed;
};

inline std::array<Window*, PROC_COUNT> windows{};
inline std::array<WindowPlan, PROC_COUNT> plans{};
inline std::vector<ProcCall> calls;
inline std::vector<std::string> log;

inline std::string name_of(int id) { return std::string(1, static_cast<char>('A' + id)); }

// The content every test window draws: a filled 9 x 9 square at (2, 2) of
// its text area.
inline void draw_content(Window* w) {
    win_content_clip(w);
    win_clear_content(w);
    gfx_frame(2, 2, 10, 10, 4);
}

inline bool open_and_draw(Window* w) {
    if (win_open(w) == 0) return false;
    draw_content(w);
    return true;
}

inline std::string describe(const Event& e) {
    return "ev" + std::to_string(e.kind) + "." + std::to_string(e.code);
}

// The window protocol: make the record on the first call, open, draw, then
// loop on win_next_event until left or closed.
inline int16_t run_window(int id, WindowProc self) {
    const std::string name = name_of(id);
    calls.push_back({id, gfx_viewport, gfx_glyph_nocrop, win_exposed});
    log.push_back(name);
    Window*& w = windows[static_cast<size_t>(id)];
    if (w == nullptr) {
        const WindowPlan& s = plans[static_cast<size_t>(id)];
        w = win_new_at(s.title, s.rect, s.flags);
        if (w == nullptr) return 0;
        w->proc = self;
    }
    if (!open_and_draw(w)) return 0;
    for (;;) {
        Event e;
        win_next_event(&e, w, 0);
        if (e.kind == EV_NONE) continue;
        if (ev_is(&e, EV_COMMAND, CMD_OPEN) != 0) {
            if (!open_and_draw(w)) return 0;
        } else if (ev_is(&e, EV_COMMAND, CMD_KEY_MOVE) != 0) {
            log.push_back(name + ":move=" + std::to_string(win_move(w)));
        } else if (ev_is(&e, EV_COMMAND, CMD_KEY_RESIZE) != 0) {
            log.push_back(name + ":resize=" + std::to_string(win_resize(w)));
        } else if (ev_is(&e, EV_COMMAND, CMD_KEY_VSCROLL) != 0) {
            const int16_t changed = win_track_vbar(&w->vbar);
            log.push_back(name + ":vscroll=" + std::to_string(changed));
            if (changed != 0) {
                win_draw_bars(w);
                draw_content(w);
            }
        } else if (ev_is(&e, EV_COMMAND, CMD_KEY_HSCROLL) != 0) {
            const int16_t changed = win_track_hbar(&w->hbar);
            log.push_back(name + ":hscroll=" + std::to_string(changed));
            if (changed != 0) {
                win_draw_bars(w);
                draw_content(w);
            }
        } else if (ev_is(&e, EV_COMMAND, CMD_LEAVE) != 0 || ev_is(&e, EV_KEY, KEY_ESC) != 0) {
            win_deactivate(w);
            log.push_back(name + ":leave");
            return 0;
        } else if (ev_is(&e, EV_COMMAND, CMD_CLOSE) != 0 || ev_is(&e, EV_KEY, KEY_BACKSPACE) != 0) {
            win_close(w);
            log.push_back(name + ":close");
            return 0;
        } else {
            log.push_back(name + ":" + describe(e));
        }
    }
}

template <int Id>
int16_t test_proc(Event e) {
    (void)e;
    return run_window(Id, &test_proc<Id>);
}

template <size_t... I>
constexpr std::array<WindowProc, sizeof...(I)> make_procs(std::index_sequence<I...>) {
    return {&test_proc<static_cast<int>(I)>...};
}

inline constexpr std::array<WindowProc, PROC_COUNT> procs = make_procs(std::make_index_sequence<PROC_COUNT>{});

// The ids of the procedures called, in order.
inline std::vector<int> call_ids() {
    std::vector<int> ids;
    for (const ProcCall& c : calls) ids.push_back(c.id);
    return ids;
}

// The events waiting in the queue, taken out without polling.
inline std::vector<Event> take_queued() {
    std::vector<Event> out;
    while (ev_queue_read != ev_queue_write) {
        out.push_back(ev_queue[ev_queue_read]);
        ev_queue_read = static_cast<uint16_t>((ev_queue_read + 1) % EV_QUEUE_SLOTS);
    }
    return out;
}

inline std::vector<std::pair<int, int>> kinds_codes(const std::vector<Event>& events) {
    std::vector<std::pair<int, int>> out;
    for (const Event& e : events) out.emplace_back(e.kind, e.code);
    return out;
}

// The windows of win_stack from the bottom, as procedure ids (-1 for a
// window of no test procedure).
inline std::vector<int> stack_ids() {
    std::vector<int> ids;
    for (Window* w : win_stack) {
        if (w == nullptr) continue;
        int id = -1;
        for (int i = 0; i < PROC_COUNT; ++i)
            if (windows[static_cast<size_t>(i)] == w) id = i;
        ids.push_back(id);
    }
    return ids;
}

inline bool same_rect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string rect_text(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Pixels that differ between two frame copies outside a rectangle and below
// the menu bar (the mode mark and the press coordinates live on the bar).
inline int differences_outside(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const Rect& r) {
    constexpr int STRIDE = 80;
    int n = 0;
    for (int y = 17; y < 200; ++y)
        for (int x = 0; x < 640; ++x) {
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) continue;
            const size_t i = static_cast<size_t>(y) * STRIDE + static_cast<size_t>(x >> 3);
            const int bit = 0x80 >> (x & 7);
            if ((before[i] & bit) != (after[i] & bit)) ++n;
        }
    return n;
}

class WinTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        windows.fill(nullptr);
        plans.fill(WindowPlan{});
        calls.clear();
        log.clear();
        open_screen();
        txt_set_style(0);
        menu_bar_bottom = 18;
        menu_bar = nullptr;
    }

    static void blank_screen() { gfx_clear_box_abs(0, 0, gfx_max_x, gfx_max_y, 0); }

    static void plan(int id, const char* title, Rect r, uint16_t flags = 0) {
        plans[static_cast<size_t>(id)] = {title, r, flags};
    }

    // Runs a test procedure so that it draws its window and leaves at once,
    // as the redraw after a hide does.
    static void open_and_leave(int id) {
        ev_post_cmd(CMD_LEAVE);
        procs[static_cast<size_t>(id)](Event{EV_COMMAND, CMD_OPEN, 0, 0});
    }

    // The art of a text in style 0 as the built-in font draws it.
    static std::string text_art(const std::string& text) { return testing::font_text_art(text); }

    // Takes events (waiting) until one of this kind and code comes.
    static Event wait_for(int16_t kind, int16_t code) {
        Event e;
        do {
            ev_get(&e, 1);
        } while (!(e.kind == kind && e.code == code));
        return e;
    }
};

}  // namespace somarik::wintest
