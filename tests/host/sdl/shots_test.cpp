// The screenshot key: the screen's own pixels with the pixel aspect in pHYs,
// under a name that never overwrites a file.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/sdl/sdl_shots.h>

#include "tests/support/full_disk.h"
#include "tests/support/run_process.h"
#include "tests/support/system_test.h"
#include "tests/support/temp_folder.h"

namespace somarik::host {
namespace {

using somarik::testing::SystemTest;
using somarik::testing::temp_folder;

// Checks the PNG files that screenshots leave on disk: their names, pixels and pixel aspect, and
// what remains after a failure. The tests open a screen, write a picture of it and then examine
// the result. Pixels are read back through read_png, while read_phys asks libpng directly for the
// aspect.
struct Phys {
    bool present = false;
    png_uint_32 x = 0, y = 0;
    int unit = -1;
};

Phys read_phys(const std::string& path) {
    Phys p;
    FILE* f = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives the same answer as one without the chunk, so the tests
    // first assert that the picture was written.
    if (f == nullptr) return p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a value other than zero; the reading is
    // then skipped and the clean-up below still runs.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        // Reads the chunks ahead of the image data, where pHYs has to stand; no pixels are
        // decoded.
        png_read_info(png, info);
        p.present = png_get_pHYs(png, info, &p.x, &p.y, &p.unit) != 0;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return p;
}

class SdlShotsTest : public SystemTest {};

TEST_F(SdlShotsTest, ShotsTakeTheNextFreeNameAndRecordTheAspect) {
    open_screen();
    std::string dir = temp_folder("sdl_shots");
    // A file that is already there keeps its content.
    { std::ofstream(dir + "/somarik-002.png") << "mine"; }
    std::string first, second, error;
    ASSERT_TRUE(write_host_screenshot(dir, &first, &error)) << error;
    ASSERT_TRUE(write_host_screenshot(dir, &second, &error)) << error;
    // The first shot takes 001, which is free; the second finds 001 and 002 taken and gets 003.
    EXPECT_EQ(std::filesystem::path(first).filename(), "somarik-001.png");
    EXPECT_EQ(std::filesystem::path(second).filename(), "somarik-003.png");
    std::ifstream mine(dir + "/somarik-002.png");
    std::string text((std::istreambuf_iterator<char>(mine)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "mine");

    Screen shot, now = capture_screen();
    ASSERT_TRUE(read_png(first, &shot, &error)) << error;
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.pixels, now.pixels) << "the raw screen, palette applied";
    Phys phys = read_phys(first);
    ASSERT_TRUE(phys.present);
    // With an unknown unit the two numbers give only a ratio, not a physical size.
    EXPECT_EQ(phys.unit, PNG_RESOLUTION_UNKNOWN);
    EXPECT_EQ(phys.x, 2u * phys.y) << "twice as many pixels across a unit: each is twice as tall as wide";
}

TEST_F(SdlShotsTest, TheTallScreenHasSquarePixels) {
    open_screen(0);  // the 640x400 display
    std::string dir = temp_folder("sdl_shots_tall");
    std::string path, error;
    ASSERT_TRUE(write_host_screenshot(dir, &path, &error)) << error;
    Phys phys = read_phys(path);
    ASSERT_TRUE(phys.present);
    // Twice the rows of the 640x200 screen halve the height of a pixel, so both densities are
    // equal.
    EXPECT_EQ(phys.x, phys.y);
}

TEST_F(SdlShotsTest, AFolderThatCannotBeWrittenIsAClearError) {
    open_screen();
    std::string path, error;
    EXPECT_FALSE(write_host_screenshot("/nonexistent/folder", &path, &error));
    EXPECT_NE(error.find("/nonexistent/folder/somarik-001.png"), std::string::npos) << error;
}

// A full disk (here: a limit on the size of a file) leaves neither the picture
// nor its claimed name behind, and says which file it was.
TEST_F(SdlShotsTest, APictureThatCannotBeWrittenWholeLeavesNoFile) {
    open_screen();
    somarik::testing::TempFolder dir("sdl_shots_full");
    // The statement runs in a child process, so the size limit ends with it. The child exits with
    // 0 only if the write failed, the folder is empty and the message names the file and the
    // cause; otherwise it exits with 1.
    EXPECT_EXIT(
        {
            somarik::testing::fail_writes_past(100);
            std::string path;
            std::string error;
            bool written = write_host_screenshot(dir.str(), &path, &error);
            bool empty = std::filesystem::is_empty(dir.path());
            bool said = error.find("somarik-001.png: cannot write: File too large") != std::string::npos;
            std::exit(!written && empty && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SdlShotsTest, OtherScreenshotsHaveNoAspectChunk) {
    open_screen();
    std::string dir = temp_folder("sdl_shots_plain");
    std::string error;
    ASSERT_TRUE(write_screenshot(dir + "/plain.png", &error)) << error;
    EXPECT_FALSE(read_phys(dir + "/plain.png").present);
}

}  // namespace
}  // namespace somarik::host
