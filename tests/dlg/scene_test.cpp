// Scene tests of the file selector on the 640x200 screen: the small program
// of short_screen_program.h run in-process from each script in
// tests/dlg/scenes/, with C: mapped to a small folder tree and D: to an empty
// folder, its screenshots compared with the reviewed PNGs under
// tests/golden/dlg/<scene>/. A script names each screenshot with a `shot`
// line; the screen at the end of the run is final.png. A line
// "# expect: quit" says the program ends by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dlg/short_screen_program.h"
#include "tests/support/golden.h"
#include "tests/support/program_run.h"
#include "tests/support/scene.h"
#include "tests/support/temp_folder.h"

namespace somarik::dlgtest {
namespace {

namespace fs = std::filesystem;

fs::path scenes_folder() { return fs::path(SOMARIK_SOURCE_DIR) / "tests" / "dlg" / "scenes"; }

// C:\ lists DOCS\, EMPTY\, then AUTOEXEC.BAT, CONFIG.SYS, LETTER.TXT,
// README.TXT, TODO.TXT (seven rows: a page and a bit); DOCS\ holds
// NOTES.TXT; EMPTY\ only its "." and ".." rows.
struct Drives {
    testing::TempFolder c{"dlg-scene-c"};
    testing::TempFolder d{"dlg-scene-d"};
    Drives() {
        fs::create_directories(c / "DOCS");
        fs::create_directories(c / "EMPTY");
        for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS", "LETTER.TXT", "README.TXT", "TODO.TXT"})
            c.write(name, "text\n");
        c.write("DOCS/NOTES.TXT", "notes\n");
    }
};

class ShortScreenScene : public ::testing::TestWithParam<std::string> {};

TEST_P(ShortScreenScene, MatchesItsGoldenScreens) {
    const std::string name = GetParam();
    const std::string out = testing::output_folder("dlg/" + name);
    testing::SceneScript scene;
    ASSERT_TRUE(testing::read_scene_script(scenes_folder() / (name + ".script"), out, &scene));
    const bool expect_quit = scene.text.find("\n# expect: quit") != std::string::npos;

    Drives drives;
    testing::ProgramOptions options;
    options.drives.push_back({'C', drives.c.str()});
    options.drives.push_back({'D', drives.d.str()});
    testing::ProgramRun run = testing::run_in_process(short_screen_main, "filesel-short", scene.text, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.quit(), expect_quit) << (run.quit() ? "the program quit" : "the program did not quit");
    testing::expect_scene_goldens(out, scene.shots, "dlg/" + name);
}

INSTANTIATE_TEST_SUITE_P(ShortScreen, ShortScreenScene, ::testing::ValuesIn(testing::scene_names(scenes_folder())),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace somarik::dlgtest
