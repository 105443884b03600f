// The file selector on a folder tree that each test builds in its own
// temporary folder and maps as drives C: and D:. The dialog is driven by input scripts;
// what it shows is read back from the screen cell by cell against the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <somarik/dlg/filesel.h>
#include <somarik/dlg/filesel_internal.h>
#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/prims.h>
#include <somarik/gfx/save.h>
#include <somarik/host/machine/dos_files.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/input/event.h>
#include <somarik/text/font.h>
#include <somarik/text/glyph.h>
#include <somarik/text/style.h>

#include "tests/support/resolvers.h"
#include "tests/support/system_test.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace somarik {
namespace {

namespace fs = std::filesystem;
using testing::frame_copy;
using testing::frame_difference;
using testing::pixel;
using testing::waits_for_more_input;
using Strings = std::vector<std::string>;

// ---- the layout on the screen
constexpr int ROW_X = 208;  // the list's rows
constexpr int ROW_Y = 134;
constexpr int ROW_H = 16;
constexpr int HEADER_X = 200;
constexpr int HEADER_Y = 102;
constexpr int NAME_X = 208;  // the save variant's name box
constexpr int NAME_Y = 288;
constexpr int BOX_L = 180;
constexpr int BOX_T = 72;
constexpr int BOX_R = 420;

// The outputs in heap blocks of exactly the smallest sizes a caller may
// pass, filled with a mark, so that a byte written past them is caught and
// an output left alone is seen.
struct Outputs {
    static constexpr char MARK = '#';
    std::unique_ptr<char[]> name = filled(FS_OUT_NAME_SIZE);
    std::unique_ptr<char[]> drive = filled(FS_OUT_DRIVE_SIZE);
    std::unique_ptr<char[]> dir = filled(FS_OUT_DIR_SIZE);
    std::unique_ptr<char[]> path = filled(FS_OUT_PATH_SIZE);

    static std::unique_ptr<char[]> filled(size_t n) {
        auto p = std::make_unique<char[]>(n);
        std::memset(p.get(), MARK, n);
        return p;
    }
    // The output as written, or "(untouched)" when no byte of it changed.
    static std::string text(const char* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (p[i] == 0) return std::string(p, i);
        for (size_t i = 0; i < n; ++i)
            if (p[i] != MARK) return "(not terminated)";
        return "(untouched)";
    }
    std::string name_text() const { return text(name.get(), FS_OUT_NAME_SIZE); }
    std::string drive_text() const { return text(drive.get(), FS_OUT_DRIVE_SIZE); }
    std::string dir_text() const { return text(dir.get(), FS_OUT_DIR_SIZE); }
    std::string path_text() const { return text(path.get(), FS_OUT_PATH_SIZE); }
    Strings all() const { return {name_text(), drive_text(), dir_text(), path_text()}; }
};

const Strings UNTOUCHED = {"(untouched)", "(untouched)", "(untouched)", "(untouched)"};

// One character cell of the screen, read against the built-in font.
struct Cell {
    char c;  // '?' when no printable character matches
    bool inverse;
};

Cell read_cell(int x, int y) {
    for (int inverse = 0; inverse < 2; ++inverse)
        for (int ch = 0x20; ch < 0x7F; ++ch) {
            bool same = true;
            for (int r = 0; r < 16 && same; ++r) {
                const uint8_t row = txt_font.glyphs[ch][GLYPH_HEADER_BYTES + r];
                for (int b = 0; b < 8 && same; ++b) {
                    const int want = ((row >> (7 - b)) & 1) ^ inverse;
                    same = pixel(x + b, y + r) == want;
                }
            }
            if (same) return {static_cast<char>(ch), inverse != 0};
        }
    return {'?', false};
}

std::string screen_text(int x, int y, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += read_cell(x + 8 * i, y).c;
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string row_text(int row) { return screen_text(ROW_X, ROW_Y + ROW_H * row, 14); }
// The rows as they read, blanks at the end cut, empty rows at the end left out.
Strings rows() {
    Strings out;
    for (int k = 0; k < 8; ++k) out.push_back(trimmed(row_text(k)));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}
// The row shown inverse (all 14 cells), or -1.
int selected_row() {
    for (int k = 0; k < 8; ++k) {
        bool all = true;
        for (int i = 0; i < 14; ++i) all = all && read_cell(ROW_X + 8 * i, ROW_Y + ROW_H * k).inverse;
        if (all) return k;
    }
    return -1;
}
std::string header() { return trimmed(screen_text(HEADER_X, HEADER_Y, 24)); }
std::string name_box(int n = 18) { return screen_text(NAME_X, NAME_Y, n); }

// Script lines that press and release the mouse at a point.
std::string click(int x, int y) {
    return "wait 1000\npress " + std::to_string(x) + " " + std::to_string(y) + "\nrelease\n";
}
std::string click_row(int row) { return click(250, ROW_Y + ROW_H * row + 8); }

constexpr int BUTTON_X = 360;
constexpr int OK_Y = 138;
constexpr int PGDN_Y = 228;
constexpr int DRIVE_Y = 258;

class FileSelTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        root_ = fs::canonical(temp_.path());
        c_ = root_ / "c";
        d_ = root_ / "d";
        fs::create_directories(c_);
        fs::create_directories(d_);
        open_screen(platform());
        txt_set_style(0);
    }
    // The layout reaches y 322: the 640x400 screen.
    virtual uint8_t platform() const { return 0; }

