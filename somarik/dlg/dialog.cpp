// The modal box frame and the OK/cancel message box.
#include <somarik/dlg/dialog.h>

#include <algorithm>
#include <cstring>

#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/window.h>

namespace somarik {

namespace {

// The message box, in absolute coordinates.
constexpr int16_t BOX_LEFT = 180;
constexpr int16_t BOX_TOP = 40;
constexpr int16_t BOX_RIGHT = 434;
constexpr int16_t BOX_BOTTOM = 148;
constexpr int16_t BOX_WIDTH = BOX_RIGHT - BOX_LEFT;  // 254
constexpr int16_t BOX_CENTRE = (BOX_LEFT + BOX_RIGHT) / 2;
constexpr int16_t TEXT_Y = 24;
// The frame's three lines take the box's outer 4 pixels: a message stays
// inside them. A box grown for a long message keeps this much more on each side.
constexpr int16_t FRAME_INSET = 4;
constexpr int16_t GROWN_MARGIN = 8;
constexpr int16_t BUTTONS_X = 18;
constexpr int16_t BUTTONS_Y = 70;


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


// The boxes open now, and the save slot each one found when it opened: the
// outer box's saved screen, kept aside while an inner box uses the slot.
// Boxes deeper than DLG_NEST_MAX save nothing.
int16_t open_boxes = 0;
SaveSlot outer_slots[DLG_NEST_MAX] = {};

// Where a message box stands and where its message starts (box-relative).
struct MessageBox {
    int16_t left;
    int16_t right;
    int16_t text_x;
};

// The box at its usual size and the centred start, by the byte count in the current
// style, when the message (measured as drawn) lies inside the frame there.
// A longer one gets a box as much wider as it needs, on the same centre,
// moved in to stay on the screen and at most as wide as the screen; a
// message wider still starts where a grown box's does and is cut at the
// frame's inner edge.
MessageBox message_box(const char* text) {
    const int bytes = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
    const int w = text != nullptr ? txt_width(text) : 0;
    const int x = (BOX_WIDTH - bytes * txt_char_w) / 2;
    if (x >= FRAME_INSET && x + w <= BOX_WIDTH - FRAME_INSET + 1) return {BOX_LEFT, BOX_RIGHT, wrap16(x)};
    const int screen_w = gfx_max_x;
    const int box_w = std::min(w + 2 * (FRAME_INSET + GROWN_MARGIN), screen_w);
    const int left = std::clamp(BOX_CENTRE - box_w / 2, 0, screen_w - box_w);
    const int text_x = std::max((box_w - w) / 2, FRAME_INSET + GROWN_MARGIN);
    return {wrap16(left), wrap16(left + box_w), wrap16(text_x)};
}

// The message, cut at the frame's inner edge.
void draw_message(const MessageBox& box, const char* text) {
    gfx_push_clip();
    gfx_set_clip(wrap16(box.left + FRAME_INSET), BOX_TOP, wrap16(box.right - FRAME_INSET), BOX_BOTTOM);
    txt_goto(box.text_x, TEXT_Y);
    txt_draw(text);
    gfx_pop_clip();
}

void draw_button(int16_t x, int16_t y, int16_t extra, Rect* rect, const char* label) {
    gfx_round_box(x, y, wrap16(x + BUTTON_W), wrap16(y + BUTTON_H), BUTTON_RADIUS, extra);
    rect_set(rect, x, y, wrap16(x + BUTTON_W), wrap16(y + BUTTON_H));
    txt_goto(wrap16(x + LABEL_INSET), wrap16(y + LABEL_INSET));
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
    if (open_boxes < DLG_NEST_MAX) {
        outer_slots[open_boxes] = gfx_save_slot;
        gfx_save_slot = {nullptr, 0, 0};
        gfx_save_slot_abs(left, top, right, bottom);
    }
    if (open_boxes < INT16_MAX) ++open_boxes;
    gfx_frame_abs(left, top, right, bottom, GFX_FRAME_TRIPLE);
    gfx_push_clip();
    gfx_set_port(left, top, right, bottom);
}

void dlg_close() {
    if (open_boxes <= DLG_NEST_MAX) gfx_restore_slot();
    if (open_boxes > 0) --open_boxes;
    if (open_boxes < DLG_NEST_MAX) {
        gfx_save_slot = outer_slots[open_boxes];
        outer_slots[open_boxes] = {nullptr, 0, 0};
    }
    gfx_pop_clip();
    win_modal_closed();
}

int16_t dlg_depth() { return open_boxes; }

int16_t dlg_confirm(const char* text) {
    txt_set_style(TXT_STYLE_BOLD);
    const MessageBox box = message_box(text);
    txt_set_style(TXT_STYLE_NORMAL);
    dlg_open(box.left, BOX_TOP, box.right, BOX_BOTTOM);
    txt_set_style(TXT_STYLE_BOLD);
    draw_message(box, text);
    txt_set_style(TXT_STYLE_NORMAL);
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
    const MessageBox box = message_box(text);
    dlg_open(box.left, BOX_TOP, box.right, BOX_BOTTOM);
    draw_message(box, text);
    wait_for_new_input();
    dlg_close();
}

Button* dlg_ok_cancel(int16_t x, int16_t y) {
    dlg_ok_cancel_hit.x = x;
    dlg_ok_cancel_hit.y = y;
    draw_button(x, y, 1, &dlg_ok_rect, OK_LABEL);
    draw_button(wrap16(x + CANCEL_DX), y, 0, &dlg_cancel_rect, CANCEL_LABEL);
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

void dlg_dialog_reset_state() {
    // The outer boxes' saved screens belong to the machine they were taken
    // on: forgotten, as the save slot's is.
    reset_to_default(outer_slots);
    open_boxes = 0;
    dlg_ok_rect = {0, 0, 0, 0};
    dlg_cancel_rect = {0, 0, 0, 0};
    reset_to(dlg_ok_cancel_hit, HIT_BUTTON);
}

}  // namespace somarik
