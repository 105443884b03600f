#include <somarik/host/machine/dbcs_sources.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>

#include <somarik/host/fonts/unifont_hex.h>
#include <somarik/host/machine/message_name.h>

namespace somarik::host {

// The JIS X 0208 codes: both bytes 21h to 7Eh.
constexpr uint8_t JIS_FIRST = 0x21;
constexpr uint8_t JIS_LAST = 0x7E;
constexpr size_t JIS_ROW = JIS_LAST - JIS_FIRST + 1;

struct FontFile {
    std::string path;
    bool is_hex = false;
    PcfFont pcf;  // indexed by JIS code
    HexFont hex;  // indexed by Unicode code point
    std::shared_ptr<const JisUnicodeMap> unicode;  // for the .hex glyphs
    // Each JIS code's pattern once it was looked up, for every machine of the
    // process (text asks for the same characters again and again): null
    // until then, &NONE when the font has none. Any thread may fill it in;
    // two that race store the same pattern.
    std::unique_ptr<std::atomic<const GlyphRows*>[]> looked_up =
        std::make_unique<std::atomic<const GlyphRows*>[]>(JIS_ROW * JIS_ROW);
    static constexpr GlyphRows NONE{};

    // The pattern at a place of the JIS square (row * 94 + cell, both from
    // 0), or null.
    const GlyphRows* glyph(size_t place) const {
        const GlyphRows* rows = looked_up[place].load(std::memory_order_acquire);
        if (rows == nullptr) rows = keep(place);
        return rows == &NONE ? nullptr : rows;
    }

    // The first look-up of a place: its pattern, or &NONE, kept.
    [[gnu::noinline]] const GlyphRows* keep(size_t place) const {
        const GlyphRows* rows =
            look_up(static_cast<uint16_t>((JIS_FIRST + place / JIS_ROW) << 8 | (JIS_FIRST + place % JIS_ROW)));
        if (rows == nullptr) rows = &NONE;
        looked_up[place].store(rows, std::memory_order_release);
        return rows;
    }

