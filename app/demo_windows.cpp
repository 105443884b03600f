#include "app/demo_windows.h"

#include <array>

#include <somarik/gfx/context.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "app/demo_texts.h"

namespace somarik {

namespace {

// What tells the five windows apart.
struct DemoWindow {
    WindowProc proc;
    const char* title;
    Rect rect;
    uint16_t flags;
    int16_t scroll_step;  // pixels per unit of the vertical scroll bar
    int16_t line_spacing;
    const char* text;
    bool scrolls_in_any_mode;  // Up and Down scroll whatever the window-key mode
};

const std::array<DemoWindow, 5> kWindows = {{
    {demo_message1, " Message - 1 ", {30, 50, 330, 170}, 0, 8, 16, demo_text_message1, false},
    {demo_message2, " Message - 2 ", {30, 58, 480, 178}, WIN_VSCROLL, 2, 16, demo_text_message2, true},
    {demo_message3, " Message - 3 ", {200, 50, 510, 180}, 0, 8, 16, demo_text_message3, false},
    {demo_window_move, " Window Move ", {100, 60, 480, 160}, 0, 8, 18, demo_text_window_move, false},
    {demo_window_resize, " Window ReSize ", {110, 70, 490, 170}, 0, 8, 18, demo_text_window_resize, false},
}};

// Per window, for the whole run.
std::array<Window*, kWindows.size()> records{};

constexpr int16_t TEXT_MARGIN = 10;
constexpr int16_t NORMAL_LINE = 16;

// Whether anything written in the clip rectangle can show: the redraw after
// a hide narrows the viewport to the part that was uncovered, often beside
// the text.
bool text_can_show() {
    Rect part;
    return rect_intersect(&gfx_clip, &gfx_viewport, &part) != 0;
}

void draw_content(const DemoWindow& d, Window* w) {
    win_content_clip(w);
    win_clear_content(w);
    if (!text_can_show()) return;
    txt_goto(TEXT_MARGIN, static_cast<int16_t>(TEXT_MARGIN - w->vbar.value * d.scroll_step));
    // The local writer moves down by txt_line_h at each line feed: the
    // window's own line spacing is lent to it for this text alone, and the
    // style's height is given back before anything else draws.
    int16_t extra = static_cast<int16_t>(d.line_spacing - NORMAL_LINE);
    txt_line_h = static_cast<int16_t>(txt_line_h + extra);
    txt_draw(d.text);
    txt_line_h = static_cast<int16_t>(txt_line_h - extra);
}

bool wants_scroll(const DemoWindow& d, const Event& e) {
    bool up_or_down = e.code == KEY_UP || e.code == KEY_DOWN;
    if (d.scrolls_in_any_mode) return up_or_down;
    return (e.kind == EV_COMMAND && e.code == CMD_KEY_VSCROLL) || (up_or_down && kbd_flag_scroll != 0);
}

// First call: the record, its title, place and procedure.
Window* create_record(const DemoWindow& d) {
    Window* w = win_new(d.flags);
    if (w == nullptr) return nullptr;
    win_set_title(w, d.title);
    win_set_rect(d.rect.left, d.rect.top, d.rect.right, d.rect.bottom, w);
    w->proc = d.proc;
    return w;
}

int16_t run_window(size_t index, Event received) {
    const DemoWindow& d = kWindows[index];
    Event e = received;
    if (records[index] == nullptr) {
        records[index] = create_record(d);
        if (records[index] == nullptr) return 1;  // no memory for the record: nothing to show
        ev_set(&e, EV_COMMAND, CMD_OPEN);
    }
    Window* w = records[index];
    for (;;) {
        if (e.kind == EV_COMMAND && e.code == CMD_OPEN) {
            // With the window table full the window is not shown: nothing is
            // drawn for it, and the menu bar takes the input again.
            if (win_open(w) == 0) return 1;
            draw_content(d, w);
        }
        if (e.kind == EV_COMMAND && e.code == CMD_KEY_MOVE) win_move(w);
        if (e.kind == EV_COMMAND && e.code == CMD_KEY_RESIZE) win_resize(w);
        if ((e.kind == EV_COMMAND && e.code == CMD_LEAVE) || (e.kind == EV_KEY && e.code == KEY_ESC)) {
            ev_set(&e, EV_COMMAND, CMD_LEAVE);
            break;
        }
        if (e.kind == EV_COMMAND && e.code == CMD_CLOSE) {
            win_close(w);
            break;
        }
        if (e.code == KEY_BACKSPACE) {  // the Backspace key, or CMD_ENTER
            win_close(w);
            break;
        }
        if (wants_scroll(d, e) && win_track_vbar(&w->vbar)) {
            win_draw_bars(w);
            draw_content(d, w);
        }
        win_next_event(&e, w, 0);
    }
    if (e.kind == EV_COMMAND && e.code == CMD_LEAVE) win_deactivate(w);
    return 1;
}

}  // namespace

int16_t demo_message1(Event e) { return run_window(0, e); }
int16_t demo_message2(Event e) { return run_window(1, e); }
int16_t demo_message3(Event e) { return run_window(2, e); }
int16_t demo_window_move(Event e) { return run_window(3, e); }
int16_t demo_window_resize(Event e) { return run_window(4, e); }

Window* demo_window_of(WindowProc proc) {
    for (size_t i = 0; i < kWindows.size(); ++i)
        if (kWindows[i].proc == proc) return records[i];
    return nullptr;
}

void demo_reset_state() {
    // The records belong to the heap of the machine that ran the program.
    records.fill(nullptr);
}

}  // namespace somarik
