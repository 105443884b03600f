// The machine's double-byte font sources: the DOS/V font driver device
// "$IBMAFNT" with its entry point and font-read routine, the BIOS font
// service and the 640x400 machine's kanji service. All of them draw on real
// 16x16 fonts read at run time from installed font packages (a PCF font
// indexed by JIS code, and optionally GNU Unifont's .hex glyphs reached
// through Unicode for the codes the first font lacks). A Machine owns one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <somarik/host/fonts/pcf_font.h>
#include <somarik/host/machine/dbcs_services.h>
#include <somarik/host/machine/devices.h>

namespace somarik::host {

struct DbcsSettings {
    // The font file to use (--font): a PCF font (gzip-packed or plain), or a
    // Unifont .hex list when its name ends in .hex or .hex.gz. When it is
    // given, the installed fonts are not looked for.
    std::string font;
    // The second source, for the codes the first lacks: "" takes the
    // installed Unifont, and only when the first font was looked for too.
    std::string second_font;
    bool discover = true;  // without `font`: look for the installed fonts
    bool second_source = true;  // use a second source (alone when no first font is found)
    bool driver_device = true;  // offer the "$IBMAFNT" device while a font is loaded
    bool report = true;  // one line on standard error when no font can be had
};

// Where the fonts are looked for without --font, in order of preference.
inline constexpr std::array<const char*, 3> DBCS_FONT_PLACES = {
    "/usr/share/fonts/X11/misc/j90-16.pcf.gz",  // xfonts-intl-japanese: JIS X 0208-1990, 16x16
    "/usr/share/fonts/X11/misc/jiskan16.pcf.gz",  // xfonts-base: JIS X 0208-1983, 16x16
    "/usr/share/fonts/X11/misc/k14.pcf.gz",  // xfonts-base: JIS X 0208-1983, 14x14
};
inline constexpr std::array<const char*, 2> DBCS_SECOND_FONT_PLACES = {
    "/usr/share/unifont/unifont_jp.hex",  // unifont: Japanese glyph shapes
    "/usr/share/unifont/unifont.hex",
};

constexpr char FONT_DRIVER_DEVICE[] = "$IBMAFNT";
constexpr int16_t DOS_FIRST_HANDLE = 5;  // 0 to 4 are the standard devices
constexpr int16_t DOS_LAST_HANDLE = 19;

struct FontFile;  // one loaded font file, shared by every machine of the process

class DbcsSources {
public:
    DbcsSources();
    explicit DbcsSources(DbcsSettings settings);
    ~DbcsSources();
    DbcsSources(const DbcsSources&) = delete;
    DbcsSources& operator=(const DbcsSources&) = delete;

    // New settings: forgets the fonts, the open handles and the kanji window.
    void configure(DbcsSettings settings);
    const DbcsSettings& settings() const { return settings_; }

    // ---- the fonts, loaded on first use
    bool has_font();
    // The 16x16 pattern of a JIS X 0208 code / of a Shift-JIS double-byte
    // code, or null when it is not such a code or no font has it.
    const GlyphRows* glyph_for_jis(uint16_t jis);
    const GlyphRows* glyph_for_sjis(uint16_t sjis);
    // The files read so far, first source first (the second is read only
    // once the first lacks a character).
    std::vector<std::string> font_paths();
    // What went to standard error because no font could be had ("" if none).
    const std::string& message();

    // ---- the "$IBMAFNT" device and its driver
    int16_t dos_open(const char* name, uint8_t access);  // handle, or -1
    bool owns_handle(int16_t handle) const;
    // The control channel holds the entry point's far address: offset word,
    // then segment word, little-endian. Returns the bytes given (at most 4).
    uint16_t dos_ioctl_read(int16_t handle, void* buffer, uint16_t count);
    bool dos_close(int16_t handle);  // false for a handle that is not open here
    bool driver_entry(uint32_t entry, const FontDriverRequest& request, uint32_t* read_routine);
    bool driver_read(uint32_t routine, uint16_t code, uint8_t* rows32);
    // What driver_read would copy, in place (null where it fails): kept
    // while these sources keep their fonts (until configure).
    const uint8_t* driver_rows(uint32_t routine, uint16_t code);

    // ---- the BIOS font service and the kanji service (host/machine/dbcs_services.h)
    uint8_t bios_font_read(const BiosFontRequest& request, uint8_t* work, size_t work_size);
    KanjiAnswer kanji_pattern(const KanjiRequest& request);
    void kanji_window_store(uint32_t address, uint8_t value);
    bool kanji_window_read(uint32_t address, uint8_t* dest, uint16_t count);
    uint8_t kanji_latch() const { return kanji_latch_; }  // the last value stored at the latch
    uint32_t kanji_latch_stores() const { return kanji_latch_stores_; }

private:
    void load() {
        if (!loaded_) read_fonts();
    }
    void read_fonts();
    // The pattern at a place of the JIS square (row * 94 + cell, from 0).
    const GlyphRows* glyph_at(size_t place);
    // The same from the second source, for a place the first lacks.
    [[gnu::noinline]] const GlyphRows* second_glyph(size_t place);
    std::shared_ptr<const FontFile> open_second_source();
    bool device_present();
    // Whether a font file the sources would read is there and begins as a
    // font (only its first bytes read).
    bool font_file_there() const;

    DbcsSettings settings_;
    bool loaded_ = false;
    bool second_tried_ = false;
    std::optional<bool> font_file_seen_;  // font_file_there()'s answer, asked once until the fonts are read
    std::shared_ptr<const FontFile> first_;
    std::shared_ptr<const FontFile> second_;
    std::string message_;
    std::vector<int16_t> handles_;
    GlyphRows kanji_window_{};
    uint8_t kanji_latch_ = 0;
    uint32_t kanji_latch_stores_ = 0;
};

}  // namespace somarik::host
