// File-system trouble while the file selector is open: the tree it lists
// changes under it between two keys (a folder vanishes or turns into a file,
// the whole drive goes, a folder fills up beyond what the heap can list).
// The selector keeps working, fails the DOS calls quietly through the
// critical-error handler, returns what the user chose or nothing, and leaves
// no block of its own behind; the system's invariants hold at every key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <somarik/dlg/filesel.h>
#include <somarik/host/machine/dos_files.h>
#include <somarik/host/run/script.h>
#include <somarik/text/style.h>

#include "fuzz/invariants.h"
#include "tests/support/system_test.h"
#include "tests/support/temp_folder.h"

namespace somarik {
namespace {

namespace fs = std::filesystem;

int g_critical_errors = 0;
int16_t count_and_fail(int16_t error) {
    (void)error;
    ++g_critical_errors;
    return host::CRITICAL_FAIL;
}

// What the user does next, and what happens to the disk just before.
struct Move {
    std::function<void()> disk;  // may be empty
    std::string keys;  // script lines
};

// The selector may hold its saved area and its listing's three blocks.
constexpr fuzz::HeapRules kSelectorOpen = {nullptr, 4};
constexpr fuzz::HeapRules kNothingOpen = {nullptr, 0};

class FileTroubleTest : public testing::SystemTest {
protected:
    void SetUp() override {
        SystemTest::SetUp();
        folder_.emplace("trouble");
        root_ = fs::canonical(folder_->path());
        fs::create_directories(root_ / "c");
        fs::create_directories(root_ / "d");
        c_ = root_ / "c";
        open_screen(0);  // the selector's layout needs the 640x400 screen
        txt_set_style(0);
    }
    void TearDown() override {
        folder_.reset();
        SystemTest::TearDown();
    }
    void map_drives() {
        host::DosFilesSettings s;
        s.drives = {{'C', c_.string()}, {'D', (root_ / "d").string()}};
        s.process_dir = c_.string();
        s.report = false;
        ASSERT_TRUE(machine().dos.configure(s));
        g_critical_errors = 0;
        host::dos_set_critical_error_handler(count_and_fail);
    }
    void file(const fs::path& rel) {
        fs::create_directories((c_ / rel).parent_path());
        std::ofstream(c_ / rel) << "x";
    }

    // Opens the selector and plays the moves one at a time, each once the
    // selector waits for input, checking the invariants in between. The
    // result, or -1 when the selector was still waiting when the moves ran out.
    int open_with(const std::vector<Move>& moves) {
        size_t next = 0;
        bool waiting_checked = true;
        machine().input_source = [&] {
            if (!machine().feed.empty()) return false;
            if (!waiting_checked) {
                std::string what = fuzz::check_always(machine(), kSelectorOpen);
                EXPECT_EQ(what, "") << "before move " << next;
                waiting_checked = true;
            }
            if (next >= moves.size()) return false;
            const Move& m = moves[next++];
            if (m.disk) m.disk();
            std::vector<host::InputTransition> keys;
            host::ScriptError error;
            EXPECT_TRUE(host::parse_script(m.keys, &keys, &error)) << error.message;
            for (host::InputTransition& t : keys) machine().feed.push(std::move(t));
            waiting_checked = false;
            return true;
        };
        int result = -1;
        char name[FS_OUT_NAME_SIZE], drive[FS_OUT_DRIVE_SIZE], dir[FS_OUT_DIR_SIZE];
        path_[0] = 0;
        bool waited = testing::waits_for_more_input(
            [&] { result = dlg_file_open("Open a file", "*.*", name, drive, dir, path_); });
        machine().input_source = nullptr;
        if (waited) result = -1;
        return result;
    }
    // With the selector closed, nothing of it may be left on the heap.
    void expect_nothing_left() {
        EXPECT_EQ(fuzz::check_settled(machine(), kNothingOpen, fuzz::Settled::Ended), "");
    }
    std::string chosen_path() const { return path_; }

