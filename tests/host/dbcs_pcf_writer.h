// Writes small PCF font files for the tests, in any of the layouts the
// format allows: both byte orders, both bit orders, every row padding and
// scan unit, compressed or full metrics, with or without the optional tables.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace somarik::testing {

// Builds a whole PCF file in memory from a list of glyphs and a layout, so that a reader can be
// tried on known pixels in many encodings. build makes the tables first, then writes the
// signature, the directory with the now known sizes, and the table bodies in the same order.
// format_of supplies the format word for both the directory and the head of a table, which keeps
// the two in agreement. Integers inside tables go through put and follow the layout's byte order,
// while the directory and format words are little-endian in any layout.
struct PcfTestGlyph {
    uint16_t code;  // byte1 << 8 | byte2
    // The bearings and heights are signed and counted from the origin on the baseline: left 9 and
    // right 14 give 5 columns, ascent 6 and descent -3 give 3 rows that end above the baseline.
    int16_t left, right, width, ascent, descent;  // character metrics
    std::vector<std::string> art;  // ascent + descent rows of right - left pixels, '#' set
};

struct PcfLayout {
    bool msb_bytes = true;  // integers and scan units most significant byte first
    bool msb_bits = true;  // leftmost pixel in the most significant bit
    // The shift goes into the two low bits of the format word, so it must stay within 0 to 3.
    int pad_shift = 2;  // rows padded to 1 << pad_shift bytes
    int unit_shift = 0;  // scan unit of 1 << unit_shift bytes
    bool compressed_metrics = true;
    bool properties = true;
    bool accelerators = true;
    bool glyph_names = false;  // a glyph names table after the others (the reader has no use for it)
    std::string registry = "JISX0208.1990";
    int32_t font_ascent = 14;
    int32_t font_descent = 2;
    // Glyph codes must lie inside these bounds: encodings computes a slot from them without a
    // check.
    uint8_t min_byte1 = 0x21, max_byte1 = 0x7E, min_byte2 = 0x21, max_byte2 = 0x7E;
};

struct PcfImage {
    std::vector<uint8_t> bytes;
    std::map<uint32_t, size_t> table_offset;  // by table type
    // An 8-byte header comes before 16-byte entries of type, format, size and offset, so entry 3
    // starts at 56 and its offset field at 68.
    size_t toc_entry(size_t i) const { return 8 + 16 * i; }
};

constexpr uint32_t PCF_T_PROPERTIES = 1u << 0;
constexpr uint32_t PCF_T_METRICS = 1u << 2;
constexpr uint32_t PCF_T_BITMAPS = 1u << 3;
constexpr uint32_t PCF_T_ENCODINGS = 1u << 5;
constexpr uint32_t PCF_T_GLYPH_NAMES = 1u << 7;
constexpr uint32_t PCF_T_BDF_ACCELERATORS = 1u << 8;

class PcfWriter {
public:
    explicit PcfWriter(const PcfLayout& layout) : layout_(layout) {}

    // With accelerators on, the list needs at least one glyph, because the bounds are taken from
    // the first. Leaving out an optional table moves the later ones down one directory index.
    PcfImage build(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> tables;
        if (layout_.properties) tables.emplace_back(PCF_T_PROPERTIES, properties());
        if (layout_.accelerators) tables.emplace_back(PCF_T_BDF_ACCELERATORS, accelerators(glyphs));
        tables.emplace_back(PCF_T_METRICS, metrics(glyphs));
        tables.emplace_back(PCF_T_BITMAPS, bitmaps(glyphs));
        tables.emplace_back(PCF_T_ENCODINGS, encodings(glyphs));
        if (layout_.glyph_names) tables.emplace_back(PCF_T_GLYPH_NAMES, glyph_names(glyphs));
        PcfImage image;
        std::vector<uint8_t>& out = image.bytes;
        out = {0x01, 'f', 'c', 'p'};
        put_le32(out, static_cast<uint32_t>(tables.size()));
        // Table bodies start right after the directory and follow each other without gaps: with
        // five tables the first is at 88.
        size_t offset = 8 + 16 * tables.size();
        for (auto& [type, data] : tables) {
            put_le32(out, type);
            put_le32(out, format_of(type));
            put_le32(out, static_cast<uint32_t>(data.size()));
            put_le32(out, static_cast<uint32_t>(offset));
            image.table_offset[type] = offset;
            offset += data.size();
        }
        for (auto& entry : tables) out.insert(out.end(), entry.second.begin(), entry.second.end());
        return image;
    }

