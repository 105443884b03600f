// A program's own names beside the whole interface under using namespace
// somarik: a global bar and a line(int16_t, ...) of its own are not taken
// for the graphics kernel's calls, which a program reaches as device::bar.
#include <somarik/somarik.h>

#include <gtest/gtest.h>

#include "tests/support/system_test.h"

using namespace somarik;

namespace {
int lines_drawn = 0;
}

int bar = 0;  // the program's own: a count of bars
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    (void)x1, (void)y1, (void)x2, (void)y2;
    ++lines_drawn;
}

namespace somarik {
namespace {

class ProgramNamesTest : public testing::SystemTest {};

TEST_F(ProgramNamesTest, AProgramsOwnBarAndLineAreItsOwn) {
    open_screen();
    gfx_clear_box_abs(0, 90, 100, 110, GFX_FRAME_NONE);
    bar = 5;
    line(0, 0, 10, 0);
    EXPECT_EQ(::bar, 5);
    EXPECT_EQ(lines_drawn, 1);
    EXPECT_EQ(testing::count_set(0, 100, 10, 100), 0) << "the program's line draws nothing";
    device::setcolor(1);
    device::line(0, 100, 10, 100);  // the kernel's, by its namespace
    EXPECT_EQ(testing::count_set(0, 100, 10, 100), 11);
}

}  // namespace
}  // namespace somarik
