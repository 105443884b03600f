// The fuzz targets' runner under the test build's sanitizers: the scene
// scripts encoded as fuzz inputs (the seed corpus) play through the real
// programs with every invariant holding, and each input the fuzzer or the
// soak run ever found a fault with (fuzz/regressions/) stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <somarik/host/run/runner.h>

#include "fuzz/programs.h"

namespace somarik::fuzz {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> files_in(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kSource = SOMARIK_SOURCE_DIR;

// Where each program's scene scripts are; they are its seed corpus.
fs::path scenes_of(const ProgramUnderTest& p) {
    return std::string(p.name) == "somarik-demo" ? kSource / "tests" / "scenes"
                                                 : kSource / "tests" / "gallery" / "scenes";
}

TEST(FuzzSeeds, EverySceneScriptPlaysThroughWithTheInvariantsHeld) {
    for (const ProgramUnderTest& program : programs()) {
        auto scripts = files_in(scenes_of(program), ".script");
        ASSERT_FALSE(scripts.empty()) << program.name;
        for (const fs::path& script : scripts) {
            std::vector<host::InputTransition> input;
            std::string error;
            ASSERT_TRUE(host::load_script(script.string(), &input, &error)) << error;
            std::vector<uint8_t> bytes = encode_transitions(input);
            RunReport r = run_steps(program, decode_input(bytes, FUZZ_MAX_TRANSITIONS));
            EXPECT_EQ(r.finding, "") << script.filename() << ": " << describe(r);
            EXPECT_EQ(r.unread, 0u) << script.filename() << ": " << describe(r);
        }
    }
}

// Encoding keeps a script's meaning: the demonstration's scenes end as they
// do from their scripts, quitting or not.
TEST(FuzzSeeds, TheDemonstrationsScenesEndAsTheirScriptsDo) {
    for (const fs::path& script : files_in(kSource / "tests" / "scenes", ".script")) {
        std::vector<host::InputTransition> input;
        std::string error;
        ASSERT_TRUE(host::load_script(script.string(), &input, &error)) << error;
        RunReport r = run_steps(demo_program(), decode_input(encode_transitions(input), FUZZ_MAX_TRANSITIONS));
        std::ifstream text(script);
        std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        bool quits = all.find("# expect: quit") != std::string::npos;
        EXPECT_EQ(r.end == RunEnd::Exited, quits) << script.filename() << ": " << describe(r);
    }
}

TEST(FuzzRegressions, EveryInputThatOnceFoundAFaultRunsClean) {
    for (const ProgramUnderTest& program : programs()) {
        auto inputs = files_in(kSource / "fuzz" / "regressions" / program.name, ".bin");
        for (const fs::path& input : inputs) {
            std::vector<uint8_t> bytes = read_bytes(input);
            RunReport r = run_steps(program, decode_input(bytes, FUZZ_MAX_TRANSITIONS));
            EXPECT_EQ(r.finding, "") << input.filename() << ": " << describe(r);
        }
    }
}

}  // namespace
}  // namespace somarik::fuzz
