// Scene tests: the real demonstration, run headless from each script in
// tests/scenes/, its screenshots compared with the reviewed PNGs under
// tests/golden/scenes/<scene>/. A script names each screenshot with a `shot`
// line (a bare file name); the screen at the end of the run is final.png.
// A line "# expect: quit" says the run ends with the program quitting by
// itself (exit 0, display back in text mode) rather than with the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <somarik/host/headless/headless.h>
#include <somarik/host/run/runner.h>

#include "app/app.h"
#include "tests/support/golden.h"

namespace somarik {
namespace {

namespace fs = std::filesystem;

fs::path scenes_folder() { return fs::path(SOMARIK_SOURCE_DIR) / "tests" / "scenes"; }

std::vector<std::string> scene_names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(scenes_folder()))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool expects_quit(const fs::path& script) {
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# expect: quit", 0) == 0) return true;
    return false;
}

// The scene's script as a run reads it, a line at a time, with each shot
// written into the test's output folder; it notes the shots' names.
class SceneScript : public host::TransitionSource {
public:
    explicit SceneScript(std::string out) : out_(std::move(out)) {}
    bool open(const fs::path& script, std::string* error) { return file_.open(script.string(), error); }
    bool next(host::InputTransition* t) override {
        if (!file_.next(t)) return false;
        if (t->kind == host::InputKind::Shot) {
            EXPECT_EQ(t->file.find('/'), std::string::npos) << "line " << t->line << ": a scene shot is a bare file name";
            shots.push_back(t->file);
            t->file = out_ + "/" + t->file;
        }
        return true;
    }
    std::vector<std::string> shots;

private:
    std::string out_;
    host::ScriptFile file_;
};

class SceneTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneTest, MatchesItsGoldenScreens) {
    const std::string name = GetParam();
    const fs::path script = scenes_folder() / (name + ".script");
    const std::string out = testing::output_folder("scenes/" + name);

    SceneScript input(out);
    std::string error;
    ASSERT_TRUE(input.open(script, &error)) << error;

    host::HostOptions options;
    options.headless = true;
    options.screenshot = out + "/final.png";
    host::HeadlessMachine machine(options.clock_ms);
    host::configure_machine(machine, options);
    machine.echo_stdout = false;
    machine.feed.draw_first_from(&input);
    app_reset_state();
    int status = host::run_on_machine(machine, options, app_main, "somarik-demo");
    std::vector<std::string> shots = input.shots;
    shots.push_back("final.png");

    EXPECT_EQ(status, 0);
    bool quit = !machine.video_events.empty() &&
                machine.video_events.back().kind == host::VideoEvent::TextModeRestored;
    EXPECT_EQ(quit, expects_quit(script)) << (quit ? "the program quit" : "the program did not quit");
    for (const std::string& shot : shots) {
        ASSERT_TRUE(fs::exists(out + "/" + shot)) << shot << " was not written";
        EXPECT_TRUE(testing::matches_golden(out + "/" + shot, "scenes/" + name + "/" + shot));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, SceneTest, ::testing::ValuesIn(scene_names()),
                         [](const ::testing::TestParamInfo<std::string>& scene) { return scene.param; });

}  // namespace
}  // namespace somarik