    void file(const fs::path& rel, const fs::path& drive = {}) {
        const fs::path p = (drive.empty() ? c_ : drive) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    void dir(const fs::path& rel) { fs::create_directories(c_ / rel); }

    // C: and D: are the test's folders (more drives may be added); C:'s
    // current directory is process_dir (its root by default).
    void map_drives(const fs::path& process_dir = {}, std::vector<host::DriveMap> more = {}) {
        host::DosFilesSettings s;
        s.drives = {{'C', c_.string()}, {'D', d_.string()}};
        for (const host::DriveMap& m : more) s.drives.push_back(m);
        s.process_dir = (process_dir.empty() ? c_ : process_dir).string();
        s.report = false;
        s.resolver = resolver_;
        ASSERT_TRUE(machine().dos.configure(s));
    }

    int16_t open(Outputs& o, const char* pattern = "*.*") {
        return dlg_file_open("Open a file", pattern, o.name.get(), o.drive.get(), o.dir.get(), o.path.get());
    }
    // The save variant with a proposal copied into the name buffer.
    int16_t save(Outputs& o, const char* proposal) {
        std::strcpy(o.name.get(), proposal);
        return dlg_file_save("Save as", "*.*", o.name.get(), o.drive.get(), o.dir.get(), o.path.get());
    }
    // Runs the open variant and reports whether it is left waiting for input.
    bool open_waits(Outputs& o, const char* pattern = "*.*") {
        return waits_for_more_input([&] { open(o, pattern); });
    }
    bool save_waits(Outputs& o, const char* proposal) {
        return waits_for_more_input([&] { save(o, proposal); });
    }

    // What the user does next, and what happens to the disk just before,
    // once the dialog waits for input.
    struct Step {
        std::function<void()> disk;  // may be empty
        std::string keys;  // script lines
    };
    // The steps are given one at a time, each once the dialog waits.
    void play(std::vector<Step> steps) {
        machine().input_source = [this, steps = std::move(steps), next = size_t{0}]() mutable {
            if (!machine().feed.empty() || next >= steps.size()) return false;
            const Step& step = steps[next++];
            if (step.disk) step.disk();
            script(step.keys);
            return true;
        };
    }

    testing::TempFolder temp_{"filesel"};
    fs::path root_;
    fs::path c_;
    fs::path d_;
    host::Resolver resolver_ = host::Resolver::Kernel;
};

// A directory name of n characters made of one letter (8.3 form when short).
std::string name_of(char letter, size_t n) { return std::string(n, letter); }

// ---- listing

TEST_F(FileSelTest, ListsPlainDirectoriesFirstThenTheFilesInDosOrder) {
    file("b.txt");
    file("a.txt");
    file("readme");
    file("c.txt");  // read-only: a file all the same
    fs::permissions(c_ / "c.txt", fs::perms::owner_write, fs::perm_options::remove);
    file(".profile");  // hidden: not found by a file search
    dir("zeta");
    dir("alpha");
    dir(".git");  // hidden directory: 0x12
    dir("ro");  // a folder without its write bit: a directory all the same
    fs::permissions(c_ / "ro", fs::perms::owner_write, fs::perm_options::remove);
    map_drives();
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\");
    EXPECT_EQ(rows(), (Strings{"ALPHA\\", "RO\\", "ZETA\\", "A.TXT", "B.TXT", "C.TXT", "README"}));
    EXPECT_EQ(selected_row(), 0);
    EXPECT_EQ(o.all(), UNTOUCHED);

    // The pattern chooses the files only; every plain directory stays.
    EXPECT_TRUE(open_waits(o, "*.TXT"));
    EXPECT_EQ(rows(), (Strings{"ALPHA\\", "RO\\", "ZETA\\", "A.TXT", "B.TXT", "C.TXT"}));
}

TEST_F(FileSelTest, EmptyDirectoryShowsPlaceholdersThatChooseNothing) {
    map_drives();
    Outputs o;
    script("key Enter\nkey Down\nkey Enter\n");
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(rows(), Strings{"* NO files *"});
    EXPECT_EQ(row_text(1), std::string(14, ' '));
    EXPECT_EQ(selected_row(), 0);  // listed again: the selection is back on the first row
    EXPECT_EQ(o.all(), UNTOUCHED);

    // In the save variant neither row fills the name box.
    script("key Down\nkey Up\n");
    EXPECT_TRUE(save_waits(o, "KEEP.TXT"));
    EXPECT_EQ(name_box(14), "KEEP.TXT      ");
    EXPECT_STREQ(fs_name_edit, "KEEP.TXT      ");
    EXPECT_EQ(selected_row(), 0);
}

// In the save variant, choosing a row that names no file (a row of an empty
// listing, or ".\  this dir") saves under the name the name box shows, into
// the directory listed: by Enter, by the OK button, by two presses.
TEST_F(FileSelTest, SaveChoosingARowThatNamesNoFileSavesUnderTheBoxsName) {
    file("sub/.hidden");  // C:\SUB\ lists only its "." and ".." rows; D:\ is empty
    map_drives();
    ptr_init();
    const std::string in_d = "key d\nkey Esc\n";
    const std::string in_sub = "key d\nkey c\nkey Enter\nkey Esc\n";
    struct Case {
        const char* what;
        std::string where;  // an open dialog, cancelled there: the next one starts there
        std::string keys;
        const char* name;
        const char* dir;
    } cases[] = {
        {"Enter on * NO files *", in_d, "key Enter\n", "KEEP.TXT      ", "D:\\"},
        {"Enter on the blank row", in_d, "key Down\nkey Enter\n", "KEEP.TXT      ", "D:\\"},
        {"the OK button", in_d, click(BUTTON_X, OK_Y), "KEEP.TXT      ", "D:\\"},
        {"a press on the selected row", in_d, click(250, ROW_Y + 8), "KEEP.TXT      ", "D:\\"},
        {"a name typed, left with Escape", in_d, "key Tab\ntype NEW.TXT\nkey Esc\nkey Enter\n", "NEW.TXT       ",
         "D:\\"},
        {"Enter on this dir", in_sub, "key Enter\n", "KEEP.TXT      ", "C:\\SUB\\"},
        {"the OK button on this dir", in_sub, click(BUTTON_X, OK_Y), "KEEP.TXT      ", "C:\\SUB\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outputs o;
        script(c.where);
        ASSERT_EQ(open(o), 0);
        script(c.keys);
        ASSERT_EQ(save(o, "KEEP.TXT"), 1);
        EXPECT_EQ(o.name_text(), c.name);
        EXPECT_EQ(o.dir_text(), c.dir);
        EXPECT_EQ(o.path_text(), std::string(c.dir) + c.name);
        EXPECT_STREQ(fs_name, c.name);
    }
}

// ---- walking the tree, and the outputs

TEST_F(FileSelTest, EntersSubdirectoriesAndGoesBackUp) {
    file("doc/readme.txt");
    file("doc/inner/deep.txt");
    file("top.txt");
    map_drives();
    Outputs o;
    script("key Enter\n");  // DOC
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\DOC\\");
    EXPECT_EQ(rows(), (Strings{".\\  this dir", "..\\ prev dir", "INNER\\", "README.TXT"}));

    script("key Enter\n");  // this dir: the same listing again
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\DOC\\");
    EXPECT_EQ(rows(), (Strings{".\\  this dir", "..\\ prev dir", "INNER\\", "README.TXT"}));

    script("key Down\nkey Down\nkey Enter\n");  // INNER
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\DOC\\INNER\\");
    EXPECT_EQ(rows(), (Strings{".\\  this dir", "..\\ prev dir", "DEEP.TXT"}));

    script("key Down\nkey Enter\n");  // up to C:\DOC
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\DOC\\");
    script("key Down\nkey Enter\n");  // up to the root: no such rows there
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\");
    EXPECT_EQ(rows(), (Strings{"DOC\\", "TOP.TXT"}));
    EXPECT_EQ(o.all(), UNTOUCHED);

    script("key Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n");  // DOC, then README.TXT
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.all(), (Strings{"README.TXT    ", "C:\\", "C:\\DOC\\", "C:\\DOC\\README.TXT    "}));
}

TEST_F(FileSelTest, OutputsAreWrittenExactlyAndNotAtAllOnCancel) {
    file("abcdefgh.txt");
    file("x");
    map_drives();
    Outputs o;
    script("key Down\nkey Esc\n");
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(o.all(), UNTOUCHED);

    script("key Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.all(), (Strings{"ABCDEFGH.TXT  ", "C:\\", "C:\\", "C:\\ABCDEFGH.TXT  "}));
    // Nothing past the terminating zero was touched.
    EXPECT_EQ(o.name[15], Outputs::MARK);
    EXPECT_EQ(o.dir[4], Outputs::MARK);
    EXPECT_EQ(o.path[18], Outputs::MARK);

    script("key Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "X             ");
    EXPECT_EQ(o.path_text(), "C:\\X             ");
}

TEST_F(FileSelTest, LongNamesAreShownAndReturnedAsTheirAliases) {
    file("longname_one.txt");
    file("longname_two.txt");
    file("My Documents/inner file.txt");
    map_drives();
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(rows(), (Strings{"MYDOCU~1\\", "LONGNA~1.TXT", "LONGNA~2.TXT"}));

    script("key Enter\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.all(), (Strings{"INNERF~1.TXT  ", "C:\\", "C:\\MYDOCU~1\\", "C:\\MYDOCU~1\\INNERF~1.TXT  "}));

    script("key Down\nkey Enter\nkey Down\nkey Down\nkey Enter\n");  // up, then LONGNA~2.TXT
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "LONGNA~2.TXT  ");
    EXPECT_EQ(o.path_text(), "C:\\LONGNA~2.TXT  ");
}

TEST_F(FileSelTest, KeepsItsDirectoryBetweenCallsWithoutMovingTheProcess) {
    file("start/sub/s.txt");
    file("start/f.txt");
    file("d.txt", d_);
    map_drives(c_ / "start");
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\START\\");  // the process's directory at first

    script("key Down\nkey Down\nkey Enter\nkey Esc\n");  // into SUB, then cancel
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(o.all(), UNTOUCHED);
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\START\\SUB\\");

    script("key d\nkey Esc\n");
    EXPECT_EQ(open(o), 0);
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "D:\\");

    // The process's own drive and directory never moved.
    char cwd[256];
    ASSERT_EQ(host::dos_getcwd(cwd, sizeof cwd), 1);
    EXPECT_STREQ(cwd, "C:\\START");
    EXPECT_EQ(host::dos_getdisk(), 2);
}

// ---- paging

class FileSelPagingTest : public FileSelTest {
protected:
    void SetUp() override {
        FileSelTest::SetUp();
        for (int i = 0; i < 30; ++i) {
            char n[16];
            std::snprintf(n, sizeof n, "f%02d.txt", i);
            file(n);
        }
        map_drives();
    }
    static std::string entry(int i) {
        char n[16];
        std::snprintf(n, sizeof n, "F%02d.TXT", i);
        return n;
    }
    // The entry in the selected row.
    static std::string selected() { return trimmed(row_text(selected_row())); }
};

TEST_F(FileSelPagingTest, PagingMovesBySevenRowsAndStopsAtTheEnds) {
    // Keys paced as typed one after the other, so that no scroll drops the next.
    const std::string pgdn5 = "key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n";
    struct Case {
        std::string keys;
        int first_row;
        int selected;
    };
    const Case cases[] = {
        {"key PgDn\n", 0, 7},  // to the last row: no scroll yet
        {"key PgDn\nkey PgDn\n", 7, 14},
        {"key PgDn\nkey PgDn\nkey PgDn\nkey PgDn\n", 21, 28},
        {pgdn5, 22, 29},  // the end
        {pgdn5 + "key Down\n", 22, 29},
        {pgdn5 + "key PgUp\n", 22, 22},  // to the first row: no scroll
        {pgdn5 + "key PgUp\nkey PgUp\n", 15, 15},
        {pgdn5 + "key PgUp\nkey PgUp\nkey Up\n", 14, 14},
        {"key Down\nkey Down\n", 0, 2},
        {"key Up\nkey PgUp\n", 0, 0},  // the top
        {"key End\nkey Right\nkey Left\nkey Down\n", 0, 1},  // other keys do not move
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Outputs o;
        paced(c.keys);
        EXPECT_TRUE(open_waits(o));
        EXPECT_EQ(trimmed(row_text(0)), entry(c.first_row));
        EXPECT_EQ(selected(), entry(c.selected));
    }
    Outputs o;
    paced(pgdn5 + "key Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(29) + "       ");
}

TEST_F(FileSelPagingTest, ScrollDropsKeysTypedAhead) {
    Outputs o;
    script("key PgDn\nkey Up\nkey Enter\n");  // no scroll: nothing dropped
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(6) + "       ");

    script("key PgDn\nkey Down\nkey Down\nkey Enter\n");  // the first Down scrolls
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(trimmed(row_text(0)), entry(1));
    EXPECT_EQ(selected(), entry(8));
    EXPECT_EQ(o.name_text(), entry(6) + "       ");  // nothing chosen
    EXPECT_TRUE(machine().feed.empty());
}

TEST_F(FileSelPagingTest, CursorKeysPageInTheResizeMode) {
    kbd_flag_move = 1;
    kbd_flag_resize = 1;  // mode S: each cursor key comes after CMD_KEY_RESIZE
    Outputs o;
    script("key Down\n");
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected(), entry(7));
    script("key Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(7) + "       ");
    kbd_flag_move = 0;
    kbd_flag_resize = 0;
    script("key Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(1) + "       ");
}

TEST_F(FileSelPagingTest, HoldingThePageDownButtonRepeatsThePage) {
    ptr_init();
    Outputs o;
    // The press and two held samples: three pages.
    script("wait 1000\npress " + std::to_string(BUTTON_X) + " " + std::to_string(PGDN_Y) +
           "\nhold 2\nrelease\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(21) + "       ");

    script(click(BUTTON_X, PGDN_Y) + click(BUTTON_X, PGDN_Y - 30) + "key Enter\n");  // PgDn, then PgUp
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), entry(0) + "       ");
}

// ---- the mouse in the list

TEST_F(FileSelTest, APressSelectsAndASecondPressOnTheSameRowChooses) {
    file("a");
    file("b");
    file("c");
    map_drives();
    ptr_init();
    Outputs o;
    script(click_row(1));
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected_row(), 1);
    EXPECT_EQ(o.all(), UNTOUCHED);

    script(click_row(1) + click_row(2) + click_row(2));
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "C             ");