    const GlyphRows* look_up(uint16_t jis) const {
        if (!is_hex) return pcf_glyph(pcf, jis);
        uint32_t code_point = jis_to_unicode(*unicode, jis);
        return code_point != 0 ? hex_glyph(hex, code_point) : nullptr;
    }
};

namespace {

namespace fs = std::filesystem;

constexpr size_t ROWS_BYTES = std::tuple_size_v<GlyphRows>;

bool is_jis_byte(uint8_t b) { return b >= JIS_FIRST && b <= JIS_LAST; }

// The Shift-JIS double-byte codes by table: a lead byte (81h-9Fh, E0h-EFh)
// covers two rows of the JIS square, 188 places, and a trail byte (40h-7Eh,
// 80h-FCh) is a place among them, so that lead * 188 + trail is the JIS
// code's place, row * 94 + cell (the conversion of sjis_code_to_jis).
// NOT_SJIS marks any other byte: it would convert to a JIS code that
// belongs to another character.
constexpr uint8_t NOT_SJIS = 0xFF;
constexpr size_t SJIS_LEAD_PLACES = 2 * JIS_ROW;

constexpr std::array<uint8_t, 256> sjis_byte_table(bool lead) {
    std::array<uint8_t, 256> table{};
    uint8_t next = 0;
    for (int b = 0; b < 256; ++b) {
        const bool valid = lead ? (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)
                                : (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
        table[b] = valid ? next++ : NOT_SJIS;
    }
    return table;
}
constexpr std::array<uint8_t, 256> SJIS_LEAD = sjis_byte_table(true);
constexpr std::array<uint8_t, 256> SJIS_TRAIL = sjis_byte_table(false);
static_assert(SJIS_LEAD[0xEF] == JIS_ROW / 2 - 1 && SJIS_TRAIL[0xFC] == SJIS_LEAD_PLACES - 1);

// The JIS place of a Shift-JIS code, or -1 when it is not one.
constexpr ptrdiff_t sjis_place(uint16_t sjis) {
    const uint8_t lead = SJIS_LEAD[sjis >> 8];
    const uint8_t trail = SJIS_TRAIL[sjis & 0xFF];
    if (lead == NOT_SJIS || trail == NOT_SJIS) return -1;
    return static_cast<ptrdiff_t>(lead * SJIS_LEAD_PLACES + trail);
}

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
bool is_hex_name(std::string_view path) { return ends_with(path, ".hex") || ends_with(path, ".hex.gz"); }

bool same_device_name(const char* name) {
    if (name == nullptr) return false;
    size_t n = std::strlen(name);
    if (n != std::strlen(FONT_DRIVER_DEVICE)) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
        if (c != FONT_DRIVER_DEVICE[i]) return false;
    }
    return true;
}

// ---- loaded fonts, shared by the process: a file is read once while it
// stays the same (same size and modification time).

std::mutex cache_mutex;

std::shared_ptr<const JisUnicodeMap> shared_unicode_map(std::string* error) {
    static std::shared_ptr<const JisUnicodeMap> map;
    static std::string map_error;
    static bool built = false;
    if (!built) {
        auto m = std::make_shared<JisUnicodeMap>();
        if (jis_unicode_map_build(m.get(), &map_error)) map = m;
        built = true;
    }
    if (map == nullptr) *error = map_error;
    return map;
}

std::shared_ptr<const FontFile> read_font_file(const std::string& path, std::string* error) {
    auto font = std::make_shared<FontFile>();
    font->path = path;
    font->is_hex = is_hex_name(path);
    if (!font->is_hex) return pcf_load(path, &font->pcf, error) ? font : nullptr;
    font->unicode = shared_unicode_map(error);
    if (font->unicode == nullptr || !hex_load(path, &font->hex, error)) return nullptr;
    return font;
}

// What tells one state of a font file from another, from one stat(): a font
// is read again only when its size or modification time changed; its first
// bytes are looked at again also when its owner or permissions changed.
struct FileStamp {
    uintmax_t size = 0;
    int64_t mtime_ns = 0;
    int64_t ctime_ns = 0;
    bool same_content(const FileStamp& o) const { return size == o.size && mtime_ns == o.mtime_ns; }
    bool operator==(const FileStamp&) const = default;
};

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The stamp of a regular file (links followed), or false for anything else.
bool stamp_of(const std::string& path, FileStamp* out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out->size = static_cast<uintmax_t>(st.st_size);
    out->mtime_ns = nanoseconds(st.st_mtim);
    out->ctime_ns = nanoseconds(st.st_ctim);
    return true;
}

struct CachedFont {
    FileStamp stamp;
    std::shared_ptr<const FontFile> font;
    std::string error;
};

std::shared_ptr<const FontFile> open_font_file(const std::string& path, std::string* error) {
    std::lock_guard<std::mutex> lock(cache_mutex);
    static std::map<std::string, CachedFont> cache;
    FileStamp stamp;
    const bool cacheable = stamp_of(path, &stamp);
    if (cacheable) {
        auto it = cache.find(path);
        if (it != cache.end() && it->second.stamp.same_content(stamp)) {
            *error = it->second.error;
            return it->second.font;
        }
    }
    std::string why;
    std::shared_ptr<const FontFile> font = read_font_file(path, &why);
    if (cacheable) cache[path] = CachedFont{stamp, font, why};
    *error = why;
    return font;
}

// Whether a file begins as a font the readers take: gzip data, a PCF file,
// or the hexadecimal code of a .hex line. Only the first bytes are read, so
// that an empty or foreign file is told about at once while a real font
// waits for its first double-byte character.
bool first_bytes_like_a_font(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char head[4] = {};
    const ssize_t got = read(fd, head, sizeof head);
    close(fd);
    if (got < 2) return false;
    if (head[0] == 0x1F && head[1] == 0x8B) return true;
    if (is_hex_name(path)) return std::isxdigit(head[0]) != 0;
    return got == 4 && std::memcmp(head, "\1fcp", 4) == 0;
}

// The same, read once per state of the file in the process (every machine
// of a process asks at its start).
bool starts_like_a_font(const std::string& path) {
    struct Seen {
        FileStamp stamp;
        bool font;
    };
    FileStamp stamp;
    if (!stamp_of(path, &stamp)) return false;
    std::lock_guard<std::mutex> lock(cache_mutex);
    static std::map<std::string, Seen> seen;
    auto it = seen.find(path);
    if (it != seen.end() && it->second.stamp == stamp) return it->second.font;
    const bool font = first_bytes_like_a_font(path);
    seen[path] = Seen{stamp, font};
    return font;
}

std::string placeholder_message(const std::string& path, const std::string& reason) {
    return std::string(message_name()) + ": double-byte font " + path + ": " + reason + "; drawing a placeholder box instead";
}

}  // namespace

DbcsSources::DbcsSources() = default;
DbcsSources::DbcsSources(DbcsSettings settings) : settings_(std::move(settings)) {}
DbcsSources::~DbcsSources() = default;

void DbcsSources::configure(DbcsSettings settings) {
    settings_ = std::move(settings);
    loaded_ = false;
    second_tried_ = false;
    font_file_seen_.reset();
    first_.reset();
    second_.reset();
    message_.clear();
    handles_.clear();
    kanji_window_.fill(0);
    kanji_latch_ = 0;
    kanji_latch_stores_ = 0;
}

void DbcsSources::read_fonts() {
    loaded_ = true;
    std::string error;
    if (!settings_.font.empty()) {
        first_ = open_font_file(settings_.font, &error);
        if (first_ == nullptr) message_ = placeholder_message(settings_.font, error);
    } else if (settings_.discover) {
        // Tell about the most telling failure: a file that is there but
        // cannot be used, else the preferred file that is missing.
        std::string reason_path, reason;
        bool reason_exists = false;
        for (const char* place : DBCS_FONT_PLACES) {
            first_ = open_font_file(place, &error);
            if (first_ != nullptr) break;
            std::error_code ec;
            bool exists = fs::exists(place, ec);
            if (reason.empty() || (exists && !reason_exists)) reason_path = place, reason = error, reason_exists = exists;
        }
        if (first_ == nullptr && settings_.second_source) first_ = open_second_source();
        if (first_ == nullptr) message_ = placeholder_message(reason_path, reason);
    }
    if (!message_.empty() && settings_.report) std::fprintf(stderr, "%s\n", message_.c_str());
}

std::shared_ptr<const FontFile> DbcsSources::open_second_source() {
    second_tried_ = true;
    std::string error;
    if (!settings_.second_font.empty()) return open_font_file(settings_.second_font, &error);
    for (const char* place : DBCS_SECOND_FONT_PLACES)
        if (auto font = open_font_file(place, &error)) return font;
    return nullptr;
}

bool DbcsSources::has_font() {
    load();
    return first_ != nullptr;
}

const GlyphRows* DbcsSources::glyph_for_jis(uint16_t jis) {
    if (!is_jis_byte(static_cast<uint8_t>(jis >> 8)) || !is_jis_byte(static_cast<uint8_t>(jis & 0xFF))) return nullptr;
    return glyph_at(((jis >> 8) - JIS_FIRST) * JIS_ROW + ((jis & 0xFF) - JIS_FIRST));
}

const GlyphRows* DbcsSources::glyph_for_sjis(uint16_t sjis) {
    const ptrdiff_t place = sjis_place(sjis);
    return place >= 0 ? glyph_at(static_cast<size_t>(place)) : nullptr;
}

const GlyphRows* DbcsSources::glyph_at(size_t place) {
    load();
    if (first_ == nullptr) return nullptr;
    const GlyphRows* rows = first_->glyph(place);
    return rows != nullptr ? rows : second_glyph(place);
}

const GlyphRows* DbcsSources::second_glyph(size_t place) {
    // The second source is read only once the first lacks a character.
    bool may_use_second =
        settings_.second_source && (!settings_.second_font.empty() || (settings_.font.empty() && settings_.discover));
    if (may_use_second && !second_tried_) second_ = open_second_source();
    return second_ != nullptr ? second_->glyph(place) : nullptr;
}

std::vector<std::string> DbcsSources::font_paths() {
    load();
    std::vector<std::string> paths;
    if (first_ != nullptr) paths.push_back(first_->path);
    if (second_ != nullptr) paths.push_back(second_->path);
    return paths;
}

const std::string& DbcsSources::message() {
    load();
    return message_;
}

// ---- the "$IBMAFNT" device

bool DbcsSources::device_present() {
    if (!settings_.driver_device) return false;
    // The screen's start-up asks for the device before any glyph is wanted:
    // a font file that is there is enough then, so that reading and
    // unpacking the font waits for the first double-byte character. Once
    // the fonts are read, they decide.
    if (!loaded_) {
        if (!font_file_seen_) font_file_seen_ = font_file_there();
        if (*font_file_seen_) return true;
    }
    return has_font();
}

bool DbcsSources::font_file_there() const {
    if (!settings_.font.empty()) return starts_like_a_font(settings_.font);
    if (!settings_.discover) return false;
    for (const char* place : DBCS_FONT_PLACES)
        if (starts_like_a_font(place)) return true;
    if (!settings_.second_source) return false;
    if (!settings_.second_font.empty()) return starts_like_a_font(settings_.second_font);
    for (const char* place : DBCS_SECOND_FONT_PLACES)
        if (starts_like_a_font(place)) return true;
    return false;
}

int16_t DbcsSources::dos_open(const char* name, uint8_t access) {
    constexpr uint8_t ACCESS_MASK = 0x07;  // 0 read, 1 write, 2 read and write
    if (!same_device_name(name) || (access & ACCESS_MASK) > 2 || !device_present()) return -1;
    for (int16_t h = DOS_FIRST_HANDLE; h <= DOS_LAST_HANDLE; ++h) {
        if (!owns_handle(h)) {
            handles_.push_back(h);
            return h;
        }
    }
    return -1;  // too many open handles
}

bool DbcsSources::owns_handle(int16_t handle) const {
    return std::find(handles_.begin(), handles_.end(), handle) != handles_.end();
}

uint16_t DbcsSources::dos_ioctl_read(int16_t handle, void* buffer, uint16_t count) {
    if (!owns_handle(handle) || buffer == nullptr) return 0;
    const uint8_t address[4] = {
        static_cast<uint8_t>(FONT_DRIVER_ENTRY & 0xFF),
        static_cast<uint8_t>(FONT_DRIVER_ENTRY >> 8 & 0xFF),
        static_cast<uint8_t>(FONT_DRIVER_ENTRY >> 16 & 0xFF),
        static_cast<uint8_t>(FONT_DRIVER_ENTRY >> 24 & 0xFF),
    };
    uint16_t n = std::min<uint16_t>(count, sizeof address);
    std::memcpy(buffer, address, n);
    return n;
}

bool DbcsSources::dos_close(int16_t handle) {
    auto it = std::find(handles_.begin(), handles_.end(), handle);
    if (it == handles_.end()) return false;
    handles_.erase(it);
    return true;
}

bool DbcsSources::driver_entry(uint32_t entry, const FontDriverRequest& r, uint32_t* read_routine) {
    // The one request the driver answers: hand over the 16x16 font-read routine.
    bool known = r.ah == 0x50 && r.al == 0x00 && r.bh == 0x01 && r.bl == 0x00 && r.dh == 0x0E && r.dl == 0x0E &&
                 r.bp == 0;
    if (entry != FONT_DRIVER_ENTRY || !known || !device_present()) return false;
    if (read_routine != nullptr) *read_routine = FONT_DRIVER_READ;
    return true;
}

bool DbcsSources::driver_read(uint32_t routine, uint16_t code, uint8_t* rows32) {
    if (rows32 == nullptr) return false;
    const uint8_t* rows = driver_rows(routine, code);
    if (rows == nullptr) return false;  // the caller's rows stay as they were
    std::memcpy(rows32, rows, ROWS_BYTES);
    return true;
}

const uint8_t* DbcsSources::driver_rows(uint32_t routine, uint16_t code) {
    if (routine != FONT_DRIVER_READ || !device_present()) return nullptr;
    const GlyphRows* rows = glyph_for_sjis(code);
    return rows != nullptr ? rows->data() : nullptr;
}

// ---- the BIOS font service

uint8_t DbcsSources::bios_font_read(const BiosFontRequest& r, uint8_t* work, size_t work_size) {
    bool known = r.ax == 0x1800 && r.bx == 0 && r.dx == 0x1C1C;
    if (!known || work == nullptr || work_size < ROWS_BYTES || !has_font()) return BIOS_FONT_UNSUPPORTED;
    const GlyphRows* rows = glyph_for_sjis(r.cx);
    if (rows == nullptr) return BIOS_FONT_NO_PATTERN;
    std::memcpy(work, rows->data(), ROWS_BYTES);
    return BIOS_FONT_OK;
}

// ---- the kanji service and its pattern window

KanjiAnswer DbcsSources::kanji_pattern(const KanjiRequest& r) {
    if (r.ah != 0x03 || r.al != 0x00 || !has_font()) return {KANJI_UNSUPPORTED, 0};
    const GlyphRows* rows = glyph_for_sjis(r.dx);
    if (rows == nullptr) return {KANJI_NO_PATTERN, KANJI_WINDOW};
    kanji_window_ = *rows;
    return {KANJI_OK, KANJI_WINDOW};
}

void DbcsSources::kanji_window_store(uint32_t address, uint8_t value) {
    // The latch takes the store; the pattern behind it is read-only.
    if (address != KANJI_WINDOW || !has_font()) return;
    kanji_latch_ = value;
    ++kanji_latch_stores_;
}

bool DbcsSources::kanji_window_read(uint32_t address, uint8_t* dest, uint16_t count) {
    if (dest == nullptr || address < KANJI_WINDOW || !has_font()) return false;
    uint32_t offset = address - KANJI_WINDOW;
    if (offset > KANJI_WINDOW_BYTES || count > KANJI_WINDOW_BYTES - offset) return false;
    std::memcpy(dest, kanji_window_.data() + offset, count);
    return true;
}

}  // namespace somarik::host
