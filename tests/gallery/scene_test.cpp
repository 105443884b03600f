// Scene tests of the gallery: the program run in-process from each script in
// tests/gallery/scenes/, with C: mapped to a small folder tree, and its
// screenshots compared with the reviewed PNGs under
// tests/golden/gallery/<scene>/. A script names each screenshot with a
// `shot` line (a bare file name); the screen at the end of the run is
// final.png. A line "# expect: quit" says the program ends by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <somarik/host/headless/headless.h>
#include <somarik/host/picture/screenshot.h>
#include <somarik/host/run/runner.h>

#include "gallery/gallery.h"
#include "tests/gallery/gallery_run.h"
#include "tests/support/golden.h"

namespace somarik::gallerytest {
namespace {

namespace fs = std::filesystem;

fs::path scenes_folder() { return fs::path(SOMARIK_SOURCE_DIR) / "tests" / "gallery" / "scenes"; }

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scenes_folder()))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GalleryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(GalleryScene, MatchesItsGoldenScreens) {
    const std::string name = GetParam();
    const std::string out = testing::output_folder("gallery/" + name);
    std::ifstream in(scenes_folder() / (name + ".script"));
    std::stringstream text;
    text << in.rdbuf();
    const bool expect_quit = text.str().find("\n# expect: quit") != std::string::npos;

    // Each shot is written into the output folder.
    std::string script;
    std::vector<std::string> shots;
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("shot ", 0) == 0) {
            const std::string file = line.substr(5);
            ASSERT_EQ(file.find('/'), std::string::npos) << "a scene shot is a bare file name: " << line;
            shots.push_back(file);
            line = "shot " + out + "/" + file;
        }
        script += line + "\n";
    }
    RunOptions options;
    options.drives.push_back({'C', make_tree("gallery_scene_" + name)});
    GalleryRun run = run_gallery(script, options);
    std::string error;
    ASSERT_TRUE(host::write_screenshot(out + "/final.png", &error)) << error;
    shots.push_back("final.png");

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.quit(), expect_quit) << (run.quit() ? "the program quit" : "the program did not quit");
    for (const std::string& shot : shots) {
        ASSERT_TRUE(fs::exists(out + "/" + shot)) << shot << " was not written";
        EXPECT_TRUE(testing::matches_golden(out + "/" + shot, "gallery/" + name + "/" + shot));
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryScene, ::testing::ValuesIn(scene_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace somarik::gallerytest
