// Image files written whole or not at all: a new name beside the file, every
// step checked, then renamed into place; places that are not regular files
// are refused without being opened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include <somarik/host/picture/image_file.h>

#include "tests/support/file_checks.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace somarik::host {
namespace {

namespace fs = std::filesystem;
using somarik::testing::file_bytes;
using somarik::testing::names_in;
using somarik::testing::TempFolder;

// Writes the same 3000 bytes to different kinds of places and judges the result by reading the
// file back and listing its folder, where a leftover temporary file would show up under its own
// name. Refusals are checked by the error text as well as the return value. The tests that limit
// file size or give up root do so inside EXPECT_EXIT, in a child process, so the tests after them
// are not affected.
const std::vector<uint8_t> kBytes(3000, 0xA5);
// The same bytes as a string, the form in which file_bytes() results are compared.
const std::string kText(kBytes.begin(), kBytes.end());

TEST(ImageFileTest, ANewFileOrAReplacedOneIsWrittenWholeAndNothingElseIsLeft) {
    TempFolder dir("image_file");
    std::string error;
    ASSERT_TRUE(write_image_file((dir / "new.png").string(), kBytes, &error)) << error;
    EXPECT_EQ(file_bytes(dir / "new.png"), kText);

    dir.write("old.png", "the old picture");
    ::chmod((dir / "old.png").c_str(), 0640);
    ASSERT_TRUE(write_image_file((dir / "old.png").string(), kBytes, &error)) << error;
    EXPECT_EQ(file_bytes(dir / "old.png"), kText);
    // 0640 is read and write for the owner and read for the group. The data arrives in a new file
    // renamed over the old one, so the old mode has to be carried across.
    EXPECT_EQ(fs::status(dir / "old.png").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a replaced file keeps its permissions";
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"new.png", "old.png"})) << "no temporary file is left";
}

TEST(ImageFileTest, ASymbolicLinkIsWrittenThrough) {
    TempFolder dir("image_file_link");
    fs::create_directory(dir / "real");
    fs::create_symlink("real/picture.png", dir / "link.png");  // names a file not there yet
    std::string error;
    ASSERT_TRUE(write_image_file((dir / "link.png").string(), kBytes, &error)) << error;
    // Renaming onto the link itself would replace it with a regular file. The link must survive
    // and its target, taken relative to the link's folder, must be created.
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(file_bytes(dir / "real" / "picture.png"), kText);
}

TEST(ImageFileTest, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    TempFolder dir("image_file_places");
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.png");
    struct Case {
        std::string path;
        const char* says;
    } cases[] = {
        {(dir / "pipe.png").string(), "not a regular file"},  // opening it would wait for a reader
        {(dir / "folder.png").string(), "not a regular file"},
        {"/dev/null", "not a regular file"},
        {(dir / "no" / "such.png").string(), "there is no folder"},
    };
    // The place check and the write must both refuse. A writer that skipped the check could hang
    // on the pipe, or rename a regular file over /dev/null when run as root.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(image_file_place_ok(c.path, &error)) << c.path;
        EXPECT_FALSE(write_image_file(c.path, kBytes, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"folder.png", "pipe.png"}));
}

// A full disk (here: a limit on the size of a file) fails the write; the file
// that was there is untouched and no part of the new one is left.
TEST(ImageFileTest, AWriteThatFailsLeavesTheOldFileAndNoPartOfTheNewOne) {
    TempFolder dir("image_file_full");
    const std::string path = dir.write("shot.png", "the old picture");
    // The limit of 1000 bytes stops the 3000-byte write partway. The child folds its four findings
    // into the exit status, 0 if all of them hold, because its variables are lost when it ends.
    EXPECT_EXIT(
        {
            somarik::testing::fail_writes_past(1000);
            std::string error;
            bool written = write_image_file(path, kBytes, &error);
            bool clean = names_in(dir.path()) == std::vector<std::string>{"shot.png"};
            bool kept = file_bytes(path) == "the old picture";
            bool said = error.find("cannot write: File too large") != std::string::npos;
            std::exit(!written && clean && kept && said ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The folder is open to all, and a rename needs write permission on the folder, not on the file.
// The refusal must therefore come from the file's own read-only mode. Root is dropped first
// because it is not bound by mode bits.
TEST(ImageFileTest, AFileKeptFromBeingWrittenStaysAsItIs) {
    TempFolder dir("image_file_locked");
    const std::string path = dir.write("locked.png", "keep me");
    ::chmod(dir.path().c_str(), 0777);
    ::chmod(path.c_str(), 0444);
    EXPECT_EXIT(
        {
            somarik::testing::drop_root();
            std::string error;
            bool written = write_image_file(path, kBytes, &error);
            std::exit(!written && file_bytes(path) == "keep me" && error.find("Permission denied") != std::string::npos
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace somarik::host
