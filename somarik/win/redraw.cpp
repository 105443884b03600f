// Redrawing a window in place: its procedure draws it again, clipped to the
// parts of its frame that no window above it covers, while the stacking
// order, the Window menu, the active window and the events already queued
// stay as they were.
#include <algorithm>
#include <iterator>

#include <somarik/gfx/context.h>
#include <somarik/input/event.h>
#include <somarik/input/event_internal.h>
#include <somarik/text/style.h>
#include <somarik/win/geometry_internal.h>
#include <somarik/win/window_internal.h>

namespace somarik {

namespace {

// The visible parts of a frame: horizontal bands between the edges of the
// frames above it, each band cut into the runs no frame covers. Bands of one
// run each are joined where they meet. At most 2 * 16 + 2 edges make the
// bands, and each band has at most 16 runs.
constexpr int MAX_COVERS = WIN_STACK_SLOTS;
constexpr int MAX_EDGES = 2 * MAX_COVERS + 2;
constexpr int MAX_PIECES = (MAX_EDGES - 1) * (MAX_COVERS + 1);

struct Pieces {
    Rect r[MAX_PIECES];
    int n = 0;
};

void add_piece(Pieces& p, int left, int top, int right, int bottom) {
    for (int i = 0; i < p.n; ++i) {
        Rect& q = p.r[i];
        if (q.left == left && q.right == right && q.bottom + 1 == top) {
            q.bottom = static_cast<int16_t>(bottom);
            return;
        }
    }
    p.r[p.n++] = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                  static_cast<int16_t>(bottom)};
}

struct Covers {
    Rect r[MAX_COVERS];
    int n = 0;
};

// The frames of the visible windows above w, each cut to area.
Covers covers_above(const Window* w, const Rect& area) {
    Covers c;
    const int last = std::min<int>(win_top, WIN_STACK_SLOTS - 1);
    int i = 0;
    while (i <= last && win_stack[i] != w) ++i;
    for (++i; i <= last; ++i) {
        const Window* x = win_stack[i];
        if (x == nullptr || x->state == WIN_HIDDEN) continue;
        const Rect frame = win_frame_rect(x);
        Rect part;
        if (rect_intersect(&frame, &area, &part) != 0) c.r[c.n++] = part;
    }
    return c;
}

// The runs of one band [top, bottom] of area that no cover spanning the band takes.
void add_band(Pieces& p, const Rect& area, const Covers& c, int top, int bottom) {
    int lefts[MAX_COVERS];
    int rights[MAX_COVERS];
    int n = 0;
    for (int i = 0; i < c.n; ++i) {
        if (c.r[i].top > top || c.r[i].bottom < bottom) continue;
        lefts[n] = c.r[i].left;
        rights[n] = c.r[i].right;
        // Kept in order of the left edge.
        for (int j = n; j > 0 && lefts[j - 1] > lefts[j]; --j) {
            std::swap(lefts[j - 1], lefts[j]);
            std::swap(rights[j - 1], rights[j]);
        }
        ++n;
    }
    int x = area.left;
    for (int i = 0; i < n; ++i) {
        if (lefts[i] > x) add_piece(p, x, top, lefts[i] - 1, bottom);
        x = std::max(x, rights[i] + 1);
    }
    if (x <= area.right) add_piece(p, x, top, area.right, bottom);
}

Pieces visible_pieces(const Window* w, const Rect& area) {
    const Covers c = covers_above(w, area);
    int edges[MAX_EDGES];
    int n = 0;
    edges[n++] = area.top;
    edges[n++] = area.bottom + 1;
    for (int i = 0; i < c.n; ++i) {
        edges[n++] = c.r[i].top;
        edges[n++] = c.r[i].bottom + 1;
    }
    std::sort(edges, edges + n);
    n = static_cast<int>(std::unique(edges, edges + n) - edges);
    Pieces p;
    for (int i = 0; i + 1 < n; ++i) add_band(p, area, c, edges[i], edges[i + 1] - 1);
    return p;
}

// What a procedure's opening changes and the redraw puts back: the stacking
// order, the Window menu, the window's state, and the caller's drawing port.
struct Kept {
    Window* stack[WIN_STACK_SLOTS];
    int16_t top;
    MenuItem menu[WIN_MENU_ENTRIES + 1];
    int16_t state;
    Rect viewport;
    Rect clip;
    int16_t origin_x, origin_y;
    int16_t local_x, local_y, screen_x, screen_y;
    uint16_t style;
};

Kept keep(const Window* w) {
    Kept k{};
    std::copy(std::begin(win_stack), std::end(win_stack), std::begin(k.stack));
    k.top = win_top;
    std::copy(std::begin(win_menu_items), std::end(win_menu_items), std::begin(k.menu));
    k.state = w->state;
    k.viewport = gfx_viewport;
    k.clip = gfx_clip;
    k.origin_x = gfx_origin_x;
    k.origin_y = gfx_origin_y;
    k.local_x = txt_local_x;
    k.local_y = txt_local_y;
    k.screen_x = txt_screen_x;
    k.screen_y = txt_screen_y;
    k.style = txt_style;
    return k;
}

void put_back(const Kept& k, Window* w) {
    std::copy(std::begin(k.stack), std::end(k.stack), std::begin(win_stack));
    win_top = k.top;
    std::copy(std::begin(k.menu), std::end(k.menu), std::begin(win_menu_items));
    w->state = k.state;
    gfx_set_viewport(k.viewport.left, k.viewport.top, k.viewport.right, k.viewport.bottom);
    gfx_set_origin(k.origin_x, k.origin_y);
    gfx_set_clip(k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
    txt_goto(k.local_x, k.local_y);
    txt_goto_abs(k.screen_x, k.screen_y);
    txt_set_style(k.style);
}

// The events waiting in the queue, set aside so that the CMD_LEAVE posted for
// the procedure is the first event it takes.
struct Queued {
    Event e[EV_QUEUE_SLOTS];
    int n = 0;
};

Queued take_all_queued() {
    Queued q;
    while (q.n < EV_QUEUE_SLOTS && ev_take_queued(&q.e[q.n]) != 0) ++q.n;
    return q;
}

void post_all(const Queued& q) {
    for (int i = 0; i < q.n; ++i) ev_post(q.e[i].kind, q.e[i].code, q.e[i].x, q.e[i].y);
}

// One call of the procedure, clipped to one piece: it opens and draws the
// window, takes the queued CMD_LEAVE and returns. Leaving draws an inactive
// window's inactive look; the active window keeps its active one.
void redraw_piece(Window* w, const Rect& piece) {
    gfx_set_viewport(piece.left, piece.top, piece.right, piece.bottom);
    ev_post_cmd(CMD_LEAVE);
    w->proc(Event{EV_COMMAND, CMD_OPEN, 0, 0});
}

}  // namespace

int16_t win_redraw(Window* w) {
    if (!win_shown_with_proc(w)) return 0;
    const Kept kept = keep(w);
    const Rect frame = win_frame_rect(w);
    Rect area;
    const bool shown = rect_intersect(&frame, &kept.viewport, &area) != 0;
    const Pieces pieces = shown ? visible_pieces(w, area) : Pieces{};
    const Queued waiting = take_all_queued();
    win_redraw_in_place = kept.state == WIN_ACTIVE ? WIN_REDRAW_OF_ACTIVE : WIN_REDRAW_OF_INACTIVE;
    for (int i = 0; i < pieces.n; ++i) redraw_piece(w, pieces.r[i]);
    win_redraw_in_place = 0;
    const Queued posted = take_all_queued();
    post_all(waiting);
    post_all(posted);
    put_back(kept, w);
    return 1;
}

}  // namespace somarik
