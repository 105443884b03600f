// Window records: made from the heap, copied, placed, and the active-window
// pointer. The application owns every record; the manager never frees one.
#include <algorithm>
#include <cstring>
#include <new>

#include <somarik/host/machine/machine.h>
#include <somarik/win/window.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

constexpr char DEFAULT_TITLE[] = "Untitled";
constexpr Rect DEFAULT_RECT = {80, 80, 380, 280};
constexpr int16_t DEFAULT_MIN = 0;
constexpr int16_t DEFAULT_MAX = 100;

ScrollBar default_bar() {
    ScrollBar sb{};
    sb.min = DEFAULT_MIN;
    sb.max = DEFAULT_MAX;
    sb.value = DEFAULT_MIN;
    return sb;
}

}  // namespace

// Copies at most WIN_TITLE_MAX characters and then the terminator, so dst needs room for
// WIN_TITLE_MAX + 1. A longer title is cut silently.
void win_copy_title(char* dst, const char* src) {
    const char* end = std::find(src, src + WIN_TITLE_MAX, '\0');
    const auto n = static_cast<size_t>(end - src);
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

Window* win_new(uint16_t flags) {
    void* block = host::heap_alloc(sizeof(Window));
    if (block == nullptr) return nullptr;
    // The heap block is raw memory; constructing the record in it gives the fields not set below
    // their start values.
    Window* w = new (block) Window{};
    win_copy_title(w->title, DEFAULT_TITLE);
    w->rect = DEFAULT_RECT;
    w->state = WIN_HIDDEN;
    w->proc = nullptr;
    w->flags = flags;
    w->vbar = default_bar();
    w->hbar = default_bar();
    return w;
}

// A null title keeps "Untitled"; rect is stored as given, with no check of its size or edge order.
Window* win_new_at(const char* title, Rect rect, uint16_t flags) {
    Window* w = win_new(flags);
    if (w == nullptr) return nullptr;
    if (title != nullptr) win_copy_title(w->title, title);
    w->rect = rect;
    return w;
}

// The copy shares the original's procedure, and Window menu entries are keyed by procedure:
// opening the copy relabels an entry the original already has instead of adding one.
Window* win_copy(const Window* w) {
    if (w == nullptr) return nullptr;
    void* block = host::heap_alloc(sizeof(Window));
    if (block == nullptr) return nullptr;
    Window* copy = new (block) Window(*w);
    // The original may be on the screen, but the copy has no slot in the stacking table until it
    // is opened.
    copy->state = WIN_HIDDEN;
    return copy;
}

int16_t win_set_rect(int16_t left, int16_t top, int16_t right, int16_t bottom, Window* w) {
    if (w == nullptr) return 0;
    w->rect = {left, top, right, bottom};
    return 1;
}

void win_set_active(Window* w) { win_active = w; }

void win_clear_active() { win_active = nullptr; }

}  // namespace somarik
