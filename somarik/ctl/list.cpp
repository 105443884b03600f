// The list box: drawing the box, its title bar and its rows, and answering
// presses on the arrows and the rows.
#include <somarik/ctl/list.h>

#include <algorithm>
#include <cstdint>

#include <somarik/ctl/glyphs_internal.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

namespace {

constexpr uint16_t DOTS = 0x5555;
constexpr int TEXTURE_FIRST = 6;  // the title bar's dotted lines: y + 6, 8, ... 14
constexpr int TEXTURE_LINES = 5;
constexpr int TEXTURE_STEP = 2;
constexpr int TITLE_X = 8;
constexpr int TITLE_Y = 2;
constexpr int ARROW_TOP = 3;
constexpr int ARROW_BOTTOM = 18;
constexpr int DOWN_ARROW_FROM_RIGHT = 32;
constexpr int UP_ARROW_FROM_RIGHT = 16;
constexpr int BOTTOM_MARGIN = 6;  // below list_rect, presses are not taken
constexpr int SEPARATOR_BELOW_LINE = 4;  // two lines at y + ch + 4 and + 5
constexpr int ROWS_BELOW_LINE = 6;  // the first row at y + ch + 6
constexpr int ROW_X = 2;
constexpr int ROW_PRESS_OFFSET = 6;  // a press's row is measured from list_rect's top + 6
static_assert(CTL_LIST_MAX_WIDTH >= INT8_MAX, "a row's buffer holds the widest 8-bit width");


int rows_of(const ListBox* l) { return l->rows > 0 ? l->rows : 0; }
int width_of(const ListBox* l) { return l->width > 0 ? l->width : 0; }
int box_w(const ListBox* l) { return (width_of(l) + 1) * txt_char_w - 4; }
int box_h(const ListBox* l) { return (rows_of(l) + 1) * txt_line_h + 8; }

bool is_item(const ListBox* l, int i) { return l->items != nullptr && i >= 0 && i < l->count; }
bool row_visible(const ListBox* l, int i) { return i - l->top >= 0 && i - l->top < rows_of(l); }

// The index as an 8-bit field; callers keep it within 0 .. 127.
int8_t index8(int i) { return static_cast<int8_t>(i); }

void draw_title_bar(const ListBox* l, int w) {
    for (int i = 0; i < TEXTURE_LINES; ++i) {
        const int16_t ty = clamp16(l->y + TEXTURE_FIRST + i * TEXTURE_STEP);
        gfx_line_styled(l->x, ty, clamp16(l->x + w), ty, DOTS, 0);
    }
    txt_goto(clamp16(l->x + TITLE_X), clamp16(l->y + TITLE_Y));
    txt_draw(l->title);
    ptr_guard(0);
    gfx_put_glyph(clamp16(l->x + w - DOWN_ARROW_FROM_RIGHT), clamp16(l->y + ARROW_TOP), CTL_GLYPH_LIST_DOWN.data(), COPY_PUT);
    gfx_put_glyph(clamp16(l->x + w - UP_ARROW_FROM_RIGHT), clamp16(l->y + ARROW_TOP), CTL_GLYPH_LIST_UP.data(), COPY_PUT);
    ptr_guard(1);
}

void set_rects(ListBox* l, int w, int h) {
    l->list_rect = {l->x, l->y, clamp16(l->x + w), clamp16(l->y + h - BOTTOM_MARGIN)};
    l->down_rect = {clamp16(l->x + w - DOWN_ARROW_FROM_RIGHT), clamp16(l->y + ARROW_TOP), clamp16(l->x + w - UP_ARROW_FROM_RIGHT - 1),
                    clamp16(l->y + ARROW_BOTTOM)};
    l->up_rect = {clamp16(l->x + w - UP_ARROW_FROM_RIGHT), clamp16(l->y + ARROW_TOP), clamp16(l->x + w - 1), clamp16(l->y + ARROW_BOTTOM)};
}

// The index of the first null entry among the first 256, at most 128; with
// no null among them the count stays (at most 128).
void count_items(ListBox* l) {
    int n = l->count;
    if (l->items == nullptr) {
        n = 0;
    } else {
        for (int i = 0; i < CTL_LIST_SCAN; ++i) {
            if (l->items[i] == nullptr) {
                n = i;
                break;
            }
        }
    }
    l->count = static_cast<uint16_t>(n > CTL_LIST_MAX_ITEMS ? CTL_LIST_MAX_ITEMS : n);
}

// Every visible row from top, the selected one inverse when asked.
void draw_rows(ListBox* l, bool highlight_selected) {
    for (int i = l->top; i < l->count && i - l->top < rows_of(l); ++i) {
        if (highlight_selected && i == l->selected) txt_set_style(TXT_STYLE_INVERSE);
        ctl_list_draw_item(l, clamp16(i));
        txt_set_style(TXT_STYLE_NORMAL);
    }
}

void draw_selected_inverse(ListBox* l) {
    txt_set_style(TXT_STYLE_INVERSE);
    ctl_list_draw_item(l, l->selected);
    txt_set_style(TXT_STYLE_NORMAL);
}

void press_up(ListBox* l) {
    gfx_invert_rect(l->up_rect);
    txt_set_style(TXT_STYLE_NORMAL);
    ctl_list_draw_item(l, l->selected);
    int selected = l->selected - 1;
    const bool scrolls = selected < l->top;
    if (scrolls) {
        int top = l->top - 1;
        if (top < 0) {
            top = 0;
            selected = 0;
        }
        l->top = index8(top);
    }
    if (selected < 0) selected = 0;  // an owner's negative selection
    l->selected = index8(selected);
    if (scrolls) draw_rows(l, false);
    draw_selected_inverse(l);
    gfx_invert_rect(l->up_rect);
}

void press_down(ListBox* l) {
    gfx_invert_rect(l->down_rect);
    ctl_list_draw_item(l, l->selected);
    txt_set_style(TXT_STYLE_NORMAL);
    int selected = l->selected < 0 ? 0 : l->selected + 1;
    if (selected >= l->count) {
        selected = l->count - 1;
        l->selected = index8(selected);
    } else {
        l->selected = index8(selected);
        if (selected - l->top >= rows_of(l)) {
            l->top = index8(l->top + 1);
            draw_rows(l, false);
        }
    }
    draw_selected_inverse(l);
    gfx_invert_rect(l->down_rect);
}

void press_row(ListBox* l, int16_t y) {
    ctl_list_draw_item(l, l->selected);
    int d = y - (l->list_rect.top + ROW_PRESS_OFFSET);
    if (d < 0) d = 0;
    int selected = l->top + d / txt_line_h - 1;
    if (selected < l->top) selected = l->top;
    if (selected < 0) selected = 0;
    if (selected >= l->count) selected = l->count - 1;
    l->selected = index8(selected);
    draw_selected_inverse(l);
}

}  // namespace

