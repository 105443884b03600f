// The machine's double-byte font services on the board (host/machine/
// dbcs_services.h and the font device of devices.h), answered from the font
// image. The board offers no "$IBMAFNT" driver device: the window system then
// asks the BIOS font service, or on the 640x400 path the kanji service.
#include <somarik/host/board/board_fonts.h>

#include <cstring>

#include <somarik/host/machine/dbcs_services.h>
#include <somarik/host/machine/devices.h>

// The image's first and one-past-last byte, from board/font_image.S when the
// build links one; without it both are null.
extern "C" const uint8_t somarik_board_font_start[] __attribute__((weak));
extern "C" const uint8_t somarik_board_font_end[] __attribute__((weak));

namespace somarik::host {

namespace {

uint8_t kanji_window[KANJI_WINDOW_BYTES];

uint32_t read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The number of characters of a well-formed image, else 0.
uint32_t image_count() {
    const uint32_t bytes = board_font_bytes();
    if (bytes < 8 || std::memcmp(somarik_board_font_start, BOARD_FONT_MAGIC, 4) != 0) return 0;
    const uint32_t count = read32(somarik_board_font_start + 4);
    return count <= (bytes - 8) / (2 + BOARD_FONT_ROW_BYTES) ? count : 0;
}

bool has_font() { return image_count() != 0; }

}  // namespace

uint32_t board_font_bytes() {
    if (somarik_board_font_start == nullptr || somarik_board_font_end == nullptr) return 0;
    return static_cast<uint32_t>(somarik_board_font_end - somarik_board_font_start);
}

const uint8_t* board_font_rows(uint16_t sjis) {
    const uint32_t count = image_count();
    const uint8_t* codes = somarik_board_font_start + 8;
    uint32_t low = 0, high = count;
    while (low < high) {  // the codes rise: a binary search
        const uint32_t mid = (low + high) / 2;
        const uint16_t code = static_cast<uint16_t>(codes[2 * mid] | codes[2 * mid + 1] << 8);
        if (code == sjis) return codes + 2 * count + mid * BOARD_FONT_ROW_BYTES;
        if (code < sjis)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

// ---- the "$IBMAFNT" device: not on the board
int16_t dos_open(const char*, uint8_t) { return -1; }
uint16_t dos_ioctl_read(int16_t, void*, uint16_t) { return 0; }
void dos_close(int16_t) {}
bool font_driver_entry(uint32_t, const FontDriverRequest&, uint32_t*) { return false; }
bool font_driver_read(uint32_t, uint16_t, uint8_t*) { return false; }
const uint8_t* font_driver_rows(uint32_t, uint16_t) { return nullptr; }

// ---- the BIOS font service
uint8_t bios_font_read(const BiosFontRequest& r, uint8_t* work, size_t work_size) {
    const bool known = r.ax == 0x1800 && r.bx == 0 && r.dx == 0x1C1C;
    if (!known || work == nullptr || work_size < BOARD_FONT_ROW_BYTES || !has_font()) return BIOS_FONT_UNSUPPORTED;
    const uint8_t* rows = board_font_rows(r.cx);
    if (rows == nullptr) return BIOS_FONT_NO_PATTERN;
    std::memcpy(work, rows, BOARD_FONT_ROW_BYTES);
    return BIOS_FONT_OK;
}

// ---- the kanji service and its pattern window
KanjiAnswer kanji_pattern(const KanjiRequest& r) {
    if (r.ah != 0x03 || r.al != 0x00 || !has_font()) return {KANJI_UNSUPPORTED, 0};
    const uint8_t* rows = board_font_rows(r.dx);
    if (rows == nullptr) return {KANJI_NO_PATTERN, KANJI_WINDOW};
    std::memcpy(kanji_window, rows, sizeof kanji_window);
    return {KANJI_OK, KANJI_WINDOW};
}

// The latch takes the store; the pattern behind it is read-only.
void kanji_window_store(uint32_t, uint8_t) {}

bool kanji_window_read(uint32_t address, uint8_t* dest, uint16_t count) {
    if (dest == nullptr || address < KANJI_WINDOW || !has_font()) return false;
    const uint32_t offset = address - KANJI_WINDOW;
    if (offset > KANJI_WINDOW_BYTES || count > KANJI_WINDOW_BYTES - offset) return false;
    std::memcpy(dest, kanji_window + offset, count);
    return true;
}

}  // namespace somarik::host
