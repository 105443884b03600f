// An exhausted heap. Too small for start-up itself: a clear message and exit
// status 1, never a crash. Big enough to start but not for everything: the
// documented fallbacks (a box drawn without saving what it covers, a window
// not shown without its record), with every invariant holding at every step
// of the programs' scenes, at every budget from nothing up to what the
// scenes use.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <somarik/host/run/runner.h>

#include "fuzz/programs.h"
#include "tests/support/run_process.h"

namespace somarik::fuzz {
namespace {

using testing::ProcessResult;
using testing::run_process;
using testing::temp_folder;

namespace fs = std::filesystem;

const fs::path kSource = SOMARIK_SOURCE_DIR;

std::vector<std::string> binaries() {
    std::vector<std::string> p = {SOMARIK_DEMO_PATH};
#ifdef SOMARIK_GALLERY_PATH
    p.push_back(SOMARIK_GALLERY_PATH);
#endif
    return p;
}

TEST(HeapTooSmall, StartUpWithoutItsBuffersSaysSoAndExitsWithStatusOne) {
    const uint32_t need = demo_program().startup_bytes;
    const std::string dir = temp_folder("heap_too_small");
    for (const std::string& program : binaries()) {
        for (uint32_t budget : {0u, 1u, 1000u, 3048u, need - 1}) {
            const std::string shot = dir + "/never.png";
            ProcessResult r = run_process(program, {"--headless", "--script", "-", "--screenshot", shot,
                                                    "--heap", std::to_string(budget)},
                                          "key Enter\n");
            const std::string what = fs::path(program).filename().string() + " --heap " + std::to_string(budget);
            EXPECT_EQ(r.status, 1) << what << "\n" << r.err;
            EXPECT_NE(r.err.find("not enough memory to start the screen (the glyph buffers need 5096 bytes)"),
                      std::string::npos)
                << what << "\n" << r.err;
            EXPECT_EQ(r.err.find("input script ended"), std::string::npos) << what;
            EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << what << ": a sanitizer spoke\n" << r.err;
        }
        ProcessResult enough = run_process(program, {"--headless", "--script", "-", "--heap", std::to_string(need)},
                                           "key Enter\n");
        EXPECT_EQ(enough.status, 0) << program << " --heap " << need << "\n" << enough.err;
        EXPECT_NE(enough.err.find("input script ended"), std::string::npos) << enough.err;
    }
}

// The budgets to try: every 64 bytes from nothing to a little past what the
// scene used with the default heap, and one either side of start-up's need.
std::set<uint32_t> budgets_for(const ProgramUnderTest& program, uint32_t peak) {
    std::set<uint32_t> b = {program.startup_bytes - 1, program.startup_bytes};
    for (uint32_t v = 0; v <= peak + 256; v += 64) b.insert(v);
    return b;
}

fs::path scenes_of(const ProgramUnderTest& p) {
    return std::string(p.name) == "somarik-demo" ? kSource / "tests" / "scenes"
                                                 : kSource / "tests" / "gallery" / "scenes";
}

TEST(HeapTooSmall, EveryBudgetBelowWhatTheScenesUseKeepsEveryInvariant) {
    for (const ProgramUnderTest& program : programs()) {
        for (const auto& entry : fs::directory_iterator(scenes_of(program))) {
            if (entry.path().extension() != ".script") continue;
            std::vector<host::InputTransition> script;
            std::string error;
            ASSERT_TRUE(host::load_script(entry.path().string(), &script, &error)) << error;
            DecodedInput input = decode_input(encode_transitions(script), FUZZ_MAX_TRANSITIONS);
            const RunReport full = run_steps(program, input);
            ASSERT_EQ(full.finding, "") << describe(full);
            for (uint32_t budget : budgets_for(program, full.peak_heap)) {
                input.setup.heap = budget;
                RunReport r = run_steps(program, input);
                const std::string what = std::string(program.name) + " " + entry.path().filename().string() +
                                         " --heap " + std::to_string(budget) + ": " + describe(r);
                EXPECT_EQ(r.finding, "") << what;
                EXPECT_EQ(r.end == RunEnd::NoMemoryToStart, budget < program.startup_bytes) << what;
                EXPECT_LE(r.peak_heap, budget) << what;
            }
        }
    }
}

}  // namespace
}  // namespace somarik::fuzz
