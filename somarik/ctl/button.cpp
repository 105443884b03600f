// Push buttons: drawing each look, computing the hit rectangle, and routing
// events to the handler.
#include <somarik/ctl/button.h>

#include <cstring>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr uint16_t FLASH_MS = 100;
constexpr int16_t ROUND_RADIUS = 4;
constexpr int16_t CHECK_SIZE = 12;  // the check box is 12 x 12 pixels ...
constexpr int16_t CHECK_HIT_DROP = 2;  // ... and its hit area lies 2 pixels lower
constexpr int16_t CHECK_MARK_INSET = 2;
constexpr int16_t CHECK_LABEL_GAP = 24;  // label x, from the box's left edge


// The 16-bit size words of a glyph header: width - 1 and height - 1.
int16_t glyph_word(const char* glyph, int offset) {
    // Read as unsigned bytes, low byte first, so a byte of 80h or more does not sign-extend into
    // the other half.
    const auto* g = reinterpret_cast<const uint8_t*>(glyph);
    return static_cast<int16_t>(g[offset] | g[offset + 1] << 8);
}

// The rectangle the label gives in the current text style, adjusted for the
// picture and the check box.
void compute_rect(Button* b) {
    const int cw = txt_char_w;
    const int ch = txt_line_h;
    // The glyph's words are already one less than its size, so a 16 pixel wide glyph at x = 10
    // gets right = 25, its last column. Without a glyph the rectangle shrinks to the single point
    // x, y.
    if (b->style == BTN_ICON) {
        const int16_t w = b->label != nullptr ? glyph_word(b->label, 2) : int16_t{0};
        const int16_t h = b->label != nullptr ? glyph_word(b->label, 4) : int16_t{0};
        b->rect = {b->x, b->y, wrap16(b->x + w), wrap16(b->y + h)};
        return;
    }
    const int len = b->label != nullptr ? static_cast<int>(std::strlen(b->label)) : 0;
    // One extra character cell leaves half a cell on each side of the text. For "OK" in 8 x 14
    // characters, w is 3 * 8 + 1 = 25 and h is 7 + 14 + 1 = 22.
    const int w = (len + 1) * cw + 1;
    const int h = ch / 2 + ch + 1;
    b->rect = {b->x, b->y, wrap16(b->x + w), wrap16(b->y + h)};
    // Only the box takes the mouse, not the label beside it. With y = 10 the hit area runs from 12
    // to 24, while the box is drawn from 10 to 22.
    if (b->style == BTN_CHECK) {
        b->rect.top = wrap16(b->y + CHECK_HIT_DROP);
        b->rect.right = wrap16(b->x + CHECK_SIZE);
        b->rect.bottom = wrap16(b->y + CHECK_SIZE + CHECK_HIT_DROP);
    }
}

// The frame of each look, clipped to the clip rectangle (unguarded: the
// caller hides the pointer around it).
void draw_frame(const Button* b) {
    const int16_t x = b->x;
    const int16_t y = b->y;
    const int16_t r = b->rect.right;
    const int16_t bottom = b->rect.bottom;
    switch (b->style) {
    case BTN_ROUND:
        gfx_round_box(x, y, r, bottom, ROUND_RADIUS, 0);
        break;
    case BTN_ROUND_BOLD:
        gfx_round_box(x, y, r, bottom, ROUND_RADIUS, 1);
        break;
    case BTN_FRAME:
    case BTN_FRAME2:
    case BTN_FRAME3:
        // The look's distance from BTN_FRAME picks the frame style: 3, 4 and 5 become 1, 2 and 3.
        // The three looks must therefore keep consecutive values.
        gfx_frame(x, y, r, bottom, wrap16(b->style - BTN_FRAME + 1));
        break;
    case BTN_CHECK:
        // Measured from x and y rather than from rect, whose top and bottom are shifted for the
        // hit test.
        gfx_frame(x, y, wrap16(x + CHECK_SIZE), wrap16(y + CHECK_SIZE), GFX_FRAME_DOUBLE);
        break;
    case BTN_ICON:
        if (b->label != nullptr) gfx_put_glyph(x, y, reinterpret_cast<const uint8_t*>(b->label), COPY_PUT);
        break;
    default:
        break;
    }
}

