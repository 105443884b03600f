/*
 * Compares a screen image with its stored golden, pixel by pixel, or replaces the golden when the
 * environment asks for it. Both images are decoded into screens, so differences in PNG encoding do
 * not count. On differing pixels the actual image is copied to a lasting place and a diff picture
 * is written beside that copy; on differing sizes only the copy is made.
 */
#include "tests/support/golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <somarik/host/picture/screenshot.h>

#include "tests/support/run_process.h"

namespace somarik::testing {

namespace fs = std::filesystem;

namespace {

// Only the first character counts: "1" turns updating on, while "0", "yes" or an unset variable
// leaves it off.
bool updating() {
    const char* v = std::getenv("SOMARIK_UPDATE_GOLDEN");
    return v != nullptr && v[0] == '1';
}

// An 8-bit grey picture of the differences: differing pixels black, the
// rest a faded copy of the golden image.
bool write_diff(const std::string& path, const host::Screen& want, const host::Screen& got) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so the cleanup for every later png call stands
    // in this one branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(want.width), static_cast<png_uint_32>(want.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(want.width));
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            // The bounds are tested first, so got is not read outside its size; a pixel it lacks
            // counts as differing.
            bool differs = y >= got.height || x >= got.width || got.at(x, y) != want.at(x, y);
            // Equal pixels become 255 where the golden is nonzero and 170 where it is zero, which
            // leaves 0 to mark differences alone.
            row[static_cast<size_t>(x)] = differs ? 0 : (want.at(x, y) ? 255 : 170);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// A copy of a mismatched image where a person can look at it, next to the
// build: <build>/test-output/<golden_name>.
std::string keep_for_review(const std::string& actual_path, const std::string& golden_name) {
    // golden_name may hold subfolders, hence the creation of the parent path below.
    fs::path kept = fs::path(SOMARIK_BINARY_DIR) / "test-output" / golden_name;
    std::error_code ec;
    fs::create_directories(kept.parent_path(), ec);
    fs::copy_file(actual_path, kept, fs::copy_options::overwrite_existing, ec);
    // If the folder could not be made, the copy fails too and sets ec; the message then names the
    // image where the test wrote it.
    return ec ? actual_path : kept.string();
}

}  // namespace

std::string output_folder(const std::string& name) { return temp_folder("test-output/" + name); }

::testing::AssertionResult matches_golden(const std::string& actual_path, const std::string& golden_name) {
    fs::path golden = fs::path(SOMARIK_SOURCE_DIR) / "tests" / "golden" / golden_name;
    std::string error;
    host::Screen got;
    // Read before the update branch, so a file that does not decode cannot become a golden.
    if (!host::read_image(actual_path, &got, &error))
        return ::testing::AssertionFailure() << actual_path << ": " << error;
    if (updating()) {
        fs::create_directories(golden.parent_path());
        fs::copy_file(actual_path, golden, fs::copy_options::overwrite_existing);
        return ::testing::AssertionSuccess() << "golden written: " << golden.string();
    }
    host::Screen want;
    if (!fs::exists(golden))
        return ::testing::AssertionFailure()
               << "no golden " << golden.string() << " for " << actual_path
               << " (run with SOMARIK_UPDATE_GOLDEN=1, then look at the new PNG before committing it)";
    if (!host::read_image(golden.string(), &want, &error))
        return ::testing::AssertionFailure() << golden.string() << ": " << error;
    // Equal sizes are a precondition of the pixel loop below, which indexes both screens by the
    // golden's width and height.
    if (want.width != got.width || want.height != got.height)
        return ::testing::AssertionFailure() << keep_for_review(actual_path, golden_name) << " is " << got.width
                                             << "x" << got.height << ", the golden is " << want.width << "x"
                                             << want.height;
    long differing = 0;
    int first_x = -1, first_y = -1;
    // The old value of differing is 0 only at the first mismatch, so later ones are counted
    // without moving first_x and first_y. The scan goes row by row: that is the leftmost mismatch
    // of the topmost differing row.
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            if (want.at(x, y) != got.at(x, y) && differing++ == 0) first_x = x, first_y = y;
    if (differing == 0) return ::testing::AssertionSuccess();
    const std::string kept = keep_for_review(actual_path, golden_name);
    const std::string diff = kept + ".diff.png";
    write_diff(diff, want, got);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << golden.string()
                                         << ", the first at (" << first_x << ", " << first_y << ")\n  actual: "
                                         << kept << "\n  diff:   " << diff;
}

}  // namespace somarik::testing
