// image_sheet OUT.png IN.png...: stacks screenshots into one sheet, two to a
// row, with a grey gap between them, so a person can review a whole scene's
// goldens at a glance.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <somarik/host/picture/screenshot.h>

// Loads every input before drawing, because the cell takes the largest width and the largest
// height found among them. Returns 2 for too few arguments and 1 when an image cannot be read or
// the sheet cannot be written.
int main(int argc, char** argv) {
    using somarik::host::Screen;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png IN.png...\n", argv[0]);
        return 2;
    }
    std::vector<Screen> images;
    for (int i = 2; i < argc; ++i) {
        Screen s;
        std::string error;
        if (!somarik::host::read_image(argv[i], &s, &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return 1;
        }
        images.push_back(std::move(s));
    }
    constexpr int GAP = 6;
    int cell_w = 0, cell_h = 0;
    for (const Screen& s : images) {
        cell_w = std::max(cell_w, s.width);
        cell_h = std::max(cell_h, s.height);
    }
    int columns = images.size() > 1 ? 2 : 1;
    // Rounds up so that an odd last image gets its own row: 5 images give (5 + 1) / 2 = 3 rows.
    int rows = static_cast<int>((images.size() + 1) / 2);
    Screen sheet;
    sheet.width = columns * cell_w + (columns - 1) * GAP;
    sheet.height = rows * cell_h + (rows - 1) * GAP;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0);
    // The pattern covers the whole sheet, so it also stays visible beside images smaller than the
    // cell and in the empty last place of an odd count.
    for (int y = 0; y < sheet.height; ++y)  // a checkered gap reads as grey
        for (int x = 0; x < sheet.width; ++x) sheet.pixels[static_cast<size_t>(y) * sheet.width + x] = (x + y) & 1;
    for (size_t i = 0; i < images.size(); ++i) {
        // Image 3 goes to column 1, row 1, at (cell_w + 6, cell_h + 6).
        int ox = static_cast<int>(i % 2) * (cell_w + GAP);
        int oy = static_cast<int>(i / 2) * (cell_h + GAP);
        for (int y = 0; y < images[i].height; ++y)
            for (int x = 0; x < images[i].width; ++x)
                sheet.pixels[static_cast<size_t>(oy + y) * sheet.width + ox + x] = images[i].at(x, y);
    }
    std::string error;
    if (!somarik::host::write_png(argv[1], sheet, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}