    // Soon after each other (a double press) as well.
    script("press 250 174\nrelease\nwait 100\npress 250 174\nrelease\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "C             ");

    script(click_row(0));  // the first row starts selected: one press chooses it
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "A             ");

    // The list's top margin counts as the first row; a press below the last
    // entry, or beside the list, does nothing.
    script(click_row(2) + click(250, 127));
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected_row(), 0);
    script(click_row(2) + click_row(5) + click(330, ROW_Y + 2 * ROW_H + 8));
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected_row(), 2);
    // On the edge: the first pixel row of the empty row just below the last
    // entry (the row at the count) does nothing; the pixel row above it is the
    // last entry's.
    script(click(250, ROW_Y + 3 * ROW_H));
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected_row(), 0);
    script(click(250, ROW_Y + 3 * ROW_H - 1));
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(selected_row(), 2);
}

TEST_F(FileSelTest, OkAndCancelButtonsAnswerAsEnterAndEscape) {
    file("a");
    file("b");
    map_drives();
    ptr_init();
    Outputs o;
    script("key Down\n" + click(BUTTON_X, OK_Y));
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "B             ");
    script(click(BUTTON_X, OK_Y + 30));
    EXPECT_EQ(open(o), 0);
}

// ---- drives

TEST_F(FileSelTest, DriveLettersSwitchToReadableDrivesOnly) {
    file("doc/readme.txt");
    file("dfile.txt", d_);
    map_drives(c_ / "doc");
    Outputs o;
    struct Case {
        const char* keys;
        const char* header;
    };
    const Case cases[] = {
        {"key d\n", "D:\\"},
        {"key c\n", "C:\\"},  // another drive's root
        {"key D\nkey e\n", "D:\\"},  // E: is within the drive count but not mapped
        {"key z\nkey A\n", "D:\\"},  // beyond the drive count; A: not mapped
        {"key c\nkey c\n", "C:\\"},
        {"key Enter\nkey c\n", "C:\\DOC\\"},  // the dialog's own drive: it stays
        {"key r\n", "C:\\DOC\\"},  // a file's first letter chooses nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        script(c.keys);
        EXPECT_TRUE(open_waits(o));
        EXPECT_EQ(header(), c.header);
    }
    EXPECT_EQ(o.all(), UNTOUCHED);
    EXPECT_EQ(fs_drive_count, 4);

    script("key d\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.all(), (Strings{"DFILE.TXT     ", "D:\\", "D:\\", "D:\\DFILE.TXT     "}));
}

TEST_F(FileSelTest, DriveButtonGoesRoundTheReadableDrives) {
    fs::create_directories(root_ / "f");
    std::ofstream(root_ / "f" / "ffile") << "x";
    map_drives({}, {{'F', (root_ / "f").string()}});
    ptr_init();
    Outputs o;
    const char* expected[] = {"D:\\", "F:\\", "C:\\", "D:\\"};  // E:, G:, A:, B: are not mapped
    for (const char* h : expected) {
        SCOPED_TRACE(h);
        script(click(BUTTON_X, DRIVE_Y));
        EXPECT_TRUE(open_waits(o));
        EXPECT_EQ(header(), h);
    }
    EXPECT_EQ(fs_drive_count, 6);
}

// Run as a user without privileges: root may read and enter any folder.
TEST_F(FileSelTest, FoldersThatCannotBeEnteredAreNotListedAndStrandNobody) {
    file("secret/x.txt");
    file("doc/y.txt");
    file("other.txt");
    fs::create_directories(root_ / "e");
    fs::permissions(root_ / "e", fs::perms::none);
    fs::permissions(c_ / "secret", fs::perms::none);
    testing::as_unprivileged_user(
        [&] {
            map_drives({}, {{'E', (root_ / "e").string()}});
            ptr_init();
            Outputs o;
            EXPECT_TRUE(open_waits(o));
            EXPECT_EQ(rows(), (Strings{"DOC\\", "OTHER.TXT"}));  // SECRET cannot be entered

            // The drive button and the letter pass over E:, whose folder cannot be read.
            script(click(BUTTON_X, DRIVE_Y) + click(BUTTON_X, DRIVE_Y) + "key e\n");
            EXPECT_TRUE(open_waits(o));
            EXPECT_EQ(header(), "C:\\");

            // The dialog's directory cannot be entered any more at the next
            // use: it opens at the nearest folder above that can be listed.
            script("key Enter\nkey Esc\n");
            EXPECT_EQ(open(o), 0);
            EXPECT_STREQ(fs_dir_str, "\\DOC\\");
            fs::permissions(c_ / "doc", fs::perms::none);
            EXPECT_TRUE(open_waits(o));
            EXPECT_EQ(header(), "C:\\");
            EXPECT_EQ(rows(), Strings{"OTHER.TXT"});
        },
        root_);
}

// ---- a file system that changes under the dialog

// Reads a file through the file service, as a program does with the path
// the dialog returned.
std::string read_through_service(const std::string& path) {
    int16_t h = 0;
    if (host::dos_file_open(path.c_str(), host::DOS_FILE_READ, &h) != host::DOS_FILE_OK) return "(cannot open)";
    char buffer[64];
    uint32_t got = 0;
    host::dos_file_read(h, buffer, sizeof buffer, &got);
    host::dos_file_close(h);
    return std::string(buffer, got);
}

class FileSelConfinementTest : public FileSelTest, public ::testing::WithParamInterface<host::Resolver> {
protected:
    void SetUp() override {
        FileSelTest::SetUp();
        resolver_ = GetParam();
    }
};

// While the dialog shows C:\DOC\, C:'s folder is renamed and a link to
// another place put where it was: going up still lists the drive.
TEST_P(FileSelConfinementTest, TheDriveCannotBeLeftWhateverIsRenamedWhileItIsShown) {
    file("doc/letter.txt");
    std::ofstream(c_ / "top.txt") << "top";
    temp_.write("outside/secret.txt", "secret");
    map_drives(c_ / "doc");
    play({{[&] {
               fs::rename(c_, root_ / "moved");
               fs::create_directory_symlink(root_ / "outside", c_);
           },
           "key Down\nkey Enter\n"}});  // "..\ prev dir"
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\");
    EXPECT_EQ(rows(), (Strings{"DOC\\", "TOP.TXT"}));

    play({{nullptr, "key Down\nkey Enter\n"}});
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.path_text(), "C:\\TOP.TXT       ");
    EXPECT_EQ(read_through_service(o.path_text()), "top");
}