void ctl_list_draw(ListBox* l) {
    if (l == nullptr) return;
    const int w = box_w(l);
    const int h = box_h(l);
    gfx_clear_box(l->x, l->y, clamp16(l->x + w), clamp16(l->y + h), GFX_FRAME_SINGLE);
    draw_title_bar(l, w);
    set_rects(l, w, h);
    const int16_t sep = clamp16(l->y + txt_line_h + SEPARATOR_BELOW_LINE);
    gfx_line(l->x, sep, clamp16(l->x + w), sep, 0);
    gfx_line(l->x, clamp16(sep + 1), clamp16(l->x + w), clamp16(sep + 1), 0);
    count_items(l);
    if (l->selected > l->count || l->selected < 0) l->selected = 0;
    if (l->top > l->count || l->top < 0) l->top = 0;
    draw_rows(l, true);
}

void ctl_list_draw_item(ListBox* l, int16_t index) {
    if (l == nullptr || !is_item(l, index) || !row_visible(l, index)) return;
    char fitted[CTL_LIST_MAX_WIDTH + 1];
    txt_fit(l->items[index], fitted, static_cast<int16_t>(width_of(l)));
    const int row = index - l->top;
    txt_goto(clamp16(l->x + ROW_X), clamp16(l->y + txt_line_h + ROWS_BELOW_LINE + row * txt_line_h));
    txt_draw(fitted);
}

int16_t ctl_list_select(ListBox* l, int16_t index) {
    if (l == nullptr || l->count == 0) return 0;
    const int selected = std::clamp<int>(index, 0, l->count - 1);
    if (selected == l->selected) return 0;
    int top = l->top;
    if (selected < top) top = selected;
    if (selected >= top + rows_of(l)) top = selected - rows_of(l) + 1;
    if (top < 0) top = 0;
    const bool scrolls = top != l->top;
    txt_set_style(TXT_STYLE_NORMAL);
    if (!scrolls) ctl_list_draw_item(l, l->selected);
    l->selected = index8(selected);
    l->top = index8(top);
    if (scrolls)
        draw_rows(l, true);
    else
        draw_selected_inverse(l);
    return 1;
}

int16_t ctl_list_item_at(const ListBox* l, int16_t x, int16_t y) {
    if (l == nullptr) return -1;
    gfx_to_local(&x, &y);
    if (rect_contains(&l->list_rect, x, y) == 0) return -1;
    const int first_row_top = l->list_rect.top + ROW_PRESS_OFFSET + txt_line_h;
    if (y < first_row_top) return -1;
    const int row = (y - first_row_top) / txt_line_h;
    const int item = l->top + row;
    return row < rows_of(l) && item < l->count ? static_cast<int16_t>(item) : -1;
}

int16_t ctl_list_event(const Event* e, ListBox* l) {
    if (e == nullptr || l == nullptr) return 0;
    if (e->kind != EV_MOUSE || e->code != MOUSE_PRESS) return 0;
    int16_t x = e->x;
    int16_t y = e->y;
    gfx_to_local(&x, &y);
    if (rect_contains(&l->list_rect, x, y) == 0) return 0;
    if (l->count == 0) return 0;
    if (rect_contains(&l->up_rect, x, y) != 0)
        press_up(l);
    else if (rect_contains(&l->down_rect, x, y) != 0)
        press_down(l);
    else
        press_row(l, y);
    return 1;
}

}  // namespace somarik
