// Scene tests of the gallery: the program run in-process from each script in
// tests/gallery/scenes/, with C: mapped to a small folder tree, and its
// screenshots compared with the reviewed PNGs under
// tests/golden/gallery/<scene>/. A script names each screenshot with a
// `shot` line (a bare file name); the screen at the end of the run is
// final.png. A line "# expect: quit" says the program ends by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/gallery/gallery_run.h"
#include "tests/support/golden.h"
#include "tests/support/scene.h"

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
    testing::SceneScript scene;
    ASSERT_TRUE(testing::read_scene_script(scenes_folder() / (name + ".script"), out, &scene));
    const bool expect_quit = scene.text.find("\n# expect: quit") != std::string::npos;

    RunOptions options;
    options.drives.push_back({'C', make_tree("gallery_scene_" + name)});
    GalleryRun run = run_gallery(scene.text, options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.quit(), expect_quit) << (run.quit() ? "the program quit" : "the program did not quit");
    testing::expect_scene_goldens(out, scene.shots, "gallery/" + name);
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryScene, ::testing::ValuesIn(scene_names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace somarik::gallerytest