void draw_check_box_content(const Button* b, int16_t marked) {
    const int16_t inner_left = wrap16(b->x + CHECK_MARK_INSET);
    const int16_t inner_top = wrap16(b->y + CHECK_MARK_INSET);
    const int16_t inner_right = wrap16(b->x + CHECK_SIZE - CHECK_MARK_INSET);
    const int16_t inner_bottom = wrap16(b->y + CHECK_SIZE - CHECK_MARK_INSET);
    // The inside is drawn in both states, so showing the box unmarked wipes an earlier mark. At x
    // = 10 it spans 12 to 20.
    gfx_frame(inner_left, inner_top, inner_right, inner_bottom, marked != 0 ? GFX_FRAME_FILLED : GFX_FRAME_CLEARED);
    txt_goto(wrap16(b->x + CHECK_LABEL_GAP), wrap16(b->y - txt_line_h / 8));
    txt_draw(b->label);
}

void draw_label(const Button* b, int16_t highlight) {
    // Half a cell plus one pixel in from the left, matching the margin in compute_rect: 5 pixels
    // for 8 pixel characters.
    txt_goto(wrap16(b->x + txt_char_w / 2 + 1), wrap16(b->y + txt_line_h / 3));
    if (highlight != 0) txt_set_style(TXT_STYLE_INVERSE);
    txt_draw(b->label);
    // Reset whether or not the label was inverse, so the highlight does not carry over into later
    // text.
    txt_set_style(TXT_STYLE_NORMAL);
}

// Events carry screen coordinates while rect is relative to the drawing origin. A copy is
// converted, so the button's own rectangle stays relative for drawing.
Rect screen_rect(const Button* b) {
    Rect r = b->rect;
    rect_to_abs(&r);
    return r;
}

}  // namespace

Button* ctl_button_new(int16_t style, const char* label, int16_t x, int16_t y, ButtonHandler handler,
                       int16_t spare, int16_t key, int16_t hidden) {
    void* block = host::heap_alloc(sizeof(Button));
    if (block == nullptr) return nullptr;
    auto* b = static_cast<Button*>(block);
    *b = Button{style, label, x, y, handler, spare, key, hidden, Rect{0, 0, 0, 0}};
    return b;
}

void ctl_button_draw(Button* b, int16_t highlight) {
    if (b == nullptr) return;
    // Comes before the hidden test because a hidden button still needs its rectangle to receive
    // events. It also follows changes to the label, position or text style at each draw.
    compute_rect(b);
    if (b->hidden != 0) return;
    ptr_guard(0);
    draw_frame(b);
    ptr_guard(1);
    // A picture is finished at this point; its label points to glyph data and must not reach the
    // text code as a string.
    if (b->style == BTN_ICON) return;
    if (b->style == BTN_CHECK) {
        draw_check_box_content(b, highlight);
        return;
    }
    draw_label(b, highlight);
}

void ctl_button_show(Button* b) { ctl_button_draw(b, 0); }

void ctl_button_show_on(Button* b) { ctl_button_draw(b, 1); }

void ctl_button_redraw(Button* b) {
    ptr_guard(0);
    ctl_button_draw(b, 0);
    ptr_guard(1);
}

void ctl_button_show_inverted(Button* b) {
    if (b == nullptr) return;
    ptr_guard(0);
    ctl_button_draw(b, 0);
    // Has to follow the draw, which sets rect. A hidden button draws nothing, yet its rectangle is
    // still inverted here.
    gfx_invert_rect(b->rect);
    ptr_guard(1);
}

// Uses the rectangle left by the last draw and does not compute it, so the button must have been
// drawn before.
void ctl_button_flash(Button* b) {
    if (b == nullptr) return;
    ptr_guard(0);
    gfx_flash_rect(b->rect, FLASH_MS);
    ptr_guard(1);
}

void ctl_button_event(Event e, Button* b) {
    if (b == nullptr || b->handler == nullptr) return;
    // Taken before the first call: a handler may change or free its button.
    const ButtonHandler handler = b->handler;
    const int16_t key = b->key;
    const Rect r = screen_rect(b);
    if (rect_contains(&r, e.x, e.y)) handler(e, b);
    if (e.kind == EV_KEY && key != 0 && e.code == key) handler(e, b);
}

// Tests and flashes but does not call the handler; that is left to ctl_button_event.
int16_t ctl_button_hit(const Event* e, Button* b) {
    if (e == nullptr || b == nullptr) return 0;
    const bool press = e->kind == EV_MOUSE && e->code == MOUSE_PRESS;
    const bool key_event = e->kind == EV_KEY;
    // Releases, held reports and double presses stop here, so one click flashes the button once.
    if (!press && !key_event) return 0;
    const Rect r = screen_rect(b);
    if (rect_contains(&r, e->x, e->y) || (key_event && b->key != 0 && e->code == b->key)) {
        ctl_button_flash(b);
        return 1;
    }
    return 0;
}

}  // namespace somarik
