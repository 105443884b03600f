/*
 * Prepares scene scripts and checks the pictures they leave behind. A test reads a script, runs
 * the rewritten text, then passes the collected shot names on for comparison. The same output
 * folder must go to both calls, and the screen must still be up at the second, which takes the
 * final picture itself.
 */
#include "tests/support/scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <somarik/host/picture/screenshot.h>

#include "tests/support/golden.h"

namespace somarik::testing {

namespace fs = std::filesystem;

// Directory order is unspecified, so sorting keeps the list the same from run to run.
std::vector<std::string> scene_names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

::testing::AssertionResult read_scene_script(const fs::path& file, const std::string& folder, SceneScript* out) {
    std::ifstream in(file);
    if (!in) return ::testing::AssertionFailure() << file.string() << ": cannot be read";
    *out = SceneScript{};
    for (std::string line; std::getline(in, line);) {
        // With the folder /tmp/x, "shot a.png" becomes "shot /tmp/x/a.png"; an indented shot line
        // does not match and passes through unchanged.
        if (line.rfind("shot ", 0) == 0) {
            const std::string shot = line.substr(5);
            if (shot.find('/') != std::string::npos)
                return ::testing::AssertionFailure() << "a scene shot is a bare file name: " << line;
            out->shots.push_back(shot);
            line = "shot " + folder + "/" + shot;
        }
        out->text += line + "\n";
    }
    return ::testing::AssertionSuccess();
}

// A missing file ends the comparison, while a mismatch lets the remaining shots be compared. The
// ASSERTs return from this function only, so the calling test goes on.
void expect_scene_goldens(const std::string& folder, std::vector<std::string> shots, const std::string& golden_folder) {
    std::string error;
    ASSERT_TRUE(host::write_screenshot(folder + "/final.png", &error)) << error;
    shots.push_back("final.png");
    for (const std::string& shot : shots) {
        ASSERT_TRUE(fs::exists(folder + "/" + shot)) << shot << " was not written";
        EXPECT_TRUE(matches_golden(folder + "/" + shot, golden_folder + "/" + shot));
    }
}

}  // namespace somarik::testing
