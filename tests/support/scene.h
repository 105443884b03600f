// Scene tests of a program run in-process: its script read from a file with
// each `shot` line writing into the test's output folder, and every shot
// (with the screen at the end of the run as final.png) compared with its
// reviewed golden PNG.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace somarik::testing {

struct SceneScript {
    std::string text;  // the script with its shots written into the output folder
    std::vector<std::string> shots;  // their file names, in order
};

// The names of the scenes in folder: its .script files without the
// extension, sorted.
std::vector<std::string> scene_names(const std::filesystem::path& folder);

// Reads a scene's script; a shot must name a bare file, which is written
// into folder.
::testing::AssertionResult read_scene_script(const std::filesystem::path& file, const std::string& folder,
                                             SceneScript* out);

// Writes the screen as it is now as final.png into folder, then compares
// every shot there (final.png last) with tests/golden/<golden_folder>/<shot>.
void expect_scene_goldens(const std::string& folder, std::vector<std::string> shots, const std::string& golden_folder);

}  // namespace somarik::testing
