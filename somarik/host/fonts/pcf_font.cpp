/*
 * Reads a PCF bitmap font, plain or (where zlib is built in) packed with gzip, into a PcfFont
 * whose glyph cells are looked up by two-byte code. pcf_load takes the file into memory and hands
 * the bytes to pcf_parse, which checks the table of contents and then runs one reader per table.
 * The metrics are read before the bitmaps and encodings, because their number is the glyph count
 * the other two are checked against. Counts are compared with the bytes left before memory is
 * sized by them. The result is built in locals and moved out only on success, so a failure leaves
 * an empty font and a message in *error.
 */
#include <somarik/host/fonts/pcf_font.h>

#ifdef SOMARIK_HAVE_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include <somarik/host/fonts/pcf_glyphs.h>

namespace somarik::host {

namespace {

// Table types of the table of contents. The reader uses the properties, the
// accelerators, the metrics, the bitmaps and the encodings; the others are
// never read, so nothing in them can make a font unusable.
constexpr uint32_t PCF_PROPERTIES = 1u << 0;
constexpr uint32_t PCF_ACCELERATORS = 1u << 1;
constexpr uint32_t PCF_METRICS = 1u << 2;
constexpr uint32_t PCF_BITMAPS = 1u << 3;
constexpr uint32_t PCF_INK_METRICS = 1u << 4;
constexpr uint32_t PCF_BDF_ENCODINGS = 1u << 5;
constexpr uint32_t PCF_SWIDTHS = 1u << 6;
constexpr uint32_t PCF_GLYPH_NAMES = 1u << 7;
constexpr uint32_t PCF_BDF_ACCELERATORS = 1u << 8;

// The format word: a major format in the high bits, layout flags in the low byte.
constexpr uint32_t FORMAT_MAJOR_MASK = 0xFFFFFF00u;
constexpr uint32_t FORMAT_DEFAULT = 0x000u;
constexpr uint32_t FORMAT_COMPRESSED_METRICS = 0x100u;
// Same value as FORMAT_COMPRESSED_METRICS: what a major format means depends on the table it
// stands in, so each reader tests only its own.
constexpr uint32_t FORMAT_ACCEL_W_INKBOUNDS = 0x100u;

// Four 32-bit words, the fields of TocEntry.
constexpr size_t TOC_ENTRY_BYTES = 16;

// The fields stand in file order, because read_toc fills them by position.
struct TocEntry {
    uint32_t type;
    uint32_t format;
    uint32_t size;
    uint32_t offset;
};

// A bounded cursor over one table, reading integers in the table's byte
// order. A read past the end yields 0 and marks the cursor failed.
class TableReader {
public:
    TableReader(const uint8_t* data, size_t size, bool msb_first) : data_(data), size_(size), msb_(msb_first) {}

    // Once false it stays false, so a caller may read several integers and test once after the
    // last.
    bool ok() const { return ok_; }
    size_t remaining() const { return size_ - pos_; }
    const uint8_t* here() const { return data_ + pos_; }

    // Skipping exactly what remains is allowed and leaves the cursor at the end; one byte more
    // fails.
    bool skip(size_t n) {
        if (n > remaining()) return fail();
        pos_ += n;
        return true;
    }
    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32() { return take(4); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

private:
    // Moving to the end leaves nothing to read, so each later integer read fails too and yields 0
    // instead of bytes from a wrong place.
    bool fail() {
        ok_ = false;
        pos_ = size_;
        return false;
    }
    uint32_t take(size_t n) {
        // Comparing with what remains, not adding n to the position, keeps a huge n from wrapping
        // round.
        if (n > remaining()) return fail(), 0;
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            // The most significant byte is taken first in either order: bytes 12 34 (hex) give
            // 0x1234 with msb_ set; without it index 1 comes first and they give 0x3412.
            uint32_t byte = data_[pos_ + (msb_ ? i : n - 1 - i)];
            v = v << 8 | byte;
        }
        pos_ += n;
        return v;
    }

