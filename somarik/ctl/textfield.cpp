// The text field: its frame and text, and the edit a press inside it runs.
#include <somarik/ctl/textfield.h>

#include <cstdint>
#include <cstring>

#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/edit.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr size_t WORK_BYTES = CTL_TEXT_EDIT_MAX + 1;
static_assert(CTL_TEXT_EDIT_MAX <= TXT_EDIT_MAX, "the line editor takes every text a field edits");


}  // namespace

void ctl_text_draw(TextField* f) {
    if (f == nullptr) return;
    // Cut to max_len bytes, or one fewer where a double-byte character would be cut in two.
    if (f->text != nullptr && std::strlen(f->text) > f->max_len) f->text[txt_whole_chars(f->text, f->max_len)] = '\0';
    const int cw = txt_char_w;
    const int ch = txt_line_h;
    f->frame_rect = {f->x, f->y, clamp16(f->x + (static_cast<long>(f->max_len) + 2) * cw), clamp16(f->y + ch + ch / 2)};
    f->text_x = clamp16(f->x + cw);
    f->text_y = clamp16(f->y + ch / 4);
    gfx_frame_rect(f->frame_rect, GFX_FRAME_SINGLE);
    txt_goto(f->text_x, f->text_y);
    txt_draw(f->text);
}

int16_t ctl_text_event(Event e, TextField* f) {
    if (f == nullptr || f->text == nullptr) return 0;
    gfx_to_local(&e.x, &e.y);
    if (e.kind != EV_MOUSE || e.code != MOUSE_PRESS) return 0;
    if (rect_contains(&f->frame_rect, e.x, e.y) == 0) return 0;
    ctl_text_edit(f);
    return 1;
}

namespace {

// The edit of a copy of the text at the field's place, by the modal editor
// or (modeless) by the one a press outside the frame also ends.
int16_t run_edit(TextField* f, bool modeless) {
    if (f == nullptr || f->text == nullptr) return 0;
    char work[WORK_BYTES] = {};
    const size_t len = txt_whole_chars(f->text, CTL_TEXT_EDIT_MAX);
    std::memcpy(work, f->text, len);
    txt_goto(f->text_x, f->text_y);
    int16_t ax = f->text_x;
    int16_t ay = f->text_y;
    gfx_to_abs(&ax, &ay);
    Rect frame = f->frame_rect;
    rect_to_abs(&frame);
    const auto n = static_cast<int16_t>(len);
    const int16_t ending = modeless ? txt_edit_modeless(ax, ay, work, n, &frame) : txt_edit_at(ax, ay, work, n);
    // The edit keeps the length: only the characters edited go back, so the
    // rest of a longer text stays as it was.
    if (ending != 0) std::memcpy(f->text, work, len);
    f->end_key = ending != 0 ? ending : KEY_ESC;
    ctl_text_draw(f);
    return f->end_key;
}

}  // namespace

int16_t ctl_text_edit(TextField* f) { return run_edit(f, false); }

int16_t ctl_text_edit_modeless(TextField* f) { return run_edit(f, true); }

}  // namespace somarik
