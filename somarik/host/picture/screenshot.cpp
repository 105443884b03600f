/*
 * Captures the device frame as one palette-applied value per pixel, and writes or reads such
 * screens as PBM or PNG, chosen by the file name's ending. Writers encode the whole image in
 * memory first and then hand the bytes to write_image_file, so a failed encoding does not touch
 * the file. Readers turn the file back into the same 0 and 1 values. PNG work runs through libpng,
 * whose errors arrive as long jumps, and this decides where buffers may live.
 */
#include <somarik/host/picture/screenshot.h>

#ifdef SOMARIK_HAVE_PNG
#include <png.h>
#endif

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/picture/image_file.h>

namespace somarik::host {

namespace {

// Lets File close its stream on every return path of the readers; unique_ptr does not call it for
// a null pointer, so a failed open needs no special case.
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Only the letters of s are lowered, so suffix must be given in lower case: "A.PNG" matches
// ".png", but no name would match ".PNG".
bool ends_with(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

File open_file(const std::string& path, const char* mode, std::string* error) {
    File f(std::fopen(path.c_str(), mode));
    if (!f && error) *error = std::string("cannot open: ") + std::strerror(errno);
    return f;
}

}  // namespace

Screen capture_screen() {
    FrameView frame = device_frame();
    Screen s;
    s.width = frame.width;
    s.height = frame.height;
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = frame.bits + static_cast<size_t>(y) * frame.stride;
        for (int x = 0; x < s.width; ++x) {
            int value = (row[x >> 3] >> (7 - (x & 7))) & 1;
            // Stores the palette's entry rather than the raw bit, so a swapped palette is already
            // accounted for in the files written.
            s.pixels[static_cast<size_t>(y) * s.width + x] = frame.palette[value];
        }
    }
    return s;
}

bool screenshot_extension_ok(const std::string& path) { return ends_with(path, ".png") || ends_with(path, ".pbm"); }

bool write_screenshot(const std::string& path, std::string* error) {
    Screen s = capture_screen();
    if (ends_with(path, ".pbm")) return write_pbm(path, s, error);
    if (ends_with(path, ".png")) return write_png(path, s, error);
    if (error) *error = "the file name must end in .png or .pbm";
    return false;
}

namespace {

// In PBM a set bit is black, so bits are set where the pixel is 0. Rows are padded to whole bytes:
// width 10 takes 2 bytes, the last 6 bits staying 0.
std::vector<uint8_t> encode_pbm(const Screen& s) {
    char header[32];
    int n = std::snprintf(header, sizeof header, "P4\n%d %d\n", s.width, s.height);
    std::vector<uint8_t> bytes(header, header + n);
    size_t row_bytes = static_cast<size_t>((s.width + 7) / 8);
    for (int y = 0; y < s.height; ++y) {
        // insert returns the place of the first new byte. The pointer holds only until the next
        // insert, which may move the buffer, so it is taken anew for each row.
        uint8_t* row = &*bytes.insert(bytes.end(), row_bytes, 0);
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) == 0) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
    }
    return bytes;
}

}  // namespace

bool write_pbm(const std::string& path, const Screen& s, std::string* error) {
    // write_image_file stores its message without checking the pointer, so a caller's null is
    // replaced by a local string.
    std::string ignored;
    return write_image_file(path, encode_pbm(s), error != nullptr ? error : &ignored);
}

#ifdef SOMARIK_HAVE_PNG
namespace {

// Receives each piece of output from libpng; out is the vector registered with png_set_write_fn.
// png_error does not return, and it is called after the catch block has ended so that the jump
// does not leave an active handler.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;  // no exception may cross libpng: its long jump reports it
    }
    if (!stored) png_error(png, "out of memory");
}
// The output is a vector in memory, so there is nothing to flush.
void no_flush(png_structp) {}

