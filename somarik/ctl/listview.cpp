// The list view: its frame, the rows it asks the owner for, and its scroll
// bar, with the presses, held reports and keys that move them.
#include <somarik/ctl/listview.h>

#include <algorithm>
#include <cstring>

#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/prims.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/geometry_internal.h>

namespace somarik {

namespace {

constexpr int ROW_INSET = 2;  // the rows start this far inside the frame
constexpr int BAR_SIDE = 16;  // the bar's left edge lies this far left of the frame's right edge
constexpr int BAR_ALLOWANCE = 20;  // the frame's width beyond the rows: insets, the bar and its doubled edge
constexpr int TRACK_END = 16;  // the track starts this far inside the bar's ends
constexpr int32_t BAR_SCALE_MAX = INT16_MAX;

// What a held button works on the bar.
constexpr int16_t TRACK_NONE = 0;
constexpr int16_t TRACK_LINE_UP = 1;
constexpr int16_t TRACK_LINE_DOWN = 2;
constexpr int16_t TRACK_PAGE_UP = 3;
constexpr int16_t TRACK_PAGE_DOWN = 4;
constexpr int16_t TRACK_THUMB = 5;


int rows_of(const ListView* v) { return std::max<int>(v->rows, CTL_VIEW_MIN_ROWS); }
int width_of(const ListView* v) { return std::clamp<int>(v->width, 1, CTL_VIEW_MAX_WIDTH); }
int32_t count_of(const ListView* v) { return std::max<int32_t>(v->count, 0); }
// The highest top: the last page full.
int32_t last_top(const ListView* v) { return std::max<int32_t>(count_of(v) - rows_of(v), 0); }

void set_rects(ListView* v) {
    const long right = v->x + static_cast<long>(width_of(v)) * txt_char_w + BAR_ALLOWANCE;
    const long bottom = v->y + static_cast<long>(rows_of(v)) * txt_line_h + ROW_INSET + 1;
    v->frame_rect = {v->x, v->y, clamp16(right), clamp16(bottom)};
    v->rows_rect = {clamp16(v->x + ROW_INSET), clamp16(v->y + ROW_INSET), clamp16(right - BAR_ALLOWANCE + 1), clamp16(bottom - 2)};
    Rect bar = {clamp16(right - BAR_SIDE), v->y, clamp16(right), clamp16(bottom)};
    rect_to_abs(&bar);
    v->bar.bar = bar;
}

// The bar's value stands for top on a range of at most 16 bits.
void set_bar_value(ListView* v) {
    const int32_t range = last_top(v);
    const int32_t scale = std::min(range, BAR_SCALE_MAX);
    v->bar.min = 0;
    v->bar.max = static_cast<int16_t>(scale);
    const int64_t value = range == 0 ? 0 : static_cast<int64_t>(v->top) * scale / range;
    v->bar.value = static_cast<int16_t>(value);
}

// The row's text from the owner, cut to whole characters within the width,
// control characters as blanks, padded with blanks.
void row_text(const ListView* v, int32_t index, char* text) {
    const int w = width_of(v);
    std::memset(text, 0, static_cast<size_t>(w) + 1);
    if (v->row_text != nullptr) v->row_text(index, text, static_cast<int16_t>(w + 1), v->user);
    text[w] = '\0';
    const size_t keep = txt_whole_chars(text, static_cast<size_t>(w));
    for (size_t i = 0; i < keep; ++i)
        if (static_cast<uint8_t>(text[i]) < 0x20 || text[i] == 0x7F) text[i] = ' ';
    std::memset(text + keep, ' ', static_cast<size_t>(w) - keep);
}

void draw_row(const ListView* v, int row) {
    char text[CTL_VIEW_MAX_WIDTH + 1];
    const int32_t index = v->top + row;
    if (index < count_of(v)) {
        row_text(v, index, text);
    } else {
        std::memset(text, ' ', static_cast<size_t>(width_of(v)));
        text[width_of(v)] = '\0';
    }
    txt_set_style(index == v->selected ? TXT_STYLE_INVERSE : TXT_STYLE_NORMAL);
    txt_goto(v->rows_rect.left, clamp16(v->rows_rect.top + static_cast<long>(row) * txt_line_h));
    txt_draw(text);
    txt_set_style(TXT_STYLE_NORMAL);
}

void draw_rows_of(const ListView* v, int32_t first, int32_t last) {
    for (int32_t i = std::max(first, v->top); i <= last && i - v->top < rows_of(v); ++i)
        draw_row(v, static_cast<int>(i - v->top));
}

void draw_bar(ListView* v) {
    set_bar_value(v);
    sbar_draw_v(&v->bar, 0);
}

// top held within 0 .. the last page.
void hold_top(ListView* v) { v->top = std::clamp<int32_t>(v->top, 0, last_top(v)); }

int16_t scroll_to(ListView* v, int32_t top) {
    const int32_t to = std::clamp<int32_t>(top, 0, last_top(v));
    if (to == v->top) return 0;
    v->top = to;
    ctl_view_draw_rows(v);
    return 1;
}

// ---- the bar

int16_t track_length(const ListView* v) { return sbar_length_v(&v->bar); }

// The thumb's top at the pointer's y, less the grab, in the track: top
// scales with it from the first row (thumb at the track's start) to the
// last page (thumb at its end).
void follow_thumb(ListView* v, int16_t y) {
    const int n = track_length(v);
    const int p = std::clamp(y - v->grab - (v->bar.bar.top + TRACK_END), 1, std::max(n, 1));
    const int64_t range = last_top(v);
    const int32_t top = n > 1 ? static_cast<int32_t>(((p - 1) * range + (n - 1) / 2) / (n - 1)) : 0;
    scroll_to(v, top);
}

// One step of what the press on the bar began, while the pointer stays where
// that works: on its arrow, or in the track on the side of the thumb.
void step_tracking(ListView* v, int16_t x, int16_t y) {
    const Rect& b = v->bar.bar;
    const bool in_track = rect_contains(&b, x, y) != 0 && y > v->bar.arrow_dec.bottom && y < v->bar.arrow_inc.top;
    switch (v->tracking) {
    case TRACK_LINE_UP:
        if (rect_contains(&v->bar.arrow_dec, x, y) != 0) scroll_to(v, v->top - 1);
        break;
    case TRACK_LINE_DOWN:
        if (rect_contains(&v->bar.arrow_inc, x, y) != 0) scroll_to(v, v->top + 1);
        break;
    case TRACK_PAGE_UP:
        if (in_track && y < v->bar.thumb.top) scroll_to(v, v->top - rows_of(v));
        break;
    case TRACK_PAGE_DOWN:
        if (in_track && y > v->bar.thumb.bottom) scroll_to(v, v->top + rows_of(v));
        break;
    case TRACK_THUMB: follow_thumb(v, y); break;
    default: break;
    }
}

void press_bar(ListView* v, int16_t x, int16_t y) {
    if (rect_contains(&v->bar.arrow_dec, x, y) != 0)
        v->tracking = TRACK_LINE_UP;
    else if (rect_contains(&v->bar.arrow_inc, x, y) != 0)
        v->tracking = TRACK_LINE_DOWN;
    else if (rect_contains(&v->bar.thumb, x, y) != 0)
        v->tracking = TRACK_THUMB;
    else
        v->tracking = y < v->bar.thumb.top ? TRACK_PAGE_UP : TRACK_PAGE_DOWN;
    v->grab = static_cast<int16_t>(y - v->bar.thumb.top);
    if (v->tracking != TRACK_THUMB) step_tracking(v, x, y);
}

}  // namespace

void ctl_view_draw(ListView* v) {
    if (v == nullptr) return;
    const int32_t n = count_of(v);
    v->selected = n == 0 ? -1 : std::clamp<int32_t>(v->selected, -1, n - 1);
    hold_top(v);
    set_rects(v);
    gfx_clear_box(v->frame_rect.left, v->frame_rect.top, v->frame_rect.right, v->frame_rect.bottom, GFX_FRAME_NONE);
    gfx_frame_rect(v->frame_rect, GFX_FRAME_SINGLE);
    ctl_view_draw_rows(v);
}

void ctl_view_draw_rows(ListView* v) {
    if (v == nullptr) return;
    draw_rows_of(v, v->top, v->top + rows_of(v) - 1);
    draw_bar(v);
}

int16_t ctl_view_select(ListView* v, int32_t index) {
    if (v == nullptr || count_of(v) == 0) return 0;
    const int32_t to = std::clamp<int32_t>(index, 0, count_of(v) - 1);
    if (to == v->selected) return 0;
    const int32_t before = v->selected;
    v->selected = to;
    int32_t top = v->top;
    if (to < top) top = to;
    if (to >= top + rows_of(v)) top = to - rows_of(v) + 1;
    if (scroll_to(v, top) != 0) return 1;
    if (before >= 0) draw_rows_of(v, before, before);
    draw_rows_of(v, to, to);
    return 1;
}

int16_t ctl_view_key(ListView* v, int16_t key) {
    if (v == nullptr) return 0;
    const int32_t page = rows_of(v);
    const int32_t from = v->selected;
    int32_t to = 0;
    switch (key) {
    case KEY_UP: to = from - 1; break;
    case KEY_DOWN: to = from + 1; break;
    case KEY_PGUP: to = from - page; break;
    case KEY_PGDN: to = from < 0 ? page - 1 : from + page; break;
    case KEY_HOME: to = 0; break;
    case KEY_END: to = count_of(v) - 1; break;
    default: return 0;
    }
    ctl_view_select(v, to);
    return 1;
}

int32_t ctl_view_row_at(const ListView* v, int16_t x, int16_t y) {
    if (v == nullptr) return -1;
    gfx_to_local(&x, &y);
    if (rect_contains(&v->rows_rect, x, y) == 0) return -1;
    const int32_t index = v->top + (y - v->rows_rect.top) / txt_line_h;
    return index < count_of(v) ? index : -1;
}

int16_t ctl_view_event(const Event* e, ListView* v) {
    if (e == nullptr || v == nullptr || e->kind != EV_MOUSE) return 0;
    // A press while the bar is followed means its release was lost: the
    // following ends and the press is taken afresh.
    if (e->code == MOUSE_PRESS) v->tracking = TRACK_NONE;
    if (v->tracking != TRACK_NONE) {
        if (e->code == MOUSE_RELEASE) v->tracking = TRACK_NONE;
        if (e->code == MOUSE_HELD) step_tracking(v, e->x, e->y);
        return 1;
    }
    Rect frame = v->frame_rect;
    rect_to_abs(&frame);
    if (rect_contains(&frame, e->x, e->y) == 0) return 0;
    const int32_t row = ctl_view_row_at(v, e->x, e->y);
    if (e->code == MOUSE_DOUBLE) return row >= 0 && row == v->selected ? CTL_VIEW_CHOSEN : 1;
    if (e->code != MOUSE_PRESS) return 0;
    if (rect_contains(&v->bar.bar, e->x, e->y) != 0)
        press_bar(v, e->x, e->y);
    else if (row >= 0)
        ctl_view_select(v, row);
    return 1;
}

}  // namespace somarik