    const uint8_t* data_;
    size_t size_;
    bool msb_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The constant false lets a reader set its message and leave in one return statement.
bool fail(std::string* error, std::string message) {
    *error = std::move(message);
    return false;
}

// "the bitmaps table", ... as messages name them.
std::string table_name(uint32_t type) {
    switch (type) {
    case PCF_PROPERTIES: return "the properties table";
    case PCF_ACCELERATORS: return "the accelerators table";
    case PCF_METRICS: return "the metrics table";
    case PCF_BITMAPS: return "the bitmaps table";
    case PCF_INK_METRICS: return "the ink metrics table";
    case PCF_BDF_ENCODINGS: return "the encodings table";
    case PCF_SWIDTHS: return "the scalable widths table";
    case PCF_GLYPH_NAMES: return "the glyph names table";
    case PCF_BDF_ACCELERATORS: return "the BDF accelerators table";
    default: {
        // The longest text, with an eight-digit type, is 28 characters, so 40 bytes hold it with
        // its end mark.
        char text[40];
        std::snprintf(text, sizeof text, "the table of type %#x", type);
        return text;
    }
    }
}

std::string truncated(uint32_t type) { return table_name(type) + " is truncated"; }

// The whole file: signature, table of contents, and a reader per table.
class PcfFile {
public:
    // Keeps the pointer and copies nothing: the bytes must outlive this object and the readers it
    // opens.
    PcfFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool read_toc(std::string* error) {
        static constexpr uint8_t signature[4] = {0x01, 'f', 'c', 'p'};
        if (size_ == 0) return fail(error, "the file is empty");
        // The size is tested first, so memcmp has its four bytes and the size_ - 8 below cannot
        // wrap.
        if (size_ < 8 || std::memcmp(data_, signature, 4) != 0)
            return fail(error, "not a PCF font (no PCF signature)");
        // The table of contents is least significant byte first, whatever order the tables
        // themselves use.
        TableReader r(data_, size_, false);
        r.skip(4);
        uint32_t count = r.u32();
        if (count == 0) return fail(error, "the font has no tables");
        // Dividing avoids overflow in count * 16. A file of 40 bytes has room for (40 - 8) / 16 =
        // 2 entries, so a count of 3 is refused before anything is stored.
        if (count > (size_ - 8) / TOC_ENTRY_BYTES)
            return fail(error, "table count " + std::to_string(count) + " does not fit in the file");
        // Braces evaluate their items from left to right, so the four reads follow the file's
        // order; function arguments would not promise that.
        for (uint32_t i = 0; i < count; ++i) toc_.push_back({r.u32(), r.u32(), r.u32(), r.u32()});
        // The tables that will be read must begin inside the file; the
        // others are never looked at.
        const uint32_t accelerators = find(PCF_BDF_ACCELERATORS) != nullptr ? PCF_BDF_ACCELERATORS : PCF_ACCELERATORS;
        for (uint32_t type : {PCF_PROPERTIES, accelerators, PCF_METRICS, PCF_BITMAPS, PCF_BDF_ENCODINGS}) {
            const TocEntry* e = find(type);
            // An offset equal to the size is refused too. open subtracts the offset from the file
            // size and relies on this check to keep the result above zero.
            if (e != nullptr && e->offset >= size_) return fail(error, table_name(type) + " lies beyond the end of the file");
        }
        return true;
    }

    // The pointer leads into toc_ and stays good because nothing is added after read_toc. Null
    // means the font lacks the table.
    const TocEntry* find(uint32_t type) const {
        for (const TocEntry& e : toc_)
            if (e.type == type) return &e;  // the first of its type counts
        return nullptr;
    }

