// The end of a run from inside the program (the script used up, an abort)
// reaches the host without passing through the program's own frames: a
// program that catches everything still ends with the run's status.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <somarik/gfx/screen.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/run/runner.h>
#include <somarik/input/event.h>

#include "tests/support/run_process.h"

namespace somarik::host {
namespace {

int rounds_caught = 0;

// Waits for input for ever, in a try block that takes everything: each
// round it is let go of counts.
int waits_catching_everything() {
    gfx_platform = 1;
    gfx_open();
    for (int round = 0; round < 3; ++round) {
        try {
            Event e;
            for (;;) ev_get(&e, 1);
        } catch (...) {
            ++rounds_caught;
        }
    }
    return 7;
}

int aborts_catching_everything() {
    try {
        abort_program("no memory for the test's buffers");
    } catch (...) {
        ++rounds_caught;
    }
    return 7;
}

struct Ended {
    int status = -1;
    std::string err;
};

// Runs the entry as the whole process does (run_program), in a child, with
// an empty script.
Ended run_as_process(ProgramEntry entry) {
    const std::string folder = testing::temp_folder("run_end");
    const std::string script = testing::write_file(folder, "empty.script", "# nothing\n");
    const std::string err_file = folder + "/stderr.txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (std::freopen(err_file.c_str(), "w", stderr) == nullptr) _exit(100);
        std::string args[] = {"program", "--headless", "--script", script};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
        const int status = run_program(4, argv, entry, nullptr);
        std::fflush(nullptr);
        _exit(50 + status);  // the run came back through the program: 57 for its own 7
    }
    Ended out;
    int raw = 0;
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) out.status = WEXITSTATUS(raw);
    std::ifstream in(err_file);
    std::stringstream text;
    text << in.rdbuf();
    out.err = text.str();
    return out;
}

TEST(RunEnd, AProgramsCatchAllDoesNotTakeTheEndOfItsScript) {
    const Ended r = run_as_process(waits_catching_everything);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("input script ended"), std::string::npos) << r.err;
}

TEST(RunEnd, AProgramsCatchAllDoesNotTakeItsAbort) {
    const Ended r = run_as_process(aborts_catching_everything);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("no memory for the test's buffers"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace somarik::host
