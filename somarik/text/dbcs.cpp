#include <somarik/text/dbcs.h>

#include <array>
#include <cstring>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/device_glyph_internal.h>
#include <somarik/gfx/device_wide_glyph_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>
#include <somarik/host/machine/devices.h>
#include <somarik/reset_parts_internal.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>
#include <somarik/text/writer.h>
#include <somarik/text/writer_internal.h>

namespace somarik {

uint8_t dbcs_glyph[DBCS_GLYPH_BYTES] = {};

namespace {

constexpr int DBCS_ROW_BYTES = 32;
constexpr uint8_t DBCS_SIZE_FIELD = 15;  // width - 1 and height - 1

// Drawn when no font source has a pattern for the code: a hollow box inset by
// one pixel in the 16x16 cell, so that a missing character is seen as one and
// never shows the previous character's pattern.
constexpr std::array<uint8_t, DBCS_ROW_BYTES> DBCS_FALLBACK = {
    0x00, 0x00,  // row 0
    0x7F, 0xFE,  // row 1
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,  // rows 2-7
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,  // rows 8-13
    0x7F, 0xFE,  // row 14
    0x00, 0x00,  // row 15
};

// The image operation for a style: the style number itself where the device
// has that operation; styles 5 and 6 take the look their number has for the
// built-in font (exclusive-or and transparent), grey and anything else copy.
int16_t dbcs_operation(uint16_t style) {
    switch (style) {
    case 0: return COPY_PUT;
    case 1: return XOR_PUT;
    case 2: return OR_PUT;
    case 3: return AND_PUT;
    case 4: return NOT_PUT;
    case 5: return XOR_PUT;
    case 6: return OR_PUT;
    default: return COPY_PUT;
    }
}

void use_fallback(uint8_t* rows32) { std::memcpy(rows32, DBCS_FALLBACK.data(), DBCS_ROW_BYTES); }

// The record's header: hot spot (0, 0), width - 1 and height - 1.
constexpr std::array<uint8_t, GLYPH_HEADER_BYTES> DBCS_HEADER = {0, 0, DBCS_SIZE_FIELD, 0, DBCS_SIZE_FIELD, 0};

// BIOS font service: AX = 1800h, BX = 0, CX = code, DX = 1C1Ch, ES:SI = a
// 70-byte work buffer; the rows are taken only when AL comes back 0.
bool fetch_from_bios(uint16_t code, uint8_t* rows32) {
    uint8_t work[host::BIOS_FONT_WORK_BYTES];
    const host::BiosFontRequest request = {0x1800, 0x0000, code, 0x1C1C};
    if (host::bios_font_read(request, work, sizeof work) != host::BIOS_FONT_OK) return false;
    std::memcpy(rows32, work, DBCS_ROW_BYTES);
    return true;
}

// The font driver's read routine's rows (CX = code), read where the machine
// keeps them: the routine would copy the same 32 bytes to ES:SI.
const uint8_t* driver_rows(uint16_t code) {
    const uint8_t* rows = host::font_driver_rows(dbcs_read, code);
    return rows != nullptr ? rows : DBCS_FALLBACK.data();
}

// The 640x400 machine's kanji service: AH = 03h, AL = 00h, DX = code answers
// ES:SI; AL | 80h is stored at ES:SI, then 32 bytes are copied from there.
bool fetch_from_kanji_service(uint16_t code, uint8_t* rows32) {
    const host::KanjiAnswer answer = host::kanji_pattern(host::KanjiRequest{0x03, 0x00, code});
    if (answer.al != host::KANJI_OK || answer.pattern == 0) return false;
    host::kanji_window_store(answer.pattern, static_cast<uint8_t>(answer.al | 0x80));
    return host::kanji_window_read(answer.pattern, rows32, DBCS_ROW_BYTES);
}

}  // namespace

void dbcs_fetch(uint16_t code, uint8_t* rows32) {
    if (rows32 == nullptr) return;
    if (gfx_platform != 0 && dbcs_driver_ok != 0) {
        std::memcpy(rows32, driver_rows(code), DBCS_ROW_BYTES);
        return;
    }
    const bool found = gfx_platform != 0 ? fetch_from_bios(code, rows32) : fetch_from_kanji_service(code, rows32);
    if (!found) use_fallback(rows32);
}

namespace {

// Fills dbcs_glyph with the code's glyph and returns its rows: where the
// driver keeps them (the record has a copy), else the record's own.
const uint8_t* fill_record(uint16_t code) {
    std::memcpy(dbcs_glyph, DBCS_HEADER.data(), GLYPH_HEADER_BYTES);
    uint8_t* record_rows = dbcs_glyph + GLYPH_HEADER_BYTES;
    if (gfx_platform != 0 && dbcs_driver_ok != 0) {
        const uint8_t* rows = driver_rows(code);
        std::memcpy(record_rows, rows, DBCS_ROW_BYTES);
        return rows;
    }
    dbcs_fetch(code, record_rows);
    return record_rows;
}

}  // namespace

int16_t txt_put_dbcs_abs(int16_t x, int16_t y, uint16_t code, uint16_t style) {
    if (x < 0 || y < 0) return DBCS_ADVANCE;
    const uint8_t* pattern = fill_record(code);
    // With the viewport at the screen's corner the device's clipping is all
    // the glyph needs: the record's sizes and hot spot are known here.
    if (gfx_glyph_image != nullptr && gfx_viewport.left == 0 && gfx_viewport.top == 0) {
        const GlyphRows rows{pattern, WIDE_GLYPH_SIZE, WIDE_GLYPH_SIZE};
        const int16_t op = dbcs_operation(style);
        if (!device_put_whole_wide_glyph(x, y, rows.rows, op)) device_put_glyph(x, y, rows, op, GlyphLook::Plain, nullptr);
    } else {
        gfx_put_glyph_abs(x, y, dbcs_glyph, dbcs_operation(style));
    }
    return DBCS_ADVANCE;
}

int16_t txt_put_dbcs(uint16_t code) {
    int16_t ax = 0;
    int16_t ay = 0;
    // Bold counts the width of two bold cells but moves by 16 like every style.
    if (!txt_cell_fits(static_cast<int16_t>(2 * txt_char_w), &ax, &ay)) return 0;
    txt_put_dbcs_abs(ax, ay, code, txt_style);
    txt_local_x = static_cast<int16_t>(txt_local_x + DBCS_ADVANCE);
    return 1;
}

void txt_draw_dbcs_abs(const char* pairs) {
    if (pairs == nullptr) return;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(pairs); p[0] != 0 && p[1] != 0; p += 2) {
        const uint16_t code = static_cast<uint16_t>(p[0] << 8 | p[1]);
        txt_screen_x = static_cast<int16_t>(txt_screen_x + txt_put_dbcs_abs(txt_screen_x, txt_screen_y, code, txt_style));
    }
}

void text_dbcs_reset_state() { std::memset(dbcs_glyph, 0, sizeof dbcs_glyph); }

size_t txt_whole_chars(const char* s, size_t limit) {
    if (s == nullptr) return 0;
    size_t n = 0;
    while (n < limit && s[n] != '\0') {
        const size_t w = txt_is_lead_byte(static_cast<uint8_t>(s[n])) && s[n + 1] != '\0' ? 2 : 1;
        if (n + w > limit) break;
        n += w;
    }
    return n;
}

}  // namespace somarik
