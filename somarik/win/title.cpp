// The title on the title bar: a copy of at most WIN_TITLE_MAX characters, cut
// to its first four and ".." when it is wider than the bar allows, centred
// over the bar with its top 18 rows above the body; and a new title shown.
#include <cstring>

#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr int16_t TITLE_ROOM = 48;  // bar width kept free of title text
constexpr int TITLE_CUT_KEEP = 4;
constexpr char TITLE_CUT_MARK[] = "..";
constexpr int16_t TITLE_TEXT_RISE = 18;  // text top above rect.top

// W of the active look: the outer frame's right edge relative to its left.
int32_t bar_span(const Window* w) { return static_cast<int32_t>(w->rect.right) - w->rect.left - 1; }

int32_t floor_half(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

int16_t win_title_text(const Window* w, char out[WIN_TITLE_MAX + 1]) {
    int n = 0;
    while (n < WIN_TITLE_MAX && w->title[n] != '\0') {
        out[n] = w->title[n];
        ++n;
    }
    out[n] = '\0';
    // Compared as unsigned 16-bit numbers: a bar narrower than the free room
    // never cuts the title.
    const auto width = static_cast<uint16_t>(n * txt_char_w);
    const auto room = static_cast<uint16_t>(bar_span(w) - TITLE_ROOM);
    if (width > room) {
        if (n > TITLE_CUT_KEEP) n = TITLE_CUT_KEEP;
        std::memcpy(out + n, TITLE_CUT_MARK, sizeof TITLE_CUT_MARK);
        n += static_cast<int>(sizeof TITLE_CUT_MARK) - 1;
    }
    return static_cast<int16_t>(n);
}

void win_draw_title(const Window* w) {
    txt_set_style(TXT_STYLE_NORMAL);
    char text[WIN_TITLE_MAX + 1];
    const int32_t width = static_cast<int32_t>(win_title_text(w, text)) * txt_char_w;
    const int32_t x = w->rect.left + floor_half(bar_span(w) - width);
    // A place the 16-bit text cursor cannot hold is not drawn at all.
    if (x < INT16_MIN || x + width > INT16_MAX) return;
    txt_goto_abs(static_cast<int16_t>(x), add16(w->rect.top, -TITLE_TEXT_RISE));
    txt_draw_abs(text);
}

int16_t win_set_title(Window* w, const char* title) {
    if (w == nullptr) return 0;
    win_copy_title(w->title, title != nullptr ? title : "");
    if (w->state == WIN_ACTIVE && win_in_stack(w))
        win_draw_active_frame(w);
    else if (w->state == WIN_INACTIVE)
        win_redraw(w);
    return 1;
}

}  // namespace somarik