    std::optional<testing::TempFolder> folder_;
    fs::path root_;
    fs::path c_;
    char path_[FS_OUT_PATH_SIZE] = {};
};

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST_F(FileTroubleTest, AFolderThatVanishesOrTurnsIntoAFileWhileListedIsEnteredAsNothing) {
    for (bool into_file : {false, true}) {
        TearDown();
        SetUp();
        fs::create_directories(c_ / "AAA");
        fs::create_directories(c_ / "BBB");
        file("X.TXT");
        map_drives();
        // The list shows AAA\, BBB\, X.TXT; AAA goes before Enter chooses it.
        int r = open_with({
            {[&] {
                 fs::remove_all(c_ / "AAA");
                 if (into_file) std::ofstream(c_ / "AAA") << "now a file";
             },
             "key Enter"},
            {nullptr, "key Enter"},  // the placeholder row chooses nothing
            {nullptr, "key Esc"},
        });
        EXPECT_EQ(r, 0) << (into_file ? "a file" : "gone");
        expect_nothing_left();
    }
}

// Entering a folder that has gone must not strand the user in it (listed as
// "* NO files *" without a way up, and kept for the next use): the selector
// stays where it is, as it does for a path that would be too long.
TEST_F(FileTroubleTest, EnteringAVanishedFolderLeavesTheSelectorWhereItWas) {
    fs::create_directories(c_ / "AAA");
    fs::create_directories(c_ / "BBB");
    file("X.TXT");
    map_drives();
    int r = open_with({
        {[&] { fs::remove_all(c_ / "AAA"); }, "key Enter"},  // AAA\ is the first row
        {nullptr, "key Down\nkey Enter"},  // BBB\, X.TXT: the second row
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(rtrim(chosen_path()), "C:\\X.TXT");
    EXPECT_STREQ(fs_dir_str, "\\");
    expect_nothing_left();
}

// A directory kept from an earlier use that has gone since: the next use
// starts from the nearest folder above it that is still there.
TEST_F(FileTroubleTest, AKeptFolderThatHasGoneStartsTheNextUseAboveIt) {
    fs::create_directories(c_ / "AAA" / "SUB");
    file("X.TXT");
    map_drives();
    EXPECT_EQ(open_with({{nullptr, "key Enter"}, {nullptr, "key Down\nkey Down\nkey Enter"}, {nullptr, "key Esc"}}), 0);
    EXPECT_STREQ(fs_dir_str, "\\AAA\\SUB\\");
    fs::remove_all(c_ / "AAA" / "SUB");
    EXPECT_EQ(open_with({{nullptr, "key Esc"}}), 0);
    EXPECT_STREQ(fs_dir_str, "\\AAA\\");
    fs::remove_all(c_ / "AAA");
    EXPECT_EQ(open_with({{nullptr, "key Down\nkey Enter"}}), 1);  // AAA\ is gone: X.TXT is the first row
    EXPECT_STREQ(fs_dir_str, "\\");
    EXPECT_EQ(rtrim(chosen_path()), "C:\\X.TXT");
    expect_nothing_left();
}

TEST_F(FileTroubleTest, TheWholeDriveGoingAwayFailsItsCallsQuietly) {
    fs::create_directories(c_ / "DOCS" / "SUB");
    file("DOCS/LETTER.DOC");
    file("README.TXT");
    map_drives();
    int r = open_with({
        {[&] { fs::remove_all(c_); }, "key Enter"},  // into DOCS\, which is no more
        {nullptr, "key Down"},
        {nullptr, "key Enter"},
        {nullptr, "key PgDn"},
        {nullptr, "key Esc"},
    });
    EXPECT_EQ(r, 0);
    EXPECT_GT(g_critical_errors, 0) << "the drive that cannot be read is a critical error, failed by the handler";
    expect_nothing_left();
    EXPECT_EQ(machine().stdout_bytes.find("Abort"), std::string::npos) << "no prompt is shown";
}

TEST_F(FileTroubleTest, AFolderThatFillsBeyondTheHeapWhileOpenListsTheNoMemoryRowsAndLeavesNothing) {
    fs::create_directories(c_ / "BIG");
    file("BIG/FIRST.TXT");
    map_drives();
    // Enough heap for the screen, the selector's saved area and a small
    // listing, not for a listing of thousands of names (12 bytes each).
    machine().heap.set_budget(machine().heap.used() + 40000);
    const uint32_t before = machine().heap.free_bytes();
    int r = open_with({
        {[&] {
             for (int i = 0; i < 4000; ++i) file("BIG/F" + std::to_string(i) + ".TXT");
         },
         "key Enter"},  // into BIG\, now with 4001 files: the "* NO memory *" rows
        {nullptr, "key Enter"},  // a placeholder row lists again: no memory still
        {[&] {
             for (int i = 0; i < 4000; ++i) fs::remove(c_ / "BIG" / ("F" + std::to_string(i) + ".TXT"));
         },
         "key Enter"},  // and again, small once more: .\, ..\, FIRST.TXT
        {nullptr, "key Down\nkey Down\nkey Enter"},
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(rtrim(chosen_path()), "C:\\BIG\\FIRST.TXT");
    EXPECT_EQ(machine().heap.free_bytes(), before);
    expect_nothing_left();
}

}  // namespace
}  // namespace somarik
