// The soak run's program works and says what it did; its full walk is a
// benchmark (make soak, make bench), not a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace somarik {
namespace {

using testing::run_process;
using testing::temp_folder;

// Walks 20000 transitions from a fixed seed, so the same walk is asked for each time, and looks
// only for report phrases, not for the figures themselves, which depend on the host.
TEST(SoakRun, AShortWalkThroughEveryProgramReportsItsFigures) {
    const std::string dir = temp_folder("soak");
    auto r = run_process(SOMARIK_SOAK_PATH, {"--transitions", "20000", "--seed", "3", "--out", dir});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (const char* program : {"somarik-demo",
#ifdef SOMARIK_GALLERY_PATH
                                "somarik-gallery"
#endif
         }) {
        // Program name and seed are matched as one phrase, such as "soak somarik-demo: seed 3: ",
        // so a missing program or another seed fails here.
        const std::string head = std::string("soak ") + program + ": seed 3: ";
        EXPECT_NE(r.out.find(head), std::string::npos) << r.out;
    }
    for (const char* figure : {"transitions/s", "invariant checks held", "peak heap in use", "peak resident memory"})
        EXPECT_NE(r.out.find(figure), std::string::npos) << figure << "\n" << r.out;
}

TEST(SoakRun, WrongArgumentsGetTheUsage) {
    // One argument list per run: a count that is no number, an option without its value, an
    // unknown option, an unknown program. None may be empty, since args[0] names the case in a
    // failure.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--transitions", "many"}, {"--seed"}, {"--frobnicate", "1"}, {"--program", "no-such-program"}}) {
        auto r = run_process(SOMARIK_SOAK_PATH, args);
        EXPECT_EQ(r.status, 2) << args[0] << "\n" << r.err;
        EXPECT_FALSE(r.err.empty()) << args[0];
    }
}

}  // namespace
}  // namespace somarik