    // A reader positioned after the table's own format word, which must agree
    // with the table of contents. (read_toc made sure the table begins inside
    // the file.)
    bool open(const TocEntry& e, TableReader* out, std::string* error) const {
        // Font compilers are known to state a size past the end of the file
        // for the last table: the table is held to what the file has, and
        // whatever it lacks is found as it is read.
        const size_t size = std::min<size_t>(e.size, size_ - e.offset);
        // The format word is itself least significant byte first, and it must be read before the
        // order of the rest is known; hence one reader for it and a second for the table.
        TableReader lsb(data_ + e.offset, size, false);
        uint32_t format = lsb.u32();
        if (!lsb.ok()) return fail(error, truncated(e.type));
        if (format != e.format) return fail(error, table_name(e.type) + "'s format disagrees with the table of contents");
        *out = TableReader(data_ + e.offset, size, (format & PCF_BYTE_MSB) != 0);
        // The second reader starts at the table's beginning again, so it has to step over the
        // format word.
        out->skip(4);
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    std::vector<TocEntry> toc_;
};

// Takes either layout of the table into the same PcfMetrics. The length of *out becomes the font's
// glyph count.
bool read_metrics(const PcfFile& file, std::vector<PcfMetrics>* out, std::string* error) {
    const TocEntry* e = file.find(PCF_METRICS);
    if (e == nullptr) return fail(error, "the font has no metrics table");
    TableReader r(nullptr, 0, false);
    if (!file.open(*e, &r, error)) return false;
    uint32_t major = e->format & FORMAT_MAJOR_MASK;
    if (major == FORMAT_COMPRESSED_METRICS) {
        uint16_t count = r.u16();
        // A compressed glyph is five bytes, one for each value.
        if (!r.ok() || count > r.remaining() / 5) return fail(error, truncated(e->type));
        out->resize(count);
        for (PcfMetrics& m : *out) {
            // Compressed values are stored with 0x80 added: 0x7E stands for -2, 0x80 for 0 and
            // 0x8A for 10.
            auto signed_byte = [&r] { return static_cast<int16_t>(r.u8() - 0x80); };
            m.left = signed_byte();
            m.right = signed_byte();
            m.width = signed_byte();
            m.ascent = signed_byte();
            m.descent = signed_byte();
        }
        return true;
    }
    if (major != FORMAT_DEFAULT) return fail(error, "the metrics table has an unknown format");
    int32_t count = r.i32();
    // The sign is tested before the cast, which would turn -1 into a huge count. A glyph here is
    // six 16-bit words, 12 bytes.
    if (!r.ok() || count < 0 || static_cast<uint32_t>(count) > r.remaining() / 12)
        return fail(error, truncated(e->type));
    out->resize(static_cast<size_t>(count));
    for (PcfMetrics& m : *out) {
        m.left = r.i16();
        m.right = r.i16();
        m.width = r.i16();
        m.ascent = r.i16();
        m.descent = r.i16();
        // Unused, but it must be read to bring the cursor to the next glyph.
        r.u16();  // attributes
    }
    return true;
}

// data points into the file's bytes and is not owned; pcf_parse copies it before the caller's
// buffer can go.
struct Bitmaps {
    uint32_t format = 0;
    std::vector<uint32_t> offsets;
    const uint8_t* data = nullptr;
    size_t data_size = 0;
};

bool read_bitmaps(const PcfFile& file, size_t glyph_count, Bitmaps* out, std::string* error) {
    const TocEntry* e = file.find(PCF_BITMAPS);
    if (e == nullptr) return fail(error, "the font has no bitmaps table");
    TableReader r(nullptr, 0, false);
    if (!file.open(*e, &r, error)) return false;
    if ((e->format & FORMAT_MAJOR_MASK) != FORMAT_DEFAULT) return fail(error, "the bitmaps table has an unknown format");
    int32_t count = r.i32();
    if (!r.ok()) return fail(error, truncated(e->type));
    // Glyph n is row n of both tables, so differing counts would pair bitmaps with the wrong
    // metrics or none.
    if (count < 0 || static_cast<uint32_t>(count) != glyph_count)
        return fail(error, "the bitmaps table has " + std::to_string(count) + " glyphs but the metrics table " +
                               std::to_string(glyph_count));
    if (glyph_count > r.remaining() / 4) return fail(error, truncated(e->type));
    out->format = e->format;
    out->offsets.resize(glyph_count);
    for (uint32_t& offset : out->offsets) offset = r.u32();
    // The table states the size of its bitmaps four times, once for each row padding (1, 2, 4 or 8
    // bytes). The padding bits of the format pick the one that holds here: a value of 2 picks
    // sizes[2], rows padded to 4 bytes.
    uint32_t sizes[4] = {r.u32(), r.u32(), r.u32(), r.u32()};
    uint32_t data_size = sizes[e->format & PCF_GLYPH_PAD_MASK];
    if (!r.ok() || data_size > r.remaining()) return fail(error, truncated(e->type));
    out->data = r.here();
    out->data_size = data_size;
    return true;
}

// The slots run row by row: all second bytes of min_byte1, then those of the next first byte.
// pcf_glyph counts on this order.
struct Encodings {
    uint8_t min_byte1, max_byte1, min_byte2, max_byte2;
    std::vector<uint16_t> glyph_of_slot;
};

bool read_encodings(const PcfFile& file, size_t glyph_count, Encodings* out, std::string* error) {
    const TocEntry* e = file.find(PCF_BDF_ENCODINGS);
    if (e == nullptr) return fail(error, "the font has no encodings table");
    TableReader r(nullptr, 0, false);
    if (!file.open(*e, &r, error)) return false;
    if ((e->format & FORMAT_MAJOR_MASK) != FORMAT_DEFAULT) return fail(error, "the encodings table has an unknown format");
    // The file gives the second byte's range before the first byte's. Each declarator is finished
    // before the next begins, so the reads keep that order.
    int16_t min2 = r.i16(), max2 = r.i16(), min1 = r.i16(), max1 = r.i16();
    // Read only to move the cursor to the slots.
    r.i16();  // default character
    if (!r.ok()) return fail(error, truncated(e->type));
    auto byte_ok = [](int16_t v) { return v >= 0 && v <= 0xFF; };
    if (!byte_ok(min1) || !byte_ok(max1) || !byte_ok(min2) || !byte_ok(max2) || min1 > max1 || min2 > max2)
        return fail(error, "the encodings table has an impossible code range");
    out->min_byte1 = static_cast<uint8_t>(min1);
    out->max_byte1 = static_cast<uint8_t>(max1);
    out->min_byte2 = static_cast<uint8_t>(min2);
    out->max_byte2 = static_cast<uint8_t>(max2);
    // Both ranges were just checked, so the product is between 1 and 65536. Codes 0x21 to 0x7E in
    // both bytes give 94 * 94 = 8836 slots.
    size_t slots = static_cast<size_t>(max1 - min1 + 1) * static_cast<size_t>(max2 - min2 + 1);
    if (slots > r.remaining() / 2) return fail(error, truncated(e->type));
    out->glyph_of_slot.resize(slots);
    for (uint16_t& glyph : out->glyph_of_slot) {
        glyph = r.u16();
        // Checked here so that a slot's glyph can later index the metrics and offsets; the mark
        // for an empty slot is let through.
        if (glyph != PCF_NO_GLYPH && glyph >= glyph_count)
            return fail(error, "the encodings table names glyph " + std::to_string(glyph) + " of " +
                                   std::to_string(glyph_count));
    }
    return true;
}

// The font's cell from whichever table states it; absent means 0 and 0.
struct CellSize {
    // Tells a stated cell of 0 and 0 from one that no table states.
    bool known = false;
    int32_t ascent = 0;
    int32_t descent = 0;
};

bool read_accelerators(const PcfFile& file, CellSize* out, std::string* error) {
    const TocEntry* e = file.find(PCF_BDF_ACCELERATORS);
    // Must prefer the same table as read_toc, which checked the offset of only that one. A font
    // with neither is still good: known stays false and choose_cell looks elsewhere.
    if (e == nullptr) e = file.find(PCF_ACCELERATORS);
    if (e == nullptr) return true;
    TableReader r(nullptr, 0, false);
    if (!file.open(*e, &r, error)) return false;
    uint32_t major = e->format & FORMAT_MAJOR_MASK;
    if (major != FORMAT_DEFAULT && major != FORMAT_ACCEL_W_INKBOUNDS)
        return fail(error, table_name(e->type) + " has an unknown format");
    r.skip(8);  // flags and padding
    out->ascent = r.i32();
    out->descent = r.i32();
    if (!r.ok()) return fail(error, truncated(e->type));
    out->known = true;
    return true;
}

struct Properties {
    std::string registry;
    std::string encoding;
    CellSize cell;
};

// Works in two passes, because the strings that names and values point to come after all the
// records. A missing table is no error.
bool read_properties(const PcfFile& file, Properties* out, std::string* error) {
    const TocEntry* e = file.find(PCF_PROPERTIES);
    if (e == nullptr) return true;
    TableReader r(nullptr, 0, false);
    if (!file.open(*e, &r, error)) return false;
    if ((e->format & FORMAT_MAJOR_MASK) != FORMAT_DEFAULT) return fail(error, "the properties table has an unknown format");
    int32_t count = r.i32();
    // A 4-byte name offset, a 1-byte string flag and a 4-byte value, with no padding between
    // records.
    constexpr size_t PROPERTY_BYTES = 9;
    if (!r.ok() || count < 0 || static_cast<uint32_t>(count) > r.remaining() / PROPERTY_BYTES)
        return fail(error, truncated(e->type));
    struct Raw {
        uint32_t name;
        bool is_string;
        int32_t value;
    };
    std::vector<Raw> raw(static_cast<size_t>(count));
    for (Raw& p : raw) {
        p.name = r.u32();
        p.is_string = r.u8() != 0;
        p.value = r.i32();
    }
    // The records are padded to a multiple of 4. As 9 * count and count leave the same remainder
    // by 4, count is enough: 5 records take 45 bytes and 3 are skipped, 4 records take 36 and none
    // are.
    r.skip((4 - static_cast<uint32_t>(count) % 4) % 4);
    uint32_t strings_size = r.u32();
    if (!r.ok() || strings_size > r.remaining()) return fail(error, truncated(e->type));
    const char* strings = reinterpret_cast<const char*>(r.here());
    // The end mark must lie inside the strings, or the font is refused. The view points into the
    // file's bytes without a copy.
    auto string_at = [&](uint32_t offset, std::string_view* s) {
        if (offset >= strings_size) return false;
        const void* nul = std::memchr(strings + offset, 0, strings_size - offset);
        if (nul == nullptr) return false;
        *s = std::string_view(strings + offset, static_cast<size_t>(static_cast<const char*>(nul) - (strings + offset)));
        return true;
    };
    bool has_ascent = false, has_descent = false;
    for (const Raw& p : raw) {
        std::string_view name, value;
        // Every record is checked, also those not used below. A negative string offset becomes a
        // huge unsigned one and fails in string_at.
        if (!string_at(p.name, &name) || (p.is_string && !string_at(static_cast<uint32_t>(p.value), &value)))
            return fail(error, "the properties table has a name or value outside its strings");
        if (p.is_string && name == "CHARSET_REGISTRY") out->registry = value;
        if (p.is_string && name == "CHARSET_ENCODING") out->encoding = value;
        // The value's kind is tested with its name, so a height given as a string is ignored. Of
        // two records with one name the later wins.
        if (!p.is_string && name == "FONT_ASCENT") out->cell.ascent = p.value, has_ascent = true;
        if (!p.is_string && name == "FONT_DESCENT") out->cell.descent = p.value, has_descent = true;
    }
    // Both are needed before the properties count as stating the cell.
    out->cell.known = has_ascent && has_descent;
    return true;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale.
        auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(s[i]) != up(prefix[i])) return false;
    }
    return true;
}

// The cell's ascent and descent: from the accelerators, else the properties,
// else the tallest glyphs.
bool choose_cell(const CellSize& accel, const CellSize& props, const std::vector<PcfMetrics>& metrics, PcfFont* font,
                 std::string* error) {
    CellSize cell = accel.known ? accel : props;
    if (!cell.known) {
        // All glyphs of the metrics table count here, also those no code leads to.
        for (const PcfMetrics& m : metrics) {
            cell.ascent = std::max<int32_t>(cell.ascent, m.ascent);
            cell.descent = std::max<int32_t>(cell.descent, m.descent);
        }
    }
    // Limiting each part first keeps the sum below from overflowing. Negative parts are refused
    // because a pair such as 20 and -6 would pass as 14.
    if (cell.ascent < 0 || cell.descent < 0 || cell.ascent > 0xFFFF || cell.descent > 0xFFFF)
        return fail(error, "the font has an impossible cell height");
    if (cell.ascent + cell.descent > GLYPH_CELL)
        return fail(error, "the font's cell is " + std::to_string(cell.ascent + cell.descent) +
                               " pixels high; a font of at most 16 pixels is needed");
    font->ascent = cell.ascent;
    font->descent = cell.descent;
    return true;
}

}  // namespace

// The bytes are needed only during the call: the bitmaps are copied and the names become strings.
bool pcf_parse(const uint8_t* data, size_t size, PcfFont* out, std::string* error) {
    *out = PcfFont{};
    PcfFile file(data, size);
    if (!file.read_toc(error)) return false;
    Properties props;
    CellSize accel;
    std::vector<PcfMetrics> metrics;
    Bitmaps bitmaps;
    Encodings enc;
    // The first reader to fail ends the chain, so its message is the one that stands.
    if (!read_properties(file, &props, error) || !read_accelerators(file, &accel, error) ||
        !read_metrics(file, &metrics, error) || !read_bitmaps(file, metrics.size(), &bitmaps, error) ||
        !read_encodings(file, metrics.size(), &enc, error))
        return false;
    PcfFont font;
    // Registry "JISX0208.1983" and encoding "0" give "JISX0208.1983-0".
    if (!props.registry.empty() || !props.encoding.empty()) font.charset = props.registry + "-" + props.encoding;
    // A font that names no registry is let through; only one that names another character set is
    // refused.
    if (!props.registry.empty() && !starts_with_nocase(props.registry, "JISX0208") &&
        !starts_with_nocase(props.registry, "JISC6226"))
        return fail(error, "the font is encoded in " + font.charset + ", not in JIS X 0208");
    if (!choose_cell(accel, props.cell, metrics, &font, error)) return false;
    font.glyph_count = static_cast<uint32_t>(metrics.size());
    font.min_byte1 = enc.min_byte1;
    font.max_byte1 = enc.max_byte1;
    font.min_byte2 = enc.min_byte2;
    font.max_byte2 = enc.max_byte2;
    auto glyphs = std::make_shared<PcfGlyphs>();
    glyphs->format = bitmaps.format;
    glyphs->data.assign(bitmaps.data, bitmaps.data + bitmaps.data_size);
    glyphs->offsets = std::move(bitmaps.offsets);
    glyphs->metrics = std::move(metrics);
    // Centres the font's cell in the glyph cell. With 16 rows, ascent 12 and descent 2, there is
    // (16 - 12 - 2) / 2 = 1 spare row above and the baseline is 13; an odd spare row goes below.
    glyphs->baseline = (GLYPH_CELL - font.ascent - font.descent) / 2 + font.ascent;
    font.present.assign(enc.glyph_of_slot.size(), 0);
    for (size_t slot = 0; slot < enc.glyph_of_slot.size(); ++slot) {
        const uint16_t glyph = enc.glyph_of_slot[slot];
        if (glyph == PCF_NO_GLYPH) continue;
        // One encoded glyph that cannot be placed refuses the whole font, while glyphs in no slot
        // are not checked. The format, data, offsets, metrics and baseline are filled in before
        // this call.
        if (!pcf_glyph_placeable(*glyphs, glyph, error)) return false;
        font.present[slot] = 1;
        // Counts slots, so a glyph that two codes share counts twice.
        ++font.encoded_count;
    }
    // Moved only now, since the loop above reads it; from here on the length has to come from the
    // new owner.
    glyphs->glyph_of_slot = std::move(enc.glyph_of_slot);
    glyphs->prepare_cells(glyphs->glyph_of_slot.size());
    font.glyphs = std::move(glyphs);
    *out = std::move(font);
    return true;
}

// Null means the font has no glyph for the code: it is outside the table's ranges or its slot is
// empty.
const GlyphRows* pcf_glyph(const PcfFont& font, uint16_t code) {
    auto b1 = static_cast<uint8_t>(code >> 8);
    auto b2 = static_cast<uint8_t>(code & 0xFF);
    // An empty font, such as a failed load leaves, has no slots to index, so it is turned away
    // first.
    if (font.present.empty() || b1 < font.min_byte1 || b1 > font.max_byte1 || b2 < font.min_byte2 ||
        b2 > font.max_byte2)
        return nullptr;
    // With both ranges 0x21 to 0x7E, code 0x3021 is row 0x30 - 0x21 = 15, column 0: slot 15 * 94 =
    // 1410.
    size_t slot = static_cast<size_t>(b1 - font.min_byte1) * (font.max_byte2 - font.min_byte2 + 1u) +
                  static_cast<size_t>(b2 - font.min_byte2);
    return font.present[slot] ? &font.glyphs->cell(slot) : nullptr;
}

namespace {

// A font is read only from a regular file: a named pipe or a device would
// hold the program up waiting for data, a folder cannot be read at all.
bool regular_file(const std::string& path, std::string* error) {
    std::error_code ec;
    // This form reports through ec and does not throw. It follows symbolic links, so a link to a
    // regular file is accepted.
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    // A missing file may be told by the status alone with ec clear; ENOENT then supplies the
    // reason.
    if (ec || !std::filesystem::exists(st))
        return fail(error, std::string("cannot open: ") + std::strerror(ec ? ec.value() : ENOENT));
    if (!std::filesystem::is_regular_file(st)) return fail(error, "not a regular file");
    return true;
}

}  // namespace

#ifdef SOMARIK_HAVE_ZLIB
// gzread passes a file that is not gzip-packed through unchanged, so one path serves both kinds.
// max_bytes limits the unpacked size, which keeps a small file from unpacking without end.
bool read_packed_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    if (!regular_file(path, error)) return false;
    // gzopen can fail for lack of memory without setting errno; clearing it first tells that case
    // from a system error.
    errno = 0;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return fail(error, std::string("cannot open: ") + (errno != 0 ? std::strerror(errno) : "out of memory"));
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(65536);
    bool ok = true;
    for (;;) {
        errno = 0;
        int n = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            int code = 0;
            // The text belongs to the open file, so it is copied into *error before the close
            // below.
            const char* message = gzerror(file, &code);
            *error = code == Z_ERRNO ? std::string("cannot read: ") + std::strerror(errno)
                                     : std::string("damaged gzip data: ") + message;
            ok = false;
            break;
        }
        if (n == 0) break;
        // bytes never grows past max_bytes, so the subtraction cannot wrap. A file of exactly
        // max_bytes passes.
        if (static_cast<size_t>(n) > max_bytes - bytes.size()) {
            *error = "the file is larger than " + std::to_string(max_bytes) + " bytes";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    // A read of 0 bytes does not prove a good end: data cut short can stop that way too, so the
    // stored error is asked for.
    if (ok) {
        int code = 0;
        const char* message = gzerror(file, &code);
        if (code != Z_OK) *error = std::string("damaged gzip data: ") + message, ok = false;
    }
    // Reached on success and failure alike, so the file is closed once. The close also reports a
    // stream that stopped in the middle, but an earlier message is kept.
    int closed = gzclose_r(file);
    if (ok && closed != Z_OK) *error = "damaged gzip data: it ends too early", ok = false;
    if (!ok) return false;
    *out = std::move(bytes);
    return true;
}
#else
// A build without zlib (the browser build) reads plain files only; a
// gzip-packed one is refused with a message that says so.
bool read_packed_file(const std::string& path, size_t max_bytes, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    if (!regular_file(path, error)) return false;
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return fail(error, std::string("cannot open: ") + std::strerror(errno));
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(65536);
    bool ok = true;
    for (;;) {
        size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
        if (n > max_bytes - bytes.size()) {
            *error = "the file is larger than " + std::to_string(max_bytes) + " bytes";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
        // A short read means the end or an error, told apart by ferror below. A file of exactly
        // 65536 bytes takes a second round that reads 0.
        if (n < chunk.size()) break;
    }
    // Asked before fclose, after which the stream may not be used.
    if (ok && std::ferror(file)) *error = std::string("cannot read: ") + std::strerror(errno), ok = false;
    std::fclose(file);
    constexpr uint8_t GZIP_MAGIC[2] = {0x1F, 0x8B};
    if (ok && bytes.size() >= 2 && bytes[0] == GZIP_MAGIC[0] && bytes[1] == GZIP_MAGIC[1])
        *error = "the file is gzip-packed and this build has no zlib: unpack it first (gzip -dk)", ok = false;
    if (!ok) return false;
    *out = std::move(bytes);
    return true;
}
#endif

// Empties *out itself, because a file that cannot be read returns before pcf_parse would do so.
bool pcf_load(const std::string& path, PcfFont* out, std::string* error) {
    *out = PcfFont{};
    std::vector<uint8_t> bytes;
    if (!read_packed_file(path, FONT_FILE_MAX_BYTES, &bytes, error)) return false;
    return pcf_parse(bytes.data(), bytes.size(), out, error);
}

}  // namespace somarik::host
