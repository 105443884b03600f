/*
 * Lays an input method's text over the shown picture. The UTF-8 text becomes one bit pattern per
 * character, composition_patch arranges the patterns into values of 0 and 1 at a place on the
 * screen, and draw_composition turns those values into colours through the frame's palette.
 * CompositionState holds the last text and caret and builds the patch anew at each request, so
 * nothing cached can go stale.
 */
#include <somarik/host/picture/composition.h>

#include <algorithm>

#include <somarik/text/dbcs.h>
#include <somarik/text/font.h>
#include <somarik/text/unicode.h>

namespace somarik::host {

namespace {

constexpr size_t FONT_HEADER_BYTES = 6;  // hot spot, width - 1, height - 1
constexpr int16_t SINGLE_W = 8;
constexpr int16_t UNDERLINE_ROW = COMPOSITION_H - 1;

// One character's pattern: 16 rows, one byte a row when 8 wide, two when 16.
struct CharPattern {
    int16_t width = SINGLE_W;
    std::array<uint8_t, 32> rows{};
};

// Control codes and 0x7F count as characters without a pattern, even where a code exists for them.
// They take the same 16-wide fallback box as characters the conversion rejects.
CharPattern pattern_of(uint32_t code_point) {
    CharPattern p;
    uint16_t code = 0;
    const bool shows = txt_unicode_to_sjis(code_point, &code) != 0 && code >= 0x20 && code != 0x7F;
    if (shows && code <= 0xFF) {
        const uint8_t* glyph = txt_font.glyphs[code];
        std::copy(glyph + FONT_HEADER_BYTES, glyph + FONT_HEADER_BYTES + COMPOSITION_TEXT_H, p.rows.begin());
        return p;
    }
    p.width = DBCS_ADVANCE;
    dbcs_fetch(shows ? code : 0, p.rows.data());  // no code: the fallback box
    return p;
}

// Rows are packed with the leftmost pixel in the top bit. At width 16, x = 10 in row 3 reads byte
// 3 * 2 + 1 = 7, shifted right by 5.
bool pattern_bit(const CharPattern& p, int x, int row) {
    const int bytes = p.width / 8;
    return ((p.rows[static_cast<size_t>(row * bytes + x / 8)] >> (7 - (x & 7))) & 1) != 0;
}

std::vector<CharPattern> patterns_of(const std::string& utf8) {
    std::vector<CharPattern> out;
    size_t at = 0;
    uint32_t cp = 0;
    while (at < utf8.size()) {
        const size_t before = at;
        if (txt_utf8_next(utf8.data(), utf8.size(), &at, &cp) == 0) {
            // Without this stop, a read that fails and does not advance would loop forever.
            if (at == before) break;  // nothing more can be read
            cp = 0;  // a malformed byte: shown as the fallback box
        }
        out.push_back(pattern_of(cp));
    }
    return out;
}

}  // namespace

ScreenArea CompositionPatch::area() const {
    if (!visible) return {};
    return {left, top, left + width - 1, top + height - 1};
}

CompositionPatch composition_patch(const Composition& c, CompositionPlace place, int screen_w, int screen_h) {
    CompositionPatch patch;
    const std::vector<CharPattern> chars = patterns_of(c.text);
    if (chars.empty() || screen_w <= 0 || screen_h < COMPOSITION_H) return patch;
    const auto n = static_cast<int32_t>(chars.size());
    // Cursor and segment count characters, not bytes or pixels, and both are cut to the text: with
    // 5 characters, cursor 3 and segment 4, the segment ends at 5.
    const int32_t cursor = c.cursor < 0 ? n : std::min(c.cursor, n);  // none given: at the end
    const int32_t segment_end = c.segment > 0 ? std::min<int32_t>(cursor + c.segment, n) : cursor;
    const bool bar = segment_end == cursor;  // a cursor only: a bar, one column more at the end

    // One entry more than there are characters, so x[n] is both the full width and the position of
    // a cursor at the end.
    std::vector<int> x(chars.size() + 1, 0);  // each character's left edge
    for (size_t i = 0; i < chars.size(); ++i) x[i + 1] = x[i] + chars[i].width;
    size_t first = 0;
    // Characters are dropped from the start until the rest fits, but not past the cursor. Fifty
    // 16-wide characters with the cursor at the end need 801 columns; on a 640 screen 11 are
    // dropped and 625 columns remain. If the text from the cursor on is still too wide, its right
    // end is cut.
    const int bar_w = bar && cursor == n ? 1 : 0;
    while (x[chars.size()] - x[first] + bar_w > screen_w && static_cast<int32_t>(first) < cursor) ++first;
    const int width = std::min(x[chars.size()] - x[first] + bar_w, screen_w);

    patch.visible = true;
    patch.width = static_cast<int16_t>(width);
    patch.height = COMPOSITION_H;
    // The outer max wins, so the patch starts at 0 at the least. A patch 200 wide asked for at x =
    // 500 on a 640 screen moves to 440.
    patch.left = static_cast<int16_t>(std::max(0, std::min<int>(place.x, screen_w - width)));
    patch.top = static_cast<int16_t>(std::max(0, std::min<int>(place.y, screen_h - COMPOSITION_H)));
    patch.values.assign(static_cast<size_t>(width) * COMPOSITION_H, 0);
    auto at = [&](int px, int row) -> uint8_t& { return patch.values[static_cast<size_t>(row * width + px)]; };

    for (size_t i = first; i < chars.size(); ++i) {
        const int from = x[i] - x[first];
        const auto index = static_cast<int32_t>(i);
        // With a bar the segment is empty, so no character is inverted.
        const bool converting = index >= cursor && index < segment_end;
        for (int col = 0; col < chars[i].width && from + col < width; ++col) {
            for (int row = 0; row < UNDERLINE_ROW; ++row) {
                const bool ink = row < COMPOSITION_TEXT_H && pattern_bit(chars[i], col, row);
                // Comparing ink with converting swaps paper and ink inside the segment. The blank
                // row above the underline is inverted too, which joins the block to the underline.
                at(from + col, row) = ink != converting ? 1 : 0;
            }
            at(from + col, UNDERLINE_ROW) = 1;
        }
    }
    if (bar) {
        // At the end of the text the bar takes the extra column: two 8-wide characters give width
        // 17 and a bar in column 16. Elsewhere it covers the left column of the character at the
        // cursor.
        const int bar_x = std::min(x[static_cast<size_t>(cursor)] - x[first], width - 1);
        for (int row = 0; row < COMPOSITION_H; ++row) at(bar_x, row) = 1;
    }
    return patch;
}

bool CompositionState::compose(Composition composition) {
    // An ended composition drops its cursor and segment as well, so two empty reports compare
    // equal whatever positions they carry.
    if (composition.text.empty()) composition = {};
    if (composition == composition_) return false;
    composition_ = std::move(composition);
    return true;
}

void CompositionState::caret_at(int16_t x, int16_t y) {
    place_ = {x, y};
    placed_ = true;
}

CompositionPatch CompositionState::patch(int screen_w, int screen_h) const {
    if (!composing()) return {};
    const CompositionPlace place = placed_ ? place_ : CompositionPlace{0, static_cast<int16_t>(screen_h - COMPOSITION_H)};
    return composition_patch(composition_, place, screen_w, screen_h);
}

// Height 0 outside graphics mode makes composition_patch refuse the screen and return an invisible
// patch.
CompositionPatch CompositionState::patch(const FrameView& frame) const {
    return patch(frame.width, frame.graphics ? frame.height : 0);
}

void draw_composition(const FrameView& f, const CompositionPatch& patch, std::span<uint32_t> picture,
                      const std::array<uint32_t, 2>& colours) {
    if (!patch.visible || !f.graphics) return;
    const std::array<uint32_t, 2> by_value = {colours[f.palette[0] & 1], colours[f.palette[1] & 1]};
    for (int row = 0; row < patch.height; ++row) {
        const int y = patch.top + row;
        if (y < 0 || y >= f.height) continue;
        for (int col = 0; col < patch.width; ++col) {
            const int x = patch.left + col;
            // Each pixel is checked against this frame, since the patch carries no record of the
            // screen size it was built for.
            if (x < 0 || x >= f.width) continue;
            picture[static_cast<size_t>(y) * static_cast<size_t>(f.width) + static_cast<size_t>(x)] =
                by_value[patch.values[static_cast<size_t>(row * patch.width + col)] & 1];
        }
    }
}

}  // namespace somarik::host
