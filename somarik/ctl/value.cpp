// Value fields: formatting and drawing the value with its spin arrows,
// stepping it within its limits, and the arrows' answer to the mouse.
#include <somarik/ctl/value.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include <somarik/ctl/glyphs_internal.h>
#include <somarik/gfx/context.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/int16_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/host/machine/machine.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>

namespace somarik {

float ctl_real_step = 1.0f;

namespace {

constexpr size_t TEXT_BYTES = VF_TEXT_MAX + 1;
constexpr uint16_t REPEAT_DELAY_MS = 60;  // after a press, before repetition starts
constexpr uint16_t STEP_DELAY_MS = 10;  // after every step
constexpr int16_t SPIN_SPLIT = 8;  // the row where the arrows' two halves meet
constexpr int16_t SPIN_RIGHT = 12;
constexpr int16_t SPIN_BOTTOM = 16;
constexpr const char* FALLBACK_REAL_FORMAT = "%g";


// A position that does not fit 16 bits is held at the nearer end.
int16_t saturate16(long v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

// Doubles beyond single precision's range become its largest value of their
// sign (a plain conversion would be undefined there).
float to_single(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool is_real_conversion(char c) { return c != '\0' && std::strchr("fFeEgGaA", c) != nullptr; }

// True when the format takes exactly one double: one conversion of f, e, g
// or a with optional flags, width and precision written as digits (no '*'),
// and otherwise only plain characters and "%%".
bool real_format_ok(const char* format) {
    if (format == nullptr) return false;
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (is_flag(*p)) ++p;
        while (is_digit(*p)) ++p;
        if (*p == '.') {
            ++p;
            while (is_digit(*p)) ++p;
        }
        if (*p == 'l') ++p;  // no effect on a double
        if (!is_real_conversion(*p)) return false;
        ++conversions;
    }
    return conversions == 1;
}

// The value as text, cut to VF_TEXT_MAX characters, and the character cells
// of the value area blanked under it: the field's width and one more, or for
// a real the formatted length and one more.
struct ValueText {
    char text[TEXT_BYTES];
    long area_cells;
};

ValueText format_value(const ValueField* f) {
    ValueText t{};
    t.area_cells = static_cast<long>(f->width) + 1;
    switch (f->kind) {
    case VF_INT: std::snprintf(t.text, sizeof t.text, "%d", f->value.i); break;
    case VF_HEX: std::snprintf(t.text, sizeof t.text, "%X", static_cast<unsigned>(f->value.u)); break;
    case VF_LONG: std::snprintf(t.text, sizeof t.text, "%ld", static_cast<long>(f->value.l)); break;
    case VF_REAL: {
        const char* format = real_format_ok(f->format) ? f->format : FALLBACK_REAL_FORMAT;
        // The format was checked above: one double and nothing else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(t.text, sizeof t.text, format, static_cast<double>(f->value.r));
#pragma GCC diagnostic pop
        t.area_cells = static_cast<long>(std::strlen(t.text)) + 1;
        break;
    }
    case VF_SWITCH: std::snprintf(t.text, sizeof t.text, "%s", f->value.i != 0 ? "ON " : "OFF"); break;
    default: break;
    }
    return t;
}

// The arrows at (cx, cy), and the two halves' rectangles from there.
void draw_arrows(ValueField* f, int16_t cx, int16_t cy) {
    ptr_guard(0);
    gfx_put_glyph(cx, cy, CTL_GLYPH_SPIN.data(), COPY_PUT);
    ptr_guard(1);
    cy = wrap16(cy - static_cast<int8_t>(CTL_GLYPH_SPIN[1]));
    f->up_rect = {cx, cy, wrap16(cx + SPIN_RIGHT), wrap16(cy + SPIN_SPLIT)};
    f->down_rect = {cx, wrap16(cy + SPIN_SPLIT), wrap16(cx + SPIN_RIGHT), wrap16(cy + SPIN_BOTTOM)};
}

// The choice text of the field's index, or null when the index lies outside
// 0 .. max or there is no list.
const char* choice_text(const ValueField* f) {
    if (f->min.choices == nullptr || f->value.i < 0 || f->value.i > f->max.i) return nullptr;
    return f->min.choices[f->value.i];
}

size_t length_of(const char* s) { return s != nullptr ? std::strlen(s) : 0; }

ValueField* new_field(int16_t kind, const char* label, int16_t x, int16_t y, uint16_t width, uint8_t arrows) {
    void* block = host::heap_alloc(sizeof(ValueField));
    if (block == nullptr) return nullptr;
    auto* f = new (block) ValueField{};
    f->kind = kind;
    f->label = label;
    f->x = x;
    f->y = y;
    f->width = width;
    f->arrows = arrows;
    return f;
}

// Steps by one: up (+1) not above hi, or down (-1) not below lo.
int step_up(int v, int hi) { return v + 1 > hi ? hi : v + 1; }
int step_down(int v, int lo) { return v - 1 < lo ? lo : v - 1; }

// A long steps without limits, but stays a long at its ends.
int32_t long_up(int32_t v) { return v == INT32_MAX ? v : v + 1; }
int32_t long_down(int32_t v) { return v == INT32_MIN ? v : v - 1; }

int16_t toggled(int v) { return wrap16(v & 1); }

}  // namespace

ValueField* ctl_int_new(const char* label, int16_t x, int16_t y, uint16_t width, int16_t min, int16_t max,
                        int16_t value, uint8_t arrows) {
    ValueField* f = new_field(VF_INT, label, x, y, width, arrows);
    if (f == nullptr) return nullptr;
    f->min.i = min;
    f->max.i = max;
    f->value.i = value;
    return f;
}

ValueField* ctl_hex_new(const char* label, int16_t x, int16_t y, uint16_t width, uint16_t min, uint16_t max,
                        uint16_t value, uint8_t arrows) {
    ValueField* f = new_field(VF_HEX, label, x, y, width, arrows);
    if (f == nullptr) return nullptr;
    f->min.u = min;
    f->max.u = max;
    f->value.u = value;
    return f;
}

ValueField* ctl_real_new(const char* label, int16_t x, int16_t y, uint16_t width, double min, double max,
                         double value, uint8_t arrows, const char* format) {
    ValueField* f = new_field(VF_REAL, label, x, y, width, arrows);
    if (f == nullptr) return nullptr;
    f->min.r = to_single(min);
    f->max.r = to_single(max);
    f->value.r = to_single(value);
    f->format = format;
    return f;
}

void ctl_value_draw(ValueField* f, int16_t highlight) {
    if (f == nullptr) return;
    if (f->kind == VF_CHOICE) {
        ctl_choice_draw(f, highlight);
        return;
    }
    const ValueText t = format_value(f);
    txt_goto(f->x, f->y);
    txt_draw(f->label);
    if (highlight != 0) txt_set_style(TXT_STYLE_INVERSE);
    const int16_t cx = txt_x();
    const int16_t cy = txt_y();
    txt_spaces(saturate16(t.area_cells));
    txt_goto(cx, cy);
    txt_draw(t.text);
    const int16_t arrows_x = saturate16(cx + t.area_cells * txt_char_w);
    if (f->arrows != 0) {
        draw_arrows(f, arrows_x, cy);
    } else {
        f->up_rect = {0, 0, 0, 0};
        f->down_rect = {0, 0, 0, 0};
    }
}

void ctl_choice_draw(ValueField* f, int16_t highlight) {
    if (f == nullptr) return;
    const char* text = choice_text(f);
    txt_goto(f->x, f->y);
    txt_draw(f->label);
    if (highlight != 0) txt_set_style(TXT_STYLE_INVERSE);
    txt_draw(text);
    if (f->arrows == 0) return;
    const long cells = static_cast<long>(length_of(text) + length_of(f->label));
    draw_arrows(f, saturate16(f->x + cells * txt_char_w), f->y);
}

void ctl_value_show(ValueField* f) { ctl_value_draw(f, 0); }

void ctl_value_redraw(ValueField* f, int16_t highlight) {
    ctl_value_draw(f, highlight);
    txt_set_style(TXT_STYLE_NORMAL);
}

void ctl_value_up(ValueField* f) {
    if (f == nullptr) return;
    switch (f->kind) {
    case VF_INT: f->value.i = wrap16(step_up(f->value.i, f->max.i)); break;
    case VF_HEX: f->value.u = static_cast<uint16_t>(step_up(f->value.u, f->max.u)); break;
    case VF_LONG: f->value.l = long_up(f->value.l); break;
    case VF_REAL: {
        const float v = f->value.r + ctl_real_step;
        f->value.r = v > f->max.r ? f->max.r : v;
        break;
    }
    case VF_CHOICE: f->value.i = wrap16(step_up(f->value.i, f->max.i)); break;
    case VF_SWITCH: f->value.i = toggled(f->value.i + 1); break;
    default: break;
    }
    ctl_value_redraw(f, 1);
}

void ctl_value_down(ValueField* f) {
    if (f == nullptr) return;
    switch (f->kind) {
    case VF_INT: f->value.i = wrap16(step_down(f->value.i, f->min.i)); break;
    case VF_HEX: f->value.u = static_cast<uint16_t>(step_down(f->value.u, f->min.u)); break;
    case VF_LONG: f->value.l = long_down(f->value.l); break;
    case VF_REAL: {
        const float v = f->value.r - ctl_real_step;
        f->value.r = v < f->min.r ? f->min.r : v;
        break;
    }
    case VF_CHOICE: f->value.i = wrap16(step_down(f->value.i, 0)); break;
    case VF_SWITCH: f->value.i = toggled(f->value.i - 1); break;
    default: break;
    }
    ctl_value_redraw(f, 1);
}

int16_t ctl_value_event(Event e, ValueField* f) {
    if (f == nullptr || f->arrows == 0) return 0;
    gfx_to_local(&e.x, &e.y);
    const bool in_up = rect_contains(&f->up_rect, e.x, e.y) != 0;
    const bool in_down = rect_contains(&f->down_rect, e.x, e.y) != 0;
    if (!in_up && !in_down) return 0;
    if (e.kind != EV_MOUSE) return 0;
    if (e.code == MOUSE_RELEASE) {
        ctl_value_show(f);
        ptr_guard(0);
        ptr_guard(1);
        return 0;
    }
    if (e.code != MOUSE_PRESS && e.code != MOUSE_HELD) return 0;
    int16_t result = 0;
    if (in_up) {
        ctl_value_up(f);
        result = 1;
    }
    if (in_down) {
        ctl_value_down(f);
        result = 1;
    }
    if (e.code == MOUSE_PRESS) host::clock_delay(REPEAT_DELAY_MS);
    ev_idle();
    host::clock_delay(STEP_DELAY_MS);
    ptr_guard(0);
    ptr_guard(1);
    return result;
}

void ctl_set_real_step(float step) { ctl_real_step = step; }

void ctl_value_reset_state() { ctl_real_step = 1.0f; }

}  // namespace somarik