INSTANTIATE_TEST_SUITE_P(BothResolvers, FileSelConfinementTest, host::BOTH_RESOLVERS, host::resolver_test_name);

// The user ends in longfolder_b, shown as C:\LONGFO~1; then longfolder_a is
// made, which sorts first. The next use lists B's files under the same
// header, and the path returned earlier still names B's file.
TEST_F(FileSelTest, ARememberedFolderStaysTheSameFolder) {
    std::ofstream((fs::create_directories(c_ / "longfolder_b"), c_ / "longfolder_b" / "b.txt")) << "bee";
    map_drives();
    Outputs o;
    script("key Enter\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    const std::string chosen = o.path_text();
    EXPECT_EQ(chosen, "C:\\LONGFO~1\\B.TXT         ");

    file("longfolder_a/a.txt");
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(header(), "C:\\LONGFO~1\\");
    EXPECT_EQ(rows(), (Strings{".\\  this dir", "..\\ prev dir", "B.TXT"}));
    EXPECT_EQ(read_through_service(chosen), "bee");
    script("key Down\nkey Enter\n");
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(rows(), (Strings{"LONGFO~2\\", "LONGFO~1\\"}));  // in host-name order, each with its own name
}

// Dead ends: in each the user can go up, or to the drive's root, without
// cancelling. Each runs as a user without privileges (root may read and
// enter any folder).
struct DeadEnd {
    const char* name;
    std::vector<const char*> tree;  // files of C:, made with their folders
    const char* process_dir;  // below C:'s folder
    // What happens to the tree before the dialog opens, and after it shows
    // its first listing.
    std::function<void(const fs::path& c)> before;
    std::function<void(const fs::path& c)> while_shown;
    std::string keys;
    const char* header;
    Strings rows;
};

std::ostream& operator<<(std::ostream& out, const DeadEnd& d) { return out << d.name; }

const fs::perms PASS_ONLY = fs::perms::owner_write | fs::perms::owner_exec;  // entered, not read

const DeadEnd DEAD_ENDS[] = {
    {"UpIntoAFolderThatMayBePassedButNotRead", {"pass/inner/f.txt"}, "pass/inner",
     [](const fs::path& c) { fs::permissions(c / "pass", PASS_ONLY); }, nullptr, "key Down\nkey Enter\n",
     "C:\\PASS\\", {".\\  this dir", "..\\ prev dir"}},
    {"AndOnUpFromThere", {"pass/inner/f.txt"}, "pass/inner",
     [](const fs::path& c) { fs::permissions(c / "pass", PASS_ONLY); }, nullptr,
     "key Down\nkey Enter\nkey Down\nkey Enter\n", "C:\\", {"PASS\\"}},
    {"AFolderRemovedWhileItIsShown", {"doc/sub/s.txt", "top.txt"}, "doc/sub", nullptr,
     [](const fs::path& c) { fs::remove_all(c / "doc"); }, "key Enter\n", "C:\\", {"TOP.TXT"}},
    {"AFolderMadeUnreadableWhileItIsShown", {"doc/d.txt", "top.txt"}, "doc", nullptr,
     [](const fs::path& c) { fs::permissions(c / "doc", fs::perms::none); }, "key Enter\n", "C:\\", {"TOP.TXT"}},
    {"CWhoseCurrentFolderCannotBeReadLeftForDAndBack", {"doc/d.txt", "top.txt"}, "doc",
     [](const fs::path& c) { fs::permissions(c / "doc", fs::perms::none); }, nullptr, "key d\nkey c\n", "C:\\",
     {"TOP.TXT"}},
    {"TheSameByTheDriveButton", {"doc/d.txt", "top.txt"}, "doc",
     [](const fs::path& c) { fs::permissions(c / "doc", fs::perms::none); }, nullptr,
     click(BUTTON_X, DRIVE_Y) + click(BUTTON_X, DRIVE_Y), "C:\\", {"TOP.TXT"}},
};

class FileSelDeadEndTest : public FileSelTest, public ::testing::WithParamInterface<DeadEnd> {};

TEST_P(FileSelDeadEndTest, TheUserCanAlwaysGoOn) {
    const DeadEnd& d = GetParam();
    for (const char* f : d.tree) file(f);
    testing::as_unprivileged_user(
        [&] {
            if (d.before) d.before(c_);
            map_drives(c_ / d.process_dir);
            ptr_init();
            play({{d.while_shown ? std::function<void()>([&] { d.while_shown(c_); }) : nullptr, d.keys}});
            Outputs o;
            EXPECT_TRUE(open_waits(o));
            EXPECT_EQ(header(), d.header);
            EXPECT_EQ(rows(), d.rows);
        },
        root_);
}

INSTANTIATE_TEST_SUITE_P(DeadEnds, FileSelDeadEndTest, ::testing::ValuesIn(DEAD_ENDS),
                         [](const ::testing::TestParamInfo<DeadEnd>& p) { return std::string(p.param.name); });

// ---- the save variant

TEST_F(FileSelTest, SaveNameBoxCommitsWithEnter) {
    file("old.txt");
    map_drives();
    Outputs o;
    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_EQ(name_box(14), "REPORT.TXT    ");
    EXPECT_TRUE(read_cell(NAME_X, NAME_Y).inverse);

    script("key Tab\nkey Space\ntype NEW.TXT\nkey Enter\n");
    EXPECT_EQ(save(o, "REPORT.TXT"), 1);
    EXPECT_EQ(o.all(), (Strings{"NEW.TXT       ", "C:\\", "C:\\", "C:\\NEW.TXT       "}));
    EXPECT_STREQ(fs_name, "NEW.TXT       ");

    // The proposal of 18 characters comes back whole.
    script("key Tab\nkey Enter\n");
    EXPECT_EQ(save(o, "UNTITLE           "), 1);
    EXPECT_EQ(o.name_text(), "UNTITLE           ");
    EXPECT_EQ(o.path_text(), "C:\\UNTITLE           ");
}

// The first character typed in the name box replaces the proposed name
// whole; a caret move first edits it in place. Every other key is the line
// editor's.
TEST_F(FileSelTest, SaveNameBoxTypedNameReplacesTheProposal) {
    map_drives();
    ptr_init();
    struct Case {
        const char* what;
        const char* proposal;
        std::string keys;
        const char* name;
    } cases[] = {
        {"a shorter name", "UNTITLED.TXT", "key Tab\ntype mynote.txt\nkey Enter\n", "mynote.txt    "},
        {"over a longer one", "LONGNAME.CSV", "key Tab\ntype NEW.CSV\nkey Enter\n", "NEW.CSV       "},
        {"over one as long", "NOTE.TXT", "key Tab\ntype FIT.TXT\nkey Enter\n", "FIT.TXT       "},
        {"a blank first empties the box", "NOTE.TXT", "key Tab\nkey Space\ntype AB\nkey Enter\n",
         "AB            "},
        {"a press on the box", "NOTE.TXT", click(260, NAME_Y + 8) + "type AB\nkey Enter\n", "AB            "},
        {"Right first edits in place", "NOTE.TXT", "key Tab\nkey Right\ntype X\nkey Enter\n", "NXTE.TXT      "},
        {"Left first as well", "NOTE.TXT", "key Tab\nkey Left\ntype X\nkey Enter\n", "XOTE.TXT      "},
        {"only the first key replaces", "NOTE.TXT", "key Tab\ntype AB\nkey Left\ntype C\nkey Enter\n",
         "AC            "},
        {"each time the box starts editing", "NOTE.TXT", "key Tab\ntype AB\nkey Esc\nkey Tab\ntype C\nkey Enter\n",
         "C             "},
        {"Enter at once keeps the proposal", "NOTE.TXT", "key Tab\nkey Enter\n", "NOTE.TXT      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Outputs o;
        script(c.keys);
        ASSERT_EQ(save(o, c.proposal), 1);
        EXPECT_EQ(o.name_text(), c.name);
        EXPECT_EQ(o.path_text(), std::string("C:\\") + c.name);
    }
}

TEST_F(FileSelTest, SaveNameBoxEscapeKeepsTheCommittedName) {
    file("old.txt");
    map_drives();
    ptr_init();
    Outputs o;
    script("key Tab\ntype XYZ\nkey Esc\n");
    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_STREQ(fs_name, "REPORT.TXT    ");
    EXPECT_STREQ(fs_name_edit, "XYZ           ");  // the working copy keeps what was typed
    EXPECT_EQ(o.all(), (Strings{"REPORT.TXT", "(untouched)", "(untouched)", "(untouched)"}));

    // A press on the name box edits it too; Escape there, then cancel.
    script(click(260, 296) + "type Q\nkey Esc\nkey Esc\n");
    EXPECT_EQ(save(o, "REPORT.TXT"), 0);
    EXPECT_EQ(o.name_text(), "REPORT.TXT");  // the proposal as the caller left it
    EXPECT_STREQ(fs_name_edit, "Q             ");
}

TEST_F(FileSelTest, SaveChoosingAFileFillsTheNameBox) {
    file("alpha.txt");
    file("beta.txt");
    file("sub/inner.txt");
    map_drives();
    Outputs o;
    script("key Down\nkey Down\n");  // past SUB\ onto ALPHA.TXT, then BETA.TXT
    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_EQ(name_box(14), "BETA.TXT      ");
    EXPECT_STREQ(fs_name_edit, "BETA.TXT      ");
    EXPECT_STREQ(fs_name, "REPORT.TXT    ");

    script("key Down\nkey Up\n");  // the directory row leaves the box alone
    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_EQ(name_box(14), "ALPHA.TXT     ");
    EXPECT_STREQ(fs_name_edit, "ALPHA.TXT     ");

    script("key Down\nkey Down\nkey Up\nkey Enter\n");
    EXPECT_EQ(save(o, "REPORT.TXT"), 1);
    EXPECT_EQ(o.all(), (Strings{"ALPHA.TXT     ", "C:\\", "C:\\", "C:\\ALPHA.TXT     "}));
    EXPECT_STREQ(fs_name, "ALPHA.TXT     ");

    script("key Down\nkey Tab\nkey Enter\n");  // a moved-to file, then the name box as it is
    EXPECT_EQ(save(o, "REPORT.TXT"), 1);
    EXPECT_EQ(o.name_text(), "ALPHA.TXT     ");
}

// ---- limits

// A tree whose directory texts reach the limit of 63 characters: six levels
// of eight letters give "C:\AAAAAAAA\...\FFFFFFFF\" (57 characters).
class FileSelDeepTest : public FileSelTest {
protected:
    void SetUp() override {
        FileSelTest::SetUp();
        for (int i = 0; i < 6; ++i) deep_ /= name_of(static_cast<char>('a' + i), 8);
        fs::create_directories(c_ / deep_ / "ggggg" / "h");  // 63 with GGGGG\, then too deep
        fs::create_directories(c_ / deep_ / "gggggg");  // 64: too long
        deep_text_ = "C:\\";
        for (int i = 0; i < 6; ++i) deep_text_ += name_of(static_cast<char>('A' + i), 8) + "\\";
    }
    fs::path deep_;
    std::string deep_text_;
};

TEST_F(FileSelDeepTest, RefusesToEnterADirectoryBeyondTheLimit) {
    map_drives(c_ / deep_);
    ASSERT_EQ(deep_text_.size(), 57u);
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(rows(), (Strings{".\\  this dir", "..\\ prev dir", "GGGGG\\", "GGGGGG\\"}));
    // A header wider than its place keeps the drive and the deepest part.
    EXPECT_EQ(header(), "C:\\..." + deep_text_.substr(57 - 18));

    script("key Down\nkey Down\nkey Down\nkey Enter\nkey Esc\n");  // GGGGGG: refused
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(std::string(fs_dir_str), deep_text_.substr(2));

    script("key Down\nkey Down\nkey Enter\nkey Down\nkey Down\nkey Enter\nkey Esc\n");  // GGGGG, then H: refused
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(std::string(fs_dir_str), deep_text_.substr(2) + "GGGGG\\");

    script("key Enter\n");  // this directory's own row: the limit is no matter
    EXPECT_TRUE(open_waits(o));
    // Choosing in the deepest directory: 63 + 14 characters of path.
    file(deep_ / "ggggg" / "z.txt");
    script("key Down\nkey Down\nkey Down\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.dir_text(), deep_text_ + "GGGGG\\");
    EXPECT_EQ(o.dir_text().size(), 63u);
    EXPECT_EQ(o.path_text(), deep_text_ + "GGGGG\\Z.TXT         ");
    EXPECT_EQ(o.path_text().size(), 77u);
}

TEST_F(FileSelDeepTest, StartsAtTheDeepestAncestorThatFits) {
    map_drives(c_ / deep_ / "ggggg" / "h");
    Outputs o;
    script("key Esc\n");
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(std::string(fs_drive_str) + fs_dir_str, deep_text_ + "GGGGG\\");
}

TEST_F(FileSelDeepTest, SavePathBeyondTheLimitLosesPaddingOrIsRefused) {
    map_drives(c_ / deep_ / "ggggg");
    Outputs o;
    // 63 + 18 characters: the path loses two of the name's trailing blanks.
    script("key Tab\nkey Enter\n");
    EXPECT_EQ(save(o, "UNTITLE           "), 1);
    EXPECT_EQ(o.name_text(), "UNTITLE           ");
    EXPECT_EQ(o.path_text(), deep_text_ + "GGGGG\\UNTITLE         ");
    EXPECT_EQ(o.path_text().size(), 79u);

    // A name with no blanks to lose would not fit: the dialog stays open.
    script("key Tab\nkey Enter\n");
    EXPECT_TRUE(save_waits(o, "ABCDEFGHIJKLMNOPQR"));
    EXPECT_EQ(o.name_text(), "ABCDEFGHIJKLMNOPQR");  // as the caller left it
    EXPECT_EQ(o.path_text(), deep_text_ + "GGGGG\\UNTITLE         ");
}

TEST_F(FileSelTest, StateOperationsKeepToTheirLimits) {
    map_drives();
    dlg_file_init();
    EXPECT_STREQ(fs_drive_str, "C:");
    EXPECT_STREQ(fs_dir_str, "\\");
    char out[FS_DIR_TEXT_MAX + 1] = "previous";
    EXPECT_EQ(dlg_file_dir_text(out, FS_DIR_TEXT_MAX), 1);
    EXPECT_STREQ(out, "C:");

    const std::string dir62 = "C:\\" + std::string(59, 'X');  // 63 with its backslash
    EXPECT_EQ(dlg_file_set_dir(dir62.c_str()), 1);
    EXPECT_EQ(dlg_file_dir_text(out, FS_DIR_TEXT_MAX), 1);
    EXPECT_EQ(out, dir62);
    EXPECT_EQ(dlg_file_dir_text(out, 62), 0);  // a tighter limit: out stays
    EXPECT_EQ(out, dir62);
    const std::string dir63 = dir62 + "Y";
    EXPECT_EQ(dlg_file_set_dir(dir63.c_str()), 0);
    EXPECT_EQ(dlg_file_set_dir("NODRIVE"), 0);
    EXPECT_EQ(dlg_file_dir_text(out, FS_DIR_TEXT_MAX), 1);
    EXPECT_EQ(out, dir62);  // nothing changed

    EXPECT_EQ(dlg_file_set_dir("D:\\SUB"), 1);
    EXPECT_STREQ(fs_drive_str, "D:");
    EXPECT_STREQ(fs_dir_str, "\\SUB\\");
    EXPECT_EQ(dlg_file_set_dir("C:\\"), 1);
    EXPECT_STREQ(fs_dir_str, "\\");

    // Drives: beyond the count or the dialog's own leave everything alone.
    fs_drive = 2;
    std::strcpy(fs_dir_str, "\\DOC\\");
    EXPECT_EQ(dlg_file_set_drive(5), 4);
    EXPECT_EQ(dlg_file_set_drive(2), 4);
    EXPECT_STREQ(fs_dir_str, "\\DOC\\");
    EXPECT_EQ(dlg_file_set_drive(3), 4);
    EXPECT_EQ(fs_drive, 3);
    EXPECT_STREQ(fs_drive_str, "D:");
    EXPECT_STREQ(fs_dir_str, "\\");

    char text[FS_TEXT_SIZE] = "ABC";
    dlg_file_pad(text, 14);
    EXPECT_STREQ(text, "ABC           ");
    std::strcpy(text, "FIFTEEN-LETTERS");
    dlg_file_pad(text, 14);
    EXPECT_STREQ(text, "FIFTEEN-LETTERS");

    file("r.txt");
    std::strcpy(fs_drive_str, "C:");
    std::strcpy(fs_dir_str, "\\\\");
    host::DosFind f;
    EXPECT_EQ(dlg_file_find_first("*.*", &f, 0), 0);
    EXPECT_STREQ(f.name, "R.TXT");
    EXPECT_STREQ(fs_dir_str, "\\");
    const std::string long_pattern(200, '?');
    EXPECT_EQ(dlg_file_find_first(long_pattern.c_str(), &f, 0), -1);
}

// ---- the screen, the port and the heap

TEST_F(FileSelTest, PutsTheScreenBackAndLeavesTheWholeScreenAsPort) {
    file("doc/a.txt");
    map_drives();
    gfx_pattern_box_abs(0, 0, 639, 399, 12);  // the desktop under the box
    gfx_set_port(100, 50, 500, 300);
    const size_t blocks = machine().heap.blocks();
    const auto before = frame_copy();
    Outputs o;
    script("key Enter\nkey Down\nkey Esc\n");
    EXPECT_EQ(open(o), 0);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(gfx_origin_x, 0);
    EXPECT_EQ(gfx_origin_y, 0);
    EXPECT_EQ(gfx_clip.right, 639);
    EXPECT_EQ(gfx_clip.bottom, 399);
    EXPECT_EQ(machine().heap.blocks(), blocks);
    EXPECT_EQ(txt_style, 0u);

    script("key Tab\nkey Enter\n");
    EXPECT_EQ(save(o, "NEW.TXT"), 1);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(machine().heap.blocks(), blocks);
}

// The first row as the idle hook saw it, whenever it read as text (blank
// while the box is drawn).
Strings g_first_rows;
int16_t note_first_row() {
    const std::string text = trimmed(row_text(0));
    if (!text.empty() && text.find('?') == std::string::npos && (g_first_rows.empty() || g_first_rows.back() != text))
        g_first_rows.push_back(text);
    return 0;
}

TEST_F(FileSelTest, WithoutMemoryTheDialogStillWorks) {
    file("a.txt");
    map_drives();
    const auto before = frame_copy();
    const size_t blocks = machine().heap.blocks();
    const uint32_t image = imagesize(BOX_L, BOX_T, BOX_R, 292);
    Outputs o;

    // Room for the saved area but not for the listing: a placeholder row
    // says so, and the screen comes back.
    machine().heap.set_budget(machine().heap.used() + image + FS_ROW_BYTES - 1);
    g_first_rows.clear();
    ev_set_idle(note_first_row);
    script("key Enter\nkey Down\nkey Esc\n");
    EXPECT_EQ(open(o), 0);
    ev_set_idle(nullptr);
    EXPECT_EQ(g_first_rows, Strings{"* NO memory *"});
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(o.all(), UNTOUCHED);
    EXPECT_EQ(machine().heap.blocks(), blocks);

    // No memory at all: nothing is saved, the box stays on the screen, and
    // the save variant can still be given a name.
    machine().heap.set_budget(machine().heap.used());
    script("key Esc\n");
    EXPECT_EQ(open(o), 0);
    EXPECT_NE(frame_difference(before, frame_copy()), "");
    EXPECT_EQ(screen_text(ROW_X, ROW_Y, 13), "* NO memory *");
    EXPECT_EQ(pixel(BOX_L + 3, BOX_T + 10), 1);  // the box is drawn all the same
    script("key Tab\nkey Space\ntype LOW.TXT\nkey Enter\n");
    EXPECT_EQ(save(o, "X"), 1);
    EXPECT_EQ(o.all(), (Strings{"LOW.TXT       ", "C:\\", "C:\\", "C:\\LOW.TXT       "}));
    EXPECT_EQ(machine().heap.blocks(), blocks);

    // With memory again the listing is back.
    machine().heap.set_budget(host::Heap::DEFAULT_BUDGET);
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(rows(), Strings{"A.TXT"});
}

// ---- a folder of thousands of entries

// The rows as the idle hook saw them, and the least free heap meanwhile.
uint32_t g_least_free = 0;
int16_t note_first_row_and_heap() {
    g_least_free = std::min(g_least_free, host::heap_free_bytes());
    return note_first_row();
}

TEST_F(FileSelTest, TwentyThousandEntriesListAndPageAtTheDefaultHeap) {
    constexpr int ENTRIES = 20000;
    for (int i = 0; i < ENTRIES; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%05d.txt", i);
        std::ofstream(c_ / name);
    }
    map_drives();
    ASSERT_EQ(machine().heap.budget(), host::Heap::DEFAULT_BUDGET);
    const uint32_t before = host::heap_free_bytes();
    g_least_free = before;
    g_first_rows.clear();
    ev_set_idle(note_first_row_and_heap);
    Outputs o;
    paced("key PgDn\nkey PgDn\nkey PgDn\nkey Enter\n");
    EXPECT_EQ(open(o), 1);
    ev_set_idle(nullptr);
    EXPECT_EQ(g_first_rows, (Strings{"F00000.TXT", "F00007.TXT", "F00014.TXT"}));
    EXPECT_EQ(o.name_text(), "F00021.TXT    ");
    // What the open dialog held: its saved screen area and 12 bytes a row.
    const uint32_t image = imagesize(BOX_L, BOX_T, BOX_R, 292);
    EXPECT_EQ(before - g_least_free, image + ENTRIES * FS_ROW_BYTES);
    EXPECT_EQ(host::heap_free_bytes(), before);
}

// ---- the layout

TEST_F(FileSelTest, LayoutOfBothVariants) {
    file("doc/readme.txt");
    file("notes.txt");
    file("longer_name.txt");
    map_drives();
    Outputs o;
    EXPECT_TRUE(waits_for_more_input(
        [&] { dlg_file_open("Open a file", "*.*", o.name.get(), o.drive.get(), o.dir.get(), o.path.get()); }));
    // Title centred over 240 pixels: 11 characters at 180 + (240 - 88) / 2.
    EXPECT_EQ(screen_text(256, 82, 11), "Open a file");
    const struct {
        int y;
        const char* label;
    } labels[] = {{126, "  OK  "}, {156, "cancel"}, {186, " PgUp "}, {216, " PgDn "}, {246, "drive "}};
    for (const auto& l : labels) EXPECT_EQ(screen_text(345, l.y + 5, 6), l.label) << l.label;
    EXPECT_EQ(pixel(BOX_L, BOX_T), 1);  // the box's triple frame
    EXPECT_EQ(pixel(BOX_L + 2, BOX_T + 10), 1);
    EXPECT_EQ(pixel(BOX_L + 3, BOX_T + 10), 1);
    EXPECT_EQ(pixel(BOX_R, 292), 1);
    EXPECT_EQ(pixel(200, 126), 1);  // the list's double frame
    EXPECT_EQ(pixel(202, 128), 1);
    EXPECT_EQ(pixel(328, 270), 1);
    EXPECT_EQ(pixel(300, 284), 0);  // no name box
    std::string error;
    EXPECT_TRUE(host::write_screenshot(std::string(SOMARIK_BINARY_DIR) + "/filesel_open.png", &error)) << error;

    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_EQ(screen_text(272, 82, 7), "Save as");
    EXPECT_EQ(name_box(14), "REPORT.TXT    ");
    EXPECT_EQ(pixel(200, 284), 1);  // the name box's frame
    EXPECT_EQ(pixel(400, 308), 1);
    EXPECT_EQ(pixel(BOX_R, 322), 1);
    EXPECT_TRUE(host::write_screenshot(std::string(SOMARIK_BINARY_DIR) + "/filesel_save.png", &error)) << error;

    // While the name is edited: shown selected until the first key, then its
    // first 14 characters and a blank drawn normal, the caret under the
    // third; the rest of the 18 stays inverse.
    script("key Tab\n");
    EXPECT_TRUE(save_waits(o, "UNTITLE           "));
    EXPECT_EQ(read_cell(NAME_X, NAME_Y).c, '?');  // U with the caret
    EXPECT_EQ(screen_text(NAME_X + 8, NAME_Y, 6), "NTITLE");
    EXPECT_TRUE(read_cell(NAME_X + 8, NAME_Y).inverse);
    script("key Tab\ntype AB\n");
    EXPECT_TRUE(save_waits(o, "UNTITLE           "));
    EXPECT_EQ(screen_text(NAME_X, NAME_Y, 2), "AB");
    EXPECT_EQ(read_cell(NAME_X + 16, NAME_Y).c, '?');  // a blank with the caret
    EXPECT_EQ(screen_text(NAME_X + 24, NAME_Y, 12), "            ");
    EXPECT_FALSE(read_cell(NAME_X, NAME_Y).inverse);
    EXPECT_FALSE(read_cell(NAME_X + 14 * 8, NAME_Y).inverse);
    EXPECT_TRUE(read_cell(NAME_X + 15 * 8, NAME_Y).inverse);
    EXPECT_TRUE(host::write_screenshot(std::string(SOMARIK_BINARY_DIR) + "/filesel_save_edit.png", &error)) << error;
}

TEST_F(FileSelTest, TitleWiderThanTheBoxStaysInsideIt) {
    map_drives();
    gfx_pattern_box_abs(0, 0, 639, 399, 12);
    const auto before = frame_copy();
    const std::string title(40, 'W');
    script("key Esc\n");
    EXPECT_EQ(dlg_file_open(title.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(frame_difference(before, frame_copy()), "");  // nothing drawn outside the saved area

    EXPECT_TRUE(waits_for_more_input([&] { dlg_file_open(title.c_str(), "*.*", nullptr, nullptr, nullptr, nullptr); }));
    EXPECT_EQ(screen_text(184, 82, 29), std::string(29, 'W'));  // just inside the frame
    EXPECT_EQ(read_cell(184 + 29 * 8, 82).c, '?');  // the frame, not a 30th letter
}

class FileSelShortScreenTest : public FileSelTest {
protected:
    uint8_t platform() const override { return 1; }
};

// The short layout: everything between the menu bar (its line at y = 16)
// and the screen's last row, the same buttons in two columns.
TEST_F(FileSelShortScreenTest, LayoutFitsTheScreenBelowTheMenuBar) {
    for (int i = 0; i < 6; ++i) file("f" + std::to_string(i) + ".txt");
    map_drives();
    ptr_init();
    Outputs o;
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(screen_text(276, 24, 11), "Open a file");  // centred over 300 pixels from 170
    EXPECT_EQ(trimmed(screen_text(190, 42, 24)), "C:\\");
    // Five rows from y 74 in a list framed from (190, 66) to (318, 162).
    for (int k = 0; k < 5; ++k) EXPECT_EQ(trimmed(screen_text(198, 74 + 16 * k, 14)), "F" + std::to_string(k) + ".TXT");
    EXPECT_EQ(pixel(190, 66), 1);
    EXPECT_EQ(pixel(318, 162), 1);
    EXPECT_EQ(pixel(192, 68), 1);
    EXPECT_EQ(pixel(316, 160), 1);
    const struct {
        int x, y;
        const char* label;
    } labels[] = {{330, 66, "  OK  "}, {330, 96, "cancel"}, {395, 66, " PgUp "}, {395, 96, " PgDn "},
                  {330, 126, "drive "}};
    for (const auto& l : labels) EXPECT_EQ(screen_text(l.x + 5, l.y + 5, 6), l.label) << l.label;
    EXPECT_EQ(pixel(170, 18), 1);  // the box's frame
    EXPECT_EQ(pixel(470, 172), 1);
    EXPECT_EQ(pixel(300, 16), 1);  // the bar's line is not covered
    EXPECT_EQ(pixel(300, 17), 0);

    EXPECT_TRUE(save_waits(o, "REPORT.TXT"));
    EXPECT_EQ(screen_text(292, 24, 7), "Save as");
    EXPECT_EQ(screen_text(198, 172, 14), "REPORT.TXT    ");
    EXPECT_TRUE(read_cell(198, 172).inverse);
    EXPECT_EQ(pixel(190, 168), 1);  // the name box's frame
    EXPECT_EQ(pixel(390, 192), 1);
    EXPECT_EQ(pixel(470, 198), 1);  // the box's bottom, one row above the screen's last
    EXPECT_EQ(pixel(300, 199), 0);

    // A page is four rows; the mouse works the buttons and the name box
    // where they are drawn.
    script("key PgDn\n");
    EXPECT_TRUE(open_waits(o));
    EXPECT_EQ(trimmed(screen_text(198, 74 + 16 * 4, 14)), "F4.TXT");
    EXPECT_TRUE(read_cell(198, 74 + 16 * 4).inverse);
    script(click(420, 108) + click(420, 108) + click(350, 78));  // PgDn twice, then OK
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "F5.TXT        ");
    script(click(250, 180) + "type SHORT.TXT\nkey Enter\n");
    EXPECT_EQ(save(o, "REPORT.TXT"), 1);
    EXPECT_EQ(o.name_text(), "SHORT.TXT     ");
    script(click(350, 108));  // cancel
    EXPECT_EQ(save(o, "REPORT.TXT"), 0);
}

TEST_F(FileSelShortScreenTest, WorksOnTheShortScreenToo) {
    file("a.txt");
    map_drives();
    gfx_pattern_box_abs(0, 0, 639, 199, 12);
    const auto before = frame_copy();
    Outputs o;
    script("key Enter\n");
    EXPECT_EQ(open(o), 1);
    EXPECT_EQ(o.name_text(), "A.TXT         ");
    EXPECT_EQ(frame_difference(before, frame_copy()), "");
}

}  // namespace
}  // namespace somarik
