// Open... and Save As... of the gallery: the file selector on a folder tree
// mapped as drive C:, and the notice that shows what was chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gallery/file_commands.h"
#include "tests/gallery/gallery_run.h"

namespace somarik::gallerytest {
namespace {

RunOptions on_tree(const std::string& name) {
    RunOptions options;
    options.drives.push_back({'C', make_tree(name)});
    return options;
}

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
        GalleryRun run = run_gallery(fc.script, on_tree("gallery_open"));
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
                                    "key Down\nkey Down\nkey Down\nkey Enter\n" + edit_name + "key Enter\n",
         "Save as: C:\\REPORTS.DOC"},
        {"cancelled", std::string(MENU_SAVE_AS) + "key Esc\n", "Save As cancelled"},
    };
    for (const FileCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        GalleryRun run = run_gallery(fc.script, on_tree("gallery_save"));
        EXPECT_TRUE(notice_shows(run, fc.notice));
    }
}

TEST(GalleryFiles, CancelledSaveAsKeepsTheProposal) {
    GalleryRun run = run_gallery(std::string(MENU_SAVE_AS) + "key Esc\n", on_tree("gallery_save_cancel"));
    EXPECT_STREQ(gallery_save_name(), "GALLERY.TXT");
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
    };
    for (const NoticeCase& nc : cases) {
        SCOPED_TRACE(nc.path);
        char out[64];
        std::memset(out, '#', sizeof out);
        gallery_notice_text(nc.prefix, nc.path, out, nc.size);
        EXPECT_STREQ(out, nc.want);
        EXPECT_LE(std::strlen(out), GALLERY_NOTICE_MAX);
        EXPECT_EQ(out[nc.size], '#') << "wrote past the buffer";
    }
}

}  // namespace
}  // namespace somarik::gallerytest