// libpng reports errors by a long jump back into this frame: nothing with a
// destructor lives here, the row buffer and the bytes belong to the caller.
bool encode_png_rows(std::vector<uint8_t>* out, const Screen& s, const PixelAspect* aspect, uint8_t* row,
                     size_t row_bytes, std::string* error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The destroy call copes with null pointers, so one branch serves both a failed write struct
    // and a failed info struct.
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        *error = "out of memory";
        return false;
    }
    // setjmp returns 0 at first; a later libpng error, including the one raised by
    // append_png_bytes, comes back here with another value. It must be set before the calls below
    // that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "cannot make the PNG";
        return false;
    }
    png_set_write_fn(png, out, append_png_bytes, no_flush);
    // One-bit grey, where 1 is white: the opposite of PBM, so the row loop below sets bits for
    // pixels that are not 0.
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (aspect != nullptr && aspect->width > 0 && aspect->height > 0) {
        // Pixels per unit: a pixel twice as tall as wide has twice as many per unit across.
        png_set_pHYs(png, info, aspect->height, aspect->width, PNG_RESOLUTION_UNKNOWN);
    }
    png_write_info(png, info);
    for (int y = 0; y < s.height; ++y) {
        // The same buffer serves each row and the loop only sets bits, so the previous row must be
        // cleared first.
        std::memset(row, 0, row_bytes);
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y) != 0) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& path, const Screen& s, std::string* error, const PixelAspect* aspect) {
    std::string ignored;
    if (error == nullptr) error = &ignored;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row(static_cast<size_t>((s.width + 7) / 8));
    // The file is written only if encoding succeeded. Both buffers live in this function, so a
    // long jump inside encode_png_rows skips no destructor.
    return encode_png_rows(&bytes, s, aspect, row.data(), row.size(), error) && write_image_file(path, bytes, error);
}

namespace {

// As encode_png_rows: the buffers that outlive a long jump belong to the caller.
bool read_png_rows(FILE* f, Screen* out, std::vector<uint8_t>* row, std::string* error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error) *error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (error) *error = "not a readable PNG";
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    // These steps bring each colour type and depth to 8-bit grey: palettes and small depths are
    // expanded, 16-bit samples cut to 8, alpha dropped and colour reduced to grey.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_rgb_to_gray(png, 1, -1, -1);
    // Must follow the transformations and precede the size queries, so that row bytes and channels
    // describe the converted rows.
    png_read_update_info(png, info);
    int w = static_cast<int>(png_get_image_width(png, info));
    int h = static_cast<int>(png_get_image_height(png, info));
    row->assign(png_get_rowbytes(png, info), 0);
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w) * h, 0);
    // Steps from pixel to pixel in the row. The first sample decides: 127 becomes 0 and 128
    // becomes 1.
    int channels = png_get_channels(png, info);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, row->data(), nullptr);
        for (int x = 0; x < w; ++x)
            out->pixels[static_cast<size_t>(y) * w + x] = (*row)[static_cast<size_t>(x * channels)] >= 128 ? 1 : 0;
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

// The row buffer is owned here, outside the frame that libpng jumps back into. On failure out may
// already have its size and some of its rows.
bool read_png(const std::string& path, Screen* out, std::string* error) {
    File f = open_file(path, "rb", error);
    if (!f) return false;
    std::vector<uint8_t> row;
    return read_png_rows(f.get(), out, &row, error);
}
#else
// A build without libpng (the browser build) writes and reads PBM only.
constexpr char NO_PNG[] = "this build has no PNG support (built without libpng); use a .pbm file";
bool write_png(const std::string&, const Screen&, std::string* error, const PixelAspect*) {
    if (error) *error = NO_PNG;
    return false;
}
bool read_png(const std::string&, Screen*, std::string* error) {
    if (error) *error = NO_PNG;
    return false;
}
#endif

bool read_pbm(const std::string& path, Screen* out, std::string* error) {
    File f = open_file(path, "rb", error);
    if (!f) return false;
    int w = 0, h = 0;
    // The size limit is checked before anything is allocated and keeps pixels to at most 4096 *
    // 4096 bytes. A header with comment lines is refused, as the format string matches only white
    // space between the numbers.
    if (std::fscanf(f.get(), "P4 %d %d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        if (error) *error = "not a P4 PBM";
        return false;
    }
    // Takes the single white space byte after the height; without this each row would be read one
    // byte off.
    std::fgetc(f.get());
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w) * h, 0);
    std::vector<uint8_t> row(static_cast<size_t>((w + 7) / 8));
    for (int y = 0; y < h; ++y) {
        if (std::fread(row.data(), 1, row.size(), f.get()) != row.size()) {
            if (error) *error = "PBM is truncated";
            return false;
        }
        // Turns PBM's 1 for black back into the screen's 0, undoing encode_pbm.
        for (int x = 0; x < w; ++x)
            out->pixels[static_cast<size_t>(y) * w + x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 1;
    }
    return true;
}

// A name without .pbm goes to the PNG reader whatever its ending, unlike write_screenshot, which
// refuses other endings.
bool read_image(const std::string& path, Screen* out, std::string* error) {
    if (ends_with(path, ".pbm")) return read_pbm(path, out, error);
    return read_png(path, out, error);
}

}  // namespace somarik::host
