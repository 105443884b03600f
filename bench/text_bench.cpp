// Glyph drawing and the text writers: single characters of the built-in font
// in every style, a full 80-character line through the guarded writer, a
// window's text under its clip rectangle, and double-byte characters from
// the installed 16x16 font.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <somarik/gfx/context.h>
#include <somarik/gfx/pointer.h>
#include <somarik/text/dbcs.h>
#include <somarik/text/glyph.h>
#include <somarik/text/writer.h>
#include <somarik/win/window.h>

#include "app/demo_texts.h"
#include "bench/bench_support.h"
#include "bench/groups.h"

namespace somarik::bench {

namespace {

constexpr int GLYPHS = 256;  // characters drawn per iteration
constexpr int CELL_W = 8;
constexpr int CELL_H = 16;
constexpr int LINE_CHARS = 80;

struct Placed {
    int16_t x, y;
    uint16_t code;
};

// Random printable characters at random places that keep the whole cell
// (9 pixels wide in bold) on the screen; aligned places start at a byte.
std::vector<Placed> random_places(bool aligned, int width, uint64_t seed) {
    Random rng(seed);
    std::vector<Placed> out(GLYPHS);
    for (Placed& p : out) {
        int x = rng.between(0, 639 - width);
        if (aligned) {
            x &= ~7;
        } else if ((x & 7) == 0) {
            x += 1 + rng.between(0, 6);
            if (x > 639 - width) x -= 8;
        }
        p.x = static_cast<int16_t>(x);
        p.y = static_cast<int16_t>(rng.between(0, 199 - CELL_H));
        p.code = static_cast<uint16_t>(rng.between(0x21, 0x7E));
    }
    return out;
}

void glyphs(benchmark::State& state, uint16_t style, bool aligned) {
    BenchMachine m;
    start_screen();
    const std::vector<Placed> places = random_places(aligned, CELL_W + 1, 100 + style);
    for (auto _ : state)
        for (const Placed& p : places) txt_draw_char_abs(p.x, p.y, p.code, style);
    set_units(state, GLYPHS, "glyph");
}

std::string eighty_characters() {
    std::string s;
    for (int i = 0; i < LINE_CHARS; ++i) s += static_cast<char>('!' + (i * 37) % 94);
    return s;
}

// txt_draw_abs of one screen-wide line, pointer guard included: with the
// mouse driver the guard hides and shows the pointer, without it the guard
// finds no pointer to hide.
void line80(benchmark::State& state, bool mouse, int16_t x) {
    BenchMachine m(mouse);
    start_screen();
    if (mouse) ptr_init();
    const std::string text = eighty_characters();
    for (auto _ : state) {
        txt_goto_abs(x, 100);
        txt_draw_abs(text.c_str());
    }
    set_units(state, LINE_CHARS, "character");
}

// Characters of a text as the writers draw them: a double-byte pair counts
// once, line feeds not at all.
int characters_of(const char* text) {
    int n = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
        if (*p == '\n') continue;
        if (txt_is_lead_byte(*p) && p[1] != 0) ++p;
        ++n;
    }
    return n;
}

// The text of " Message - 1 " (double-byte, katakana and ASCII) written into
// its window's content area by the local writer, every glyph tested against
// the clip rectangle. With `narrowed`, the device viewport is cut to the
// window's left half, as while a hide redraws the uncovered part, so the
// glyphs across its edge are cropped.
void window_text(benchmark::State& state, bool narrowed) {
    BenchMachine m;
    start_screen();
    Window* w = win_new_at(" Message - 1 ", Rect{30, 50, 330, 170}, 0);
    if (w == nullptr) {
        state.SkipWithError("no memory for the window record");
        return;
    }
    if (narrowed) gfx_set_viewport(30, 30, 180, 170);
    for (auto _ : state) {
        win_content_clip(w);
        txt_goto(10, 10);
        txt_draw(demo_text_message1);
    }
    set_units(state, characters_of(demo_text_message1), "character");
}

// The double-byte characters of the demonstration's texts, fetched from the
// machine's font source and drawn at random places.
void dbcs_glyphs(benchmark::State& state) {
    BenchMachine m;
    start_screen();
    std::vector<uint16_t> codes;
    for (const char* text : {demo_text_message1, demo_text_message2, demo_text_message3}) {
        for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
            if (!txt_is_lead_byte(*p) || p[1] == 0) continue;
            codes.push_back(static_cast<uint16_t>(p[0] << 8 | p[1]));
            ++p;
        }
    }
    if (codes.empty()) {
        state.SkipWithError("the demonstration texts hold no double-byte characters");
        return;
    }
    std::vector<Placed> places = random_places(false, 16, 200);
    for (size_t i = 0; i < places.size(); ++i) places[i].code = codes[i % codes.size()];
    for (auto _ : state)
        for (const Placed& p : places) txt_put_dbcs_abs(p.x, p.y, p.code, 0);
    set_units(state, GLYPHS, "glyph");
}

}  // namespace

void register_text_benchmarks() {
    for (uint16_t style = 0; style <= 7; ++style) {
        for (bool aligned : {true, false}) {
            const std::string name =
                "text/char/style" + std::to_string(style) + (aligned ? "/aligned" : "/unaligned");
            add_benchmark(name, glyphs, style, aligned);
        }
    }
    add_benchmark("text/line80/no-driver", line80, false, int16_t{0});
    add_benchmark("text/line80/driver", line80, true, int16_t{0});
    add_benchmark("text/line80/unaligned", line80, true, int16_t{3});
    add_benchmark("text/window/clipped", window_text, false);
    add_benchmark("text/window/cropped", window_text, true);
    add_benchmark("text/dbcs", dbcs_glyphs);
}

}  // namespace somarik::bench
