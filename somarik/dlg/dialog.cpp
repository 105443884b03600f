// The modal box frame and the OK/cancel message box.
#include <somarik/dlg/dialog.h>

#include <cstring>

#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

// The message box, in absolute coordinates.
constexpr int16_t BOX_LEFT = 180;
constexpr int16_t BOX_TOP = 40;
constexpr int16_t BOX_RIGHT = 434;
constexpr int16_t BOX_BOTTOM = 148;
constexpr int16_t BOX_WIDTH = BOX_RIGHT - BOX_LEFT;  // 254
constexpr int16_t TEXT_Y = 24;
// A message too wide for the box starts here, just inside the frame.
constexpr int16_t TEXT_MARGIN = 8;
constexpr int16_t BUTTONS_X = 18;
constexpr int16_t BUTTONS_Y = 70;

constexpr int16_t BOX_FRAME = 3;
constexpr int16_t BOLD_TEXT = 1;

// The two buttons, relative to their common top-left corner.
constexpr int16_t BUTTON_W = 60;
constexpr int16_t BUTTON_H = 24;
constexpr int16_t CANCEL_DX = 68;
constexpr int16_t LABEL_INSET = 4;
constexpr int16_t BUTTON_RADIUS = 4;
constexpr const char* OK_LABEL = "  OK  ";
constexpr const char* CANCEL_LABEL = "cancel";

constexpr uint16_t FLASH_MS = 100;
constexpr uint16_t AFTER_FLASH_MS = 100;

constexpr Button HIT_BUTTON = {BTN_PLAIN, "**  14 char **", 0, 0, dlg_ok_cancel_click, 0, 0, 1, {0, 0, 0, 0}};

inline int16_t at(int v) { return static_cast<int16_t>(v); }

// Centred in the box by the byte count in the current style; a message wider
// than the box starts at the margin instead of left of the box.
void draw_message(const char* text) {
    const int len = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    int x = (BOX_WIDTH - len * txt_char_w) / 2;
    if (x < 0) x = TEXT_MARGIN;
    txt_goto(at(x), TEXT_Y);
    txt_draw(text);
}

void draw_button(int16_t x, int16_t y, int16_t extra, Rect* rect, const char* label) {
    gfx_round_box(x, y, at(x + BUTTON_W), at(y + BUTTON_H), BUTTON_RADIUS, extra);
    rect_set(rect, x, y, at(x + BUTTON_W), at(y + BUTTON_H));
    txt_goto(at(x + LABEL_INSET), at(y + LABEL_INSET));
    txt_draw(label);
}

constexpr uint16_t LEFT_BUTTON = 1;  // in mouse_buttons_now

// Whether the press just taken is the second of a double press: the mouse
// posts MOUSE_DOUBLE right behind it.
bool press_is_double() {
    Event next;
    return ev_peek(&next) != 0 && next.kind == EV_MOUSE && next.code == MOUSE_DOUBLE;
}

// Waits for an input made after the notice appeared; that input is consumed.
// Any key and any command close the notice, typed ahead or not, and so does
// a new press. The rest of a mouse gesture begun before is passed over: the
// mouse events already queued (the release or double press of the click that
// answered an earlier box), the held reports and release of a press still
// down, and a press the mouse reports as the second of a double press, with
// its own rest.
void wait_for_new_input() {
    uint16_t queued_before = ev_queued();
    bool earlier_press_down = (mouse_buttons_now & LEFT_BUTTON) != 0;
    for (;;) {
        Event e;
        ev_get(&e, 1);
        const bool was_queued = queued_before > 0;
        if (was_queued) --queued_before;
        if (e.kind != EV_MOUSE) return;
        if (was_queued) continue;
        if (earlier_press_down) {
            earlier_press_down = e.code != MOUSE_RELEASE;
            continue;
        }
        if (e.code == MOUSE_PRESS && press_is_double()) {
            earlier_press_down = true;
            continue;
        }
        return;
    }
}

void answer(Rect r, int16_t key) {
    gfx_flash_rect(r, FLASH_MS);
    host::clock_delay(AFTER_FLASH_MS);
    ev_post_key(key);
}

}  // namespace

Rect dlg_ok_rect = {0, 0, 0, 0};
Rect dlg_cancel_rect = {0, 0, 0, 0};
Button dlg_ok_cancel_hit = HIT_BUTTON;

void dlg_open(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    gfx_save_slot_abs(left, top, right, bottom);
    gfx_frame_abs(left, top, right, bottom, BOX_FRAME);
    gfx_push_clip();
    gfx_set_port(left, top, right, bottom);
}

void dlg_close() {
    gfx_restore_slot();
    gfx_pop_clip();
}

int16_t dlg_confirm(const char* text) {
    dlg_open(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM);
    txt_set_style(BOLD_TEXT);
    draw_message(text);
    txt_set_style(0);
    Button* hit = dlg_ok_cancel(BUTTONS_X, BUTTONS_Y);
    ctl_button_show(hit);
    for (;;) {
        Event e;
        ev_get(&e, 1);
        ctl_button_event(e, hit);
        if (ev_is(&e, EV_KEY, KEY_ENTER)) {
            dlg_close();
            return 1;
        }
        if (ev_is(&e, EV_KEY, KEY_ESC)) {
            dlg_close();
            return 0;
        }
    }
}

void dlg_notice(const char* text) {
    dlg_open(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM);
    draw_message(text);
    wait_for_new_input();
    dlg_close();
}

Button* dlg_ok_cancel(int16_t x, int16_t y) {
    dlg_ok_cancel_hit.x = x;
    dlg_ok_cancel_hit.y = y;
    draw_button(x, y, 1, &dlg_ok_rect, OK_LABEL);
    draw_button(at(x + CANCEL_DX), y, 0, &dlg_cancel_rect, CANCEL_LABEL);
    return &dlg_ok_cancel_hit;
}

int16_t dlg_ok_cancel_click(Event e, Button* b) {
    (void)b;
    gfx_to_local(&e.x, &e.y);
    if (e.kind != EV_MOUSE || e.code != MOUSE_RELEASE) return 0;
    if (rect_contains(&dlg_ok_rect, e.x, e.y)) {
        answer(dlg_ok_rect, KEY_ENTER);
        return 1;
    }
    if (rect_contains(&dlg_cancel_rect, e.x, e.y)) {
        answer(dlg_cancel_rect, KEY_ESC);
        return 1;
    }
    return 0;
}

void dlg_reset_state() {
    dlg_ok_rect = {0, 0, 0, 0};
    dlg_cancel_rect = {0, 0, 0, 0};
    dlg_ok_cancel_hit = HIT_BUTTON;
}

}  // namespace somarik
