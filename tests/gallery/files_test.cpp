// Open... and Save As... of the gallery: the file selector on a folder tree
// mapped as drive C:, and the notice that shows what was chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "gallery/file_commands.h"
#include "tests/gallery/gallery_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unprivileged.h"

namespace somarik::gallerytest {
namespace {

namespace fs = std::filesystem;

// The tree of gallery_run.h in a folder of the run's own.
struct Tree {
    testing::TempFolder folder{"gallery-files"};
    Tree() { fill_tree(folder.str()); }
    RunOptions options() const {
        RunOptions o;
        o.drives.push_back({'C', folder.str()});
        return o;
    }
};

struct FileCase {
    const char* name;
    std::string script;
    const char* notice;
};

// The listing of C:\ is DOCS\, GAMES\, AUTOEXEC.BAT, CONFIG.SYS; the first
// row starts selected. In DOCS\ it is ".\  this dir", "..\ prev dir",
// NOTES.TXT, README.TXT.
TEST(GalleryFiles, OpenShowsThePathOfTheChosenFile) {
    // Entry rows of the selector's list start at y 134, 16 pixels each; the
    // second press on a row comes soon after the first, as a double press.
    const std::string third_row = "press 240 170\nrelease 240 170\n";
    const FileCase cases[] = {
        {"a file of the root", std::string(MENU_OPEN) + "key Down\nkey Down\nkey Enter\n", "Open: C:\\AUTOEXEC.BAT"},
        {"a file in a folder", std::string(MENU_OPEN) + "key Enter\nkey Down\nkey Down\nkey Down\nkey Enter\n",
         "Open: C:\\DOCS\\README.TXT"},
        {"two presses on a row", std::string(MENU_OPEN) + third_row + "wait 100\n" + third_row,
         "Open: C:\\AUTOEXEC.BAT"},
        {"cancelled", std::string(MENU_OPEN) + "key Esc\n", "Open cancelled"},
        // The press answers; the release that follows must not close the notice.
        {"cancelled with the mouse", std::string(MENU_OPEN) + click({368, 168}), "Open cancelled"},
    };
    for (const FileCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        Tree tree;
        GalleryRun run = run_gallery(fc.script, tree.options());
        EXPECT_TRUE(notice_shows(run, fc.notice));
    }
}

TEST(GalleryFiles, SaveAsShowsTheNameGivenAndProposesItNextTime) {
    const std::string edit_name = "key Tab\n";  // Tab edits the name box
    const FileCase cases[] = {
        {"the proposed name", std::string(MENU_SAVE_AS) + edit_name + "key Enter\n", "Save as: C:\\GALLERY.TXT"},
        {"a typed name", std::string(MENU_SAVE_AS) + edit_name + "type REPORTS.DOC\nkey Enter\n",
         "Save as: C:\\REPORTS.DOC"},
        {"an existing file", std::string(MENU_SAVE_AS) + "key Down\nkey Down\nkey Down\nkey Enter\n",
         "Save as: C:\\CONFIG.SYS"},
        {"the name saved last", std::string(MENU_SAVE_AS) + edit_name + "type REPORTS.DOC\nkey Enter\nkey Space\n" +
                                    LEAVE_WINDOW + "key Down\nkey Down\nkey Down\nkey Enter\n" + edit_name +
                                    "key Enter\n",
         "Save as: C:\\REPORTS.DOC"},
        {"a shorter name typed over the proposal", std::string(MENU_SAVE_AS) + edit_name + "type NEW.CSV\nkey Enter\n",
         "Save as: C:\\NEW.CSV"},
        // GAMES\ holds no file: Enter on its first row, ".\  this dir".
        {"into a folder without files", std::string(MENU_SAVE_AS) + "key Down\nkey Enter\nkey Enter\n",
         "Save as: C:\\GAMES\\GALLERY.TXT"},
        {"cancelled", std::string(MENU_SAVE_AS) + "key Esc\n", "Save As cancelled"},
    };
    for (const FileCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        Tree tree;
        GalleryRun run = run_gallery(fc.script, tree.options());
        EXPECT_TRUE(notice_shows(run, fc.notice));
    }
}

TEST(GalleryFiles, CancelledSaveAsKeepsTheProposal) {
    Tree tree;
    GalleryRun run = run_gallery(std::string(MENU_SAVE_AS) + "key Esc\n", tree.options());
    EXPECT_STREQ(gallery_save_name(), "GALLERY.TXT");
}

// Open... opens what the selector returned; a file that cannot be read is
// named in a notice that says why. Run as a user without privileges: root
// may read any file.
TEST(GalleryFiles, OpenSaysWhyAFileCannotBeOpened) {
    Tree tree;
    std::ofstream(tree.folder / "PRIVATE.TXT") << "private";
    fs::permissions(tree.folder / "PRIVATE.TXT", fs::perms::none);
    testing::as_unprivileged_user(
        [&] {
            // C:\ lists DOCS\, GAMES\, AUTOEXEC.BAT, CONFIG.SYS, PRIVATE.TXT.
            GalleryRun run = run_gallery(std::string(MENU_OPEN) + "key Down\nkey Down\nkey Down\nkey Down\nkey Enter\n",
                                         tree.options());
            EXPECT_TRUE(notice_shows(run, "Not allowed: C:\\PRIVATE.TXT"));
        },
        tree.folder.path());
}

// A folder of 20,000 files lists and pages in the gallery at the default heap.
TEST(GalleryFiles, OpenListsAFolderOfTwentyThousandFiles) {
    testing::TempFolder folder("gallery-big");
    for (int i = 0; i < 20000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%05d.TXT", i);
        std::ofstream(folder / name);
    }
    RunOptions options;
    options.drives.push_back({'C', folder.str()});
    ASSERT_EQ(options.heap, 262144u);
    GalleryRun run = run_gallery(std::string(MENU_OPEN) + "key PgDn\nkey PgDn\nkey PgDn\nkey Enter\n", options);
    EXPECT_TRUE(notice_shows(run, "Open: C:\\F00021.TXT"));
}

struct NoticeCase {
    const char* prefix;
    const char* path;
    size_t size;
    const char* want;
};

TEST(GalleryFiles, NoticeTextCutsBlanksAndKeepsTheFileNameInView) {
    const NoticeCase cases[] = {
        {"Open: ", "C:\\AUTOEXEC.BAT   ", 32, "Open: C:\\AUTOEXEC.BAT"},
        {"Open: ", "", 32, "Open: "},
        // 6 + 25 = 31 characters: just fits.
        {"Open: ", "C:\\ABCDEFG\\IJKLMNOP\\Q.TXT", 32, "Open: C:\\ABCDEFG\\IJKLMNOP\\Q.TXT"},
        // One more: the beginning gives way.
        {"Open: ", "C:\\ABCDEFGH\\IJKLMNOP\\Q.TXT", 32, "Open: ...BCDEFGH\\IJKLMNOP\\Q.TXT"},
        {"Save as: ", "C:\\LONGFOLD\\SUBFOLDR\\ANOTHER1\\FILENAME.TXT    ", 32, "Save as: ...OTHER1\\FILENAME.TXT"},
        // A smaller buffer cuts the same way.
        {"Open: ", "C:\\AUTOEXEC.BAT", 12, "Open: ...AT"},
        {"Open: ", "C:\\AUTOEXEC.BAT", 8, "Open: T"},  // too little room for "..."
        {"Open: ", "C:\\X", 1, ""},
        // A notice grows to the screen's width: a path of folders with long host names is
        // shown whole; one too long even for the screen's 77 characters loses its beginning.
        {"Open: ", "C:\\LONGFO~1\\DEEPER~1\\AVERYL~1.TEX", 100, "Open: C:\\LONGFO~1\\DEEPER~1\\AVERYL~1.TEX"},
        {"Save as: ", "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHH.TXT", 100,
         "Save as: ...\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG\\HHHHHH.TXT"},
    };
    for (const NoticeCase& nc : cases) {
        SCOPED_TRACE(nc.path);
        char out[128];
        std::memset(out, '#', sizeof out);
        gallery_notice_text(nc.prefix, nc.path, out, nc.size);
        EXPECT_STREQ(out, nc.want);
        EXPECT_LE(std::strlen(out), GALLERY_NOTICE_MAX);
        EXPECT_EQ(out[nc.size], '#') << "wrote past the buffer";
    }
}

}  // namespace
}  // namespace somarik::gallerytest
