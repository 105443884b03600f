// Scene tests of the notes program: the program run in-process from each
// script in tests/notes/scenes/, with C: mapped to a folder that holds the
// scene's note, its screenshots compared with the reviewed PNGs under
// tests/golden/notes/<scene>/, and the files it saved checked byte for byte.
// A script names each screenshot with a `shot` line (a bare file name); the
// screen at the end of the run is final.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/notes/notes_run.h"
#include "tests/support/golden.h"
#include "tests/support/scene.h"

namespace somarik::notestest {
namespace {

namespace fs = std::filesystem;

// The note of every scene: a heading, Japanese, characters the screen cannot
// show (é, €), a tab, and numbered lines up to line 10,000.
std::string scene_note() {
    std::string s =
        "Notes for the week\n"
        "==================\n"
        "\n"
        "\xE4\xBC\x9A\xE8\xAD\xB0\xE3\x81\xAF\xE6\x9C\xA8\xE6\x9B\x9C\xE6\x97\xA5\xE3\x81\xAE\xE5\x8D\x81\xE6\x99"
        "\x82\xE3\x81\x8B\xE3\x82\x89\n"  // 会議は木曜日の十時から
        "Caf\xC3\xA9 au lait: 2 \xE2\x82\xAC\n"
        "\tIndented with a tab\n";
    for (int i = 7; i <= 10000; ++i) s += "Line " + std::to_string(i) + "\n";
    return s;
}

struct Scene {
    const char* name;
    // The files the run leaves, and what each holds then.
    std::vector<std::pair<std::string, std::string>> files;
};

// The tour edits line 5 ("Caf\xC3\xA9 au lait" to "Caf\xC3\xA9 noir"), adds a
// line typed in Japanese and saves; then adds another and asks about Quit.
std::string toured_note() {
    std::string s = scene_note();
    s.replace(s.find("au lait"), 7, "noir   ");
    return s + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xA2\n";  // 日本語のメモ
}

// The reopen scene saves a copy with its first line changed.
std::string copied_note() {
    std::string s = scene_note();
    s.replace(0, 5, "Plans");
    return s;
}

fs::path scenes_folder() { return fs::path(SOMARIK_SOURCE_DIR) / "tests" / "notes" / "scenes"; }

class NotesScene : public ::testing::TestWithParam<Scene> {};

TEST_P(NotesScene, MatchesItsGoldenScreensAndSavesWhatItShould) {
    const Scene& scene = GetParam();
    const std::string out = testing::output_folder(std::string("notes/") + scene.name);
    testing::SceneScript script;
    ASSERT_TRUE(testing::read_scene_script(scenes_folder() / (std::string(scene.name) + ".script"), out, &script));
    Drive c;
    c.write("NOTES.TXT", scene_note());
    NotesRun run = run_notes(script.text, c.options());
    EXPECT_EQ(run.status, 0);
    testing::expect_scene_goldens(out, script.shots, std::string("notes/") + scene.name);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : scene.files) {
        names.push_back(name);
        EXPECT_EQ(c.bytes(name), bytes) << name;
    }
    EXPECT_EQ(c.names(), names) << "the files on the drive";
}

const Scene SCENES[] = {
    {"tour", {{"NOTES.TXT", toured_note()}}},
    {"reopen", {{"COPY.TXT", copied_note()}, {"NOTES.TXT", scene_note()}}},
    {"editing", {{"NOTES.TXT", scene_note()}}},
};

INSTANTIATE_TEST_SUITE_P(Notes, NotesScene, ::testing::ValuesIn(SCENES),
                         [](const ::testing::TestParamInfo<Scene>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace somarik::notestest
