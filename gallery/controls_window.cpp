#include "gallery/controls_window.h"

#include <array>
#include <cstdio>
#include <initializer_list>

#include <somarik/dlg/dialog.h>
#include <somarik/gfx/prims.h>
#include <somarik/host/machine/machine.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

#include "gallery/picture.h"

namespace somarik {

GalleryControls gallery_controls{};

namespace {

// The window's body on the 640x400 screen; its title bar lies above it.
constexpr Rect WINDOW_RECT = {24, 48, 615, 383};

// ---- the layout, relative to the content's top-left corner
constexpr int16_t HEADING_Y = 6;
constexpr int16_t VALUES_X = 16;
constexpr int16_t VALUES_Y = 30;
constexpr int16_t VALUES_STEP = 24;  // the spin arrows are 17 pixels high
constexpr uint16_t VALUE_WIDTH = 7;  // every value area is 8 cells, so the arrows line up
constexpr int16_t SLIDERS_X = 212;  // the sliders' heading
constexpr int16_t SLIDER_Y = 54;
constexpr uint16_t SLIDER_LENGTH = 180;
constexpr int16_t VOLUME_X = 240;
constexpr int16_t BALANCE_X = 310;
constexpr int16_t LIST_X = 388;
constexpr int16_t LIST_Y = 6;
constexpr int8_t LIST_ROWS = 6;
constexpr int8_t LIST_WIDTH = 22;
constexpr int16_t NUMBERS_Y = 134;  // under the list box
constexpr int16_t NUMBERS_ROWS = 10;
constexpr int16_t NUMBERS_WIDTH = 20;
constexpr int32_t NUMBERS_COUNT = 1000000;
constexpr int16_t BUTTONS_HEADING_Y = 182;
constexpr int16_t TEXT_Y = 206;
constexpr uint16_t NAME_CHARS = 18;
constexpr int16_t CHECK_Y = 248;
constexpr int16_t PICTURE_Y = 272;
constexpr int16_t CAPTION_X = 56;
constexpr int16_t CAPTION_Y = 278;
constexpr int16_t HINT_Y = 312;
constexpr int16_t HINT_RIGHT = 560;

struct Heading {
    int16_t x, y;
    const char* text;
};
constexpr std::array<Heading, 3> HEADINGS = {{
    {VALUES_X, HEADING_Y, "Value fields"},
    {SLIDERS_X, HEADING_Y, "Sliders"},
    {VALUES_X, BUTTONS_HEADING_Y, "Text field and buttons"},
}};
constexpr const char* HINT_TEXT = "Tab: next control   Up, Down: step   Space: press   Esc: leave";

// The choice field's texts are of one length: a choice is not blanked before
// it is written, and its arrows follow the text.
constexpr const char* WAVES[] = {"Sine    ", "Square  ", "Saw     ", "Noise   "};
constexpr int16_t WAVE_LAST = 3;

struct Element {
    const char* name;
    const char* symbol;
};
constexpr std::array<Element, 20> ELEMENTS = {{
    {"Hydrogen", "H"},  {"Helium", "He"},    {"Lithium", "Li"},    {"Beryllium", "Be"},
    {"Boron", "B"},     {"Carbon", "C"},     {"Nitrogen", "N"},    {"Oxygen", "O"},
    {"Fluorine", "F"},  {"Neon", "Ne"},      {"Sodium", "Na"},     {"Magnesium", "Mg"},
    {"Aluminium", "Al"}, {"Silicon", "Si"},  {"Phosphorus", "P"},  {"Sulfur", "S"},
    {"Chlorine", "Cl"}, {"Argon", "Ar"},     {"Potassium", "K"},   {"Calcium", "Ca"},
}};
constexpr int ITEM_CHARS = 24;

// The list's texts, made once from the table: number, name, symbol.
std::array<std::array<char, ITEM_CHARS>, ELEMENTS.size()> item_texts{};
std::array<const char*, ELEMENTS.size() + 1> items{};  // ends with a null entry

// The text field edits in place within its length: the blanks are room to type.
constexpr char NAME_START[] = "Hello, SOMARIK    ";
static_assert(sizeof NAME_START == NAME_CHARS + 1);
char name_text[NAME_CHARS + 1] = {};

// A row of the numbers list: the number in decimal and in hex.
void number_row(int32_t index, char* text, int16_t size, void* user) {
    (void)user;
    std::snprintf(text, static_cast<size_t>(size), "%7ld  %05lXh", static_cast<long>(index), static_cast<long>(index));
}

void fill_items() {
    for (size_t i = 0; i < ELEMENTS.size(); ++i) {
        std::snprintf(item_texts[i].data(), item_texts[i].size(), "%2zu  %-12s %s", i + 1, ELEMENTS[i].name,
                      ELEMENTS[i].symbol);
        items[i] = item_texts[i].data();
    }
    items[ELEMENTS.size()] = nullptr;
}

// ---- the two buttons' handlers; the events come in screen coordinates

void draw_hints(int16_t shown) {
    gfx_clear_box(VALUES_X, HINT_Y, HINT_RIGHT, static_cast<int16_t>(HINT_Y + txt_line_h - 1), GFX_FRAME_NONE);
    if (shown == 0) return;
    txt_goto(VALUES_X, HINT_Y);
    txt_draw(HINT_TEXT);
}

// The check box: a press toggles its mark and the line of key hints.
int16_t toggle_hints(Event e, Button* b) {
    if (!ev_is_press(&e)) return 0;
    b->spare = b->spare != 0 ? 0 : 1;
    ctl_button_draw(b, b->spare);
    draw_hints(b->spare);
    return 1;
}

// The picture button acts like a push button: pressed on it and released on
// it. Its spare field holds the press until the release comes.
int16_t picture_clicked(Event e, Button* b) {
    if (ev_is_press(&e)) {
        b->spare = 1;
        return 0;
    }
    if (!ev_is_mouse(&e, MOUSE_RELEASE) || b->spare == 0) return 0;
    b->spare = 0;
    ctl_button_flash(b);
    dlg_notice("Hello from the palmtop!");
    return 1;
}

// ---- the records

void free_records(GalleryControls& c) {
    host::heap_free(c.window);
    for (ValueField* f : {c.decimal, c.hex, c.real}) host::heap_free(f);
    ctl_slider_free(c.volume);
    ctl_slider_free(c.balance);
    host::heap_free(c.hints);
    host::heap_free(c.picture);
    c = GalleryControls{};
}

int16_t value_row_y(int row) { return static_cast<int16_t>(VALUES_Y + row * VALUES_STEP); }

// The kinds without a constructor are filled in here.
ValueField static_field(int16_t kind, const char* label, int row) {
    ValueField f{};
    f.kind = kind;
    f.label = label;
    f.x = VALUES_X;
    f.y = value_row_y(row);
    f.width = VALUE_WIDTH;
    f.arrows = 1;
    return f;
}

// Tab walks the controls as they are laid out: the value fields, the
// sliders, the list, the text field and the two buttons. The list has the
// focus first.
void fill_focus(GalleryControls& c) {
    ctl_focus_init(&c.focus);
    for (ValueField* f : {c.decimal, c.hex, &c.longint, c.real, &c.choice, &c.power}) ctl_focus_add_value(&c.focus, f);
    for (Slider* s : {c.volume, c.balance}) ctl_focus_add_slider(&c.focus, s);
    ctl_focus_add_list(&c.focus, &c.elements);
    ctl_focus_add_view(&c.focus, &c.numbers);
    ctl_focus_add_text(&c.focus, &c.name);
    for (Button* b : {c.hints, c.picture}) ctl_focus_add_button(&c.focus, b);
    ctl_focus_set_control(&c.focus, &c.elements);
}

// Made on the window's first call. False when the heap cannot supply them
// all; then none is kept.
bool create_records(GalleryControls& c) {
    c.window = win_new_at(" Controls ", WINDOW_RECT, 0);
    if (c.window != nullptr) c.window->proc = gallery_controls_window;

    c.decimal = ctl_int_new("Decimal ", VALUES_X, value_row_y(0), VALUE_WIDTH, -999, 999, 42, 1);
    c.hex = ctl_hex_new("Hex     ", VALUES_X, value_row_y(1), VALUE_WIDTH, 0, 0xFFFF, 0x1F80, 1);
    c.longint = static_field(VF_LONG, "Long    ", 2);
    c.longint.value.l = 70000;
    c.real = ctl_real_new("Real    ", VALUES_X, value_row_y(3), VALUE_WIDTH, 0.0, 10.0, 2.5, 1, "%-7.2f");
    c.choice = static_field(VF_CHOICE, "Wave    ", 4);
    c.choice.min.choices = WAVES;
    c.choice.max.i = WAVE_LAST;
    c.choice.value.i = 1;
    c.power = static_field(VF_SWITCH, "Power   ", 5);
    c.power.value.i = 1;
    ctl_set_real_step(0.25f);

    c.volume = ctl_slider_new("Volume", VOLUME_X, SLIDER_Y, SLIDER_LENGTH, 0, 100, 70);
    c.balance = ctl_slider_new("Balance", BALANCE_X, SLIDER_Y, SLIDER_LENGTH, -50, 50, -10);

    fill_items();
    c.elements = ListBox{};
    c.elements.x = LIST_X;
    c.elements.y = LIST_Y;
    c.elements.title = "Elements";
    c.elements.items = items.data();
    c.elements.rows = LIST_ROWS;
    c.elements.width = LIST_WIDTH;

    c.numbers = ListView{};
    c.numbers.x = LIST_X;
    c.numbers.y = NUMBERS_Y;
    c.numbers.width = NUMBERS_WIDTH;
    c.numbers.rows = NUMBERS_ROWS;
    c.numbers.count = NUMBERS_COUNT;
    c.numbers.row_text = number_row;

    std::snprintf(name_text, sizeof name_text, "%s", NAME_START);
    c.name = TextField{};
    c.name.text = name_text;
    c.name.x = VALUES_X;
    c.name.y = TEXT_Y;
    c.name.max_len = NAME_CHARS;

    c.hints = ctl_button_new(BTN_CHECK, "Show key hints", VALUES_X, CHECK_Y, toggle_hints, 1, 0, 0);
    c.picture = ctl_button_new(BTN_ICON, reinterpret_cast<const char*>(GALLERY_PALMTOP.data()), VALUES_X,
                               PICTURE_Y, picture_clicked, 0, 0, 0);

    const bool all = c.window != nullptr && c.decimal != nullptr && c.hex != nullptr && c.real != nullptr &&
                     c.volume != nullptr && c.balance != nullptr && c.hints != nullptr && c.picture != nullptr;
    if (!all) {
        free_records(c);
        return false;
    }
    fill_focus(c);
    return true;
}

// ---- drawing

void draw_content(GalleryControls& c) {
    win_content_clip(c.window);
    win_clear_content(c.window);
    txt_set_style(TXT_STYLE_BOLD);
    for (const Heading& h : HEADINGS) {
        txt_goto(h.x, h.y);
        txt_draw(h.text);
    }
    txt_set_style(TXT_STYLE_NORMAL);
    for (ValueField* f : {c.decimal, c.hex, &c.longint, c.real, &c.choice, &c.power}) ctl_value_redraw(f, 0);
    ctl_slider_draw(c.volume);
    ctl_slider_draw(c.balance);
    ctl_list_draw(&c.elements);
    ctl_view_draw(&c.numbers);
    ctl_text_draw(&c.name);
    ctl_button_draw(c.hints, c.hints->spare);
    ctl_button_show(c.picture);
    txt_goto(CAPTION_X, CAPTION_Y);
    txt_draw("<- a picture button");
    draw_hints(c.hints->spare);
    ctl_focus_draw(&c.focus);
}

// ---- the keys the focused control leaves

void show_selected_element(const ListBox& l) {
    if (l.selected < 0 || l.selected >= static_cast<int>(ELEMENTS.size())) return;
    const Element& e = ELEMENTS[static_cast<size_t>(l.selected)];
    char text[40];
    std::snprintf(text, sizeof text, "Chosen: %s (%s)", e.name, e.symbol);
    dlg_notice(text);
}

void show_chosen_number(const ListView& v) {
    if (v.selected < 0) return;
    char text[40];
    std::snprintf(text, sizeof text, "Chosen: %ld (%lXh)", static_cast<long>(v.selected), static_cast<long>(v.selected));
    dlg_notice(text);
}

// Enter on a list shows its selected row.
void handle_key(GalleryControls& c, const Event& e) {
    if (ctl_focus_key(&c.focus, e) != 0) return;
    if (e.code != KEY_ENTER) return;
    if (ctl_focus_is(&c.focus, &c.elements) != 0) show_selected_element(c.elements);
    if (ctl_focus_is(&c.focus, &c.numbers) != 0) show_chosen_number(c.numbers);
}

// ---- the mouse

bool pressed_on(const Event& e, const Button* b) {
    Rect r = b->rect;
    rect_to_abs(&r);
    return ev_is_press(&e) && rect_contains(&r, e.x, e.y) != 0;
}

// Each control takes the mouse events it answers; they do not overlap, so the
// first that takes one ends the offer. (A quick second press comes as a press
// followed by MOUSE_DOUBLE, which every control here but the numbers list
// leaves alone.) Returns the control that took it.
const void* offer_mouse(GalleryControls& c, const Event& e) {
    for (ValueField* f : {c.decimal, c.hex, &c.longint, c.real, &c.choice, &c.power})
        if (ctl_value_event(e, f) != 0) return f;
    // A slider runs its loop until the next release: only a press starts one,
    // so a release that ends somewhere else never leaves a slider waiting.
    if (ev_is_press(&e))
        for (Slider* s : {c.volume, c.balance})
            if (ctl_slider_event(e, s) != 0) return s;
    if (ctl_list_event(&e, &c.elements) != 0) return &c.elements;
    // The numbers list follows a press on its bar until the release; a double
    // press on its selected row chooses it.
    if (const int16_t taken = ctl_view_event(&e, &c.numbers)) {
        if (taken == CTL_VIEW_CHOSEN) show_chosen_number(c.numbers);
        return &c.numbers;
    }
    if (ctl_text_event(e, &c.name) != 0) return &c.name;
    const void* taken = pressed_on(e, c.hints) ? c.hints : pressed_on(e, c.picture) ? c.picture : nullptr;
    ctl_button_event(e, c.hints);
    ctl_button_event(e, c.picture);
    if (ev_is_mouse(&e, MOUSE_RELEASE)) c.picture->spare = 0;  // a release anywhere ends a press on the picture
    return taken;
}

}  // namespace

int16_t gallery_controls_window(Event received) {
    (void)received;  // every call opens the window (CMD_OPEN)
    GalleryControls& c = gallery_controls;
    if (c.window == nullptr && !create_records(c)) {
        dlg_notice("No memory for the controls");
        return 1;
    }
    Event e;
    ev_set(&e, EV_COMMAND, CMD_OPEN);
    for (;;) {
        if (ev_is_command(&e, CMD_OPEN)) {
            if (win_open(c.window) == 0) return 1;  // the window table is full
            draw_content(c);
        } else if (ev_is_command(&e, CMD_KEY_MOVE)) {
            win_move(c.window);
        } else if (ev_is_command(&e, CMD_KEY_RESIZE)) {
            win_resize(c.window);
        } else if (ev_is_command(&e, CMD_LEAVE) || ev_is_key(&e, KEY_ESC)) {
            ctl_focus_hide(&c.focus);  // the mark shows in the active window only
            win_deactivate(c.window);
            return 1;
        } else if (ev_is_command(&e, CMD_CLOSE) || ev_is_key(&e, KEY_BACKSPACE)) {
            win_close(c.window);
            return 1;
        } else if (e.kind == EV_KEY) {
            handle_key(c, e);
        } else if (e.kind == EV_MOUSE) {
            // The control the mouse worked takes the focus.
            if (const void* taken = offer_mouse(c, e)) ctl_focus_set_control(&c.focus, taken);
        }
        win_next_event(&e, c.window, 0);
    }
}

void gallery_controls_reset_state() {
    gallery_controls = GalleryControls{};
    items.fill(nullptr);
}

}  // namespace somarik