    uint32_t format_of(uint32_t type) const {
        // The default layout gives 2 | 4 | 8 = 0x0E, and compressed metrics 0x10E; the 0x100 flag
        // is for the metrics table alone.
        uint32_t f = static_cast<uint32_t>(layout_.pad_shift) | static_cast<uint32_t>(layout_.unit_shift) << 4;
        if (layout_.msb_bytes) f |= 4;
        if (layout_.msb_bits) f |= 8;
        if (type == PCF_T_METRICS && layout_.compressed_metrics) f |= 0x100;
        return f;
    }

private:
    static void put_le32(std::vector<uint8_t>& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void put(std::vector<uint8_t>& out, uint32_t v, int bytes) const {
        for (int i = 0; i < bytes; ++i) {
            // 0x1234 in two bytes comes out as 12 34 or, least significant first, 34 12.
            int shift = layout_.msb_bytes ? 8 * (bytes - 1 - i) : 8 * i;
            out.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    std::vector<uint8_t> start(uint32_t type) const {
        std::vector<uint8_t> t;
        put_le32(t, format_of(type));
        return t;
    }

    std::vector<uint8_t> properties() const {
        std::vector<uint8_t> t = start(PCF_T_PROPERTIES);
        std::string strings;
        auto add = [&strings](const std::string& s) {
            auto at = static_cast<uint32_t>(strings.size());
            strings += s;
            strings += '\0';
            return at;
        };
        struct Prop {
            uint32_t name;
            bool is_string;
            uint32_t value;
        };
        // Braced initialisers run from left to right, so the strings are stored in reading order
        // and the NUL of PIXEL_SIZE is the table's last byte.
        std::vector<Prop> props = {
            {add("CHARSET_REGISTRY"), true, add(layout_.registry)},
            {add("CHARSET_ENCODING"), true, add("0")},
            {add("FONT_ASCENT"), false, static_cast<uint32_t>(layout_.font_ascent)},
            {add("FONT_DESCENT"), false, static_cast<uint32_t>(layout_.font_descent)},
            {add("PIXEL_SIZE"), false, 16},
        };
        put(t, static_cast<uint32_t>(props.size()), 4);
        for (const Prop& p : props) {
            put(t, p.name, 4);
            t.push_back(p.is_string ? 1 : 0);
            put(t, p.value, 4);
        }
        // A property takes 9 bytes, so one padding byte for each property short of a multiple of 4
        // keeps the total a multiple of 4: five properties take 45 bytes and 3 of padding.
        for (size_t i = props.size(); i % 4 != 0; ++i) t.push_back(0);
        put(t, static_cast<uint32_t>(strings.size()), 4);
        t.insert(t.end(), strings.begin(), strings.end());
        return t;
    }

    void put_metrics(std::vector<uint8_t>& t, const PcfTestGlyph& g) const {
        // Negative values are stored as two's complement: -3 becomes 0xFFFD. With the closing zero
        // field a record is 12 bytes.
        put(t, static_cast<uint16_t>(g.left), 2);
        put(t, static_cast<uint16_t>(g.right), 2);
        put(t, static_cast<uint16_t>(g.width), 2);
        put(t, static_cast<uint16_t>(g.ascent), 2);
        put(t, static_cast<uint16_t>(g.descent), 2);
        put(t, 0, 2);
    }

    std::vector<uint8_t> accelerators(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<uint8_t> t = start(PCF_T_BDF_ACCELERATORS);
        for (int i = 0; i < 8; ++i) t.push_back(0);
        put(t, static_cast<uint32_t>(layout_.font_ascent), 4);
        put(t, static_cast<uint32_t>(layout_.font_descent), 4);
        put(t, 0, 4);
        put_metrics(t, glyphs.front());  // minimum and maximum bounds: not read
        put_metrics(t, glyphs.front());
        return t;
    }

    std::vector<uint8_t> metrics(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<uint8_t> t = start(PCF_T_METRICS);
        // The short form has a 2-byte count and five bytes a glyph, offset by 0x80, so values must
        // lie within -128 to 127: -3 is stored as 0x7D and 16 as 0x90.
        if (layout_.compressed_metrics) {
            put(t, static_cast<uint32_t>(glyphs.size()), 2);
            for (const PcfTestGlyph& g : glyphs)
                for (int16_t v : {g.left, g.right, g.width, g.ascent, g.descent}) t.push_back(static_cast<uint8_t>(v + 0x80));
        } else {
            put(t, static_cast<uint32_t>(glyphs.size()), 4);
            for (const PcfTestGlyph& g : glyphs) put_metrics(t, g);
        }
        return t;
    }

    // The bitmap data in the layout: rows built most significant bit first,
    // then every byte bit-reversed for the other bit order, then the bytes of
    // every scan unit of the whole data reversed where byte order and bit
    // order differ (units may span rows when they are wider than the padding).
    std::vector<uint8_t> to_layout(std::vector<uint8_t> data) const {
        size_t unit = size_t{1} << layout_.unit_shift;
        // The data is filled up to whole units, so that reversing the last one stays inside the
        // vector: 6 bytes with 4-byte units become 8.
        data.resize((data.size() + unit - 1) / unit * unit, 0);
        if (!layout_.msb_bits) {
            for (uint8_t& b : data) {
                uint8_t r = 0;
                // Bit i moves to bit 7 - i: 0xC1 becomes 0x83.
                for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((b >> i & 1) << (7 - i)));
                b = r;
            }
        }
        if (layout_.msb_bits != layout_.msb_bytes)
            for (size_t i = 0; i < data.size(); i += unit) std::reverse(data.begin() + i, data.begin() + i + unit);
        return data;
    }

    std::vector<uint8_t> bitmaps(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<uint8_t> t = start(PCF_T_BITMAPS);
        put(t, static_cast<uint32_t>(glyphs.size()), 4);
        std::vector<uint8_t> data;
        std::vector<uint32_t> offsets;
        size_t pad = size_t{1} << layout_.pad_shift;
        for (const PcfTestGlyph& g : glyphs) {
            // Offsets are taken before to_layout and stay valid, since it moves bytes only within
            // a unit and grows the data only at the end.
            offsets.push_back(static_cast<uint32_t>(data.size()));
            size_t width = static_cast<size_t>(g.right - g.left);
            // Whole bytes first, then whole pads: 5 pixels need 1 byte, which becomes 4 with a pad
            // of 4.
            size_t padded = ((width + 7) / 8 + pad - 1) / pad * pad;
            for (const std::string& row : g.art) {
                std::vector<uint8_t> bytes(padded, 0);
                for (size_t x = 0; x < row.size(); ++x)
                    if (row[x] == '#') bytes[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                data.insert(data.end(), bytes.begin(), bytes.end());
            }
        }
        data = to_layout(std::move(data));
        for (uint32_t o : offsets) put(t, o, 4);
        for (int i = 0; i < 4; ++i) put(t, static_cast<uint32_t>(data.size()), 4);  // only this padding's is read
        t.insert(t.end(), data.begin(), data.end());
        return t;
    }

    // "uni" and the code in hex for each glyph: a count, offsets into the
    // strings, the strings' size, then the NUL-ended names.
    std::vector<uint8_t> glyph_names(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<uint8_t> t = start(PCF_T_GLYPH_NAMES);
        std::string strings;
        put(t, static_cast<uint32_t>(glyphs.size()), 4);
        for (const PcfTestGlyph& g : glyphs) {
            put(t, static_cast<uint32_t>(strings.size()), 4);
            char name[16];
            std::snprintf(name, sizeof name, "jis%04X", g.code);
            strings += name;
            strings += '\0';
        }
        put(t, static_cast<uint32_t>(strings.size()), 4);
        t.insert(t.end(), strings.begin(), strings.end());
        return t;
    }

    std::vector<uint8_t> encodings(const std::vector<PcfTestGlyph>& glyphs) const {
        std::vector<uint8_t> t = start(PCF_T_ENCODINGS);
        put(t, layout_.min_byte2, 2);
        put(t, layout_.max_byte2, 2);
        put(t, layout_.min_byte1, 2);
        put(t, layout_.max_byte1, 2);
        put(t, 0, 2);
        size_t side = static_cast<size_t>(layout_.max_byte2 - layout_.min_byte2 + 1);
        // 0xFFFF marks a code without a glyph. The default bounds give 94 * 94 = 8836 slots.
        std::vector<uint16_t> slots(static_cast<size_t>(layout_.max_byte1 - layout_.min_byte1 + 1) * side, 0xFFFF);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            size_t b1 = glyphs[i].code >> 8, b2 = glyphs[i].code & 0xFF;
            // Code 0x3021 lands in slot (0x30 - 0x21) * 94 + 0 = 1410. If two glyphs share a code,
            // the later one replaces the earlier.
            slots[(b1 - layout_.min_byte1) * side + (b2 - layout_.min_byte2)] = static_cast<uint16_t>(i);
        }
        for (uint16_t s : slots) put(t, s, 2);
        return t;
    }

    PcfLayout layout_;
};

}  // namespace somarik::testing
