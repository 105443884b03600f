// The soak run: a seeded random walk of input transitions through each
// program, headless, with the invariants checked after every step (the same
// runner as the fuzz targets; the walk is fuzz/walk.h's, one run in four
// uniform bytes). Runs follow one another until the walk has made its
// transitions: a run ends when the program quits or after RUN_TRANSITIONS.
// Every SETTLE_EVERY steps, and at the end of each run, the closing steps
// lead back to the main loop and the settled invariants are checked too.
// Prints transitions per second and peak memory; on a finding, writes the
// run's bytes (a fuzz input) and exits 1.
//
//   somarik-soak [--transitions N] [--seed S] [--program NAME] [--out DIR]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/programs.h"
#include "fuzz/walk.h"

namespace {

using namespace somarik::fuzz;

constexpr size_t RUN_TRANSITIONS = 20000;
constexpr size_t RUN_BYTES = 3 * RUN_TRANSITIONS;  // uniform bytes: enough for RUN_TRANSITIONS
constexpr size_t SETTLE_EVERY = 256;  // steps between two returns to the main loop
constexpr unsigned TIGHT_HEAP_ONE_IN = 8;  // runs with a tight or starved heap
constexpr unsigned NO_MOUSE_ONE_IN = 8;
constexpr unsigned UNIFORM_ONE_IN = 4;

struct Options {
    size_t transitions = 1000000;
    uint64_t seed = 1;
    std::string program;  // "" every program
    std::string out = ".";
};

struct Totals {
    size_t runs = 0;
    size_t transitions = 0;
    size_t steps = 0;
    size_t checks = 0;
    size_t settled = 0;
    size_t exits = 0;
    size_t no_memory = 0;
    size_t unread = 0;
    uint32_t peak_heap = 0;
};

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        char* end = nullptr;
        if (a == "--transitions") {
            o->transitions = std::strtoull(v, &end, 10);
        } else if (a == "--seed") {
            o->seed = std::strtoull(v, &end, 10);
        } else if (a == "--program") {
            o->program = v;
            continue;
        } else if (a == "--out") {
            o->out = v;
            continue;
        } else {
            return false;
        }
        if (end == v || *end != 0) return false;
    }
    return true;
}

// One run's input: mostly the user-like walk, one run in four uniform bytes;
// now and then a tight or starved heap, or no mouse.
std::vector<uint8_t> run_bytes(std::mt19937_64& rng, const ProgramUnderTest& program) {
    std::vector<uint8_t> bytes;
    if (rng() % UNIFORM_ONE_IN == 0) {
        bytes.resize(RUN_BYTES);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    } else {
        bytes = walk_bytes(rng, RUN_TRANSITIONS, program.screen_height);
    }
    uint8_t setup = 0;
    if (rng() % TIGHT_HEAP_ONE_IN == 0) setup = static_cast<uint8_t>(1 + rng() % 2);
    if (rng() % NO_MOUSE_ONE_IN == 0) setup = static_cast<uint8_t>(setup | 4);
    bytes[0] = setup;
    if ((setup & 3) != 0) bytes.insert(bytes.begin() + 1, static_cast<uint8_t>(rng()));  // the budget's byte
    return bytes;
}

long peak_rss_kib() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

bool soak(const ProgramUnderTest& program, const Options& o) {
    std::mt19937_64 rng(o.seed);
    Totals t;
    auto start = std::chrono::steady_clock::now();
    while (t.transitions < o.transitions) {
        std::vector<uint8_t> bytes = run_bytes(rng, program);
        size_t budget = std::min(RUN_TRANSITIONS, o.transitions - t.transitions);
        RunReport r = run_steps(program, decode_input(bytes, budget), {SETTLE_EVERY});
        ++t.runs;
        t.transitions += r.transitions;
        t.steps += r.steps;
        t.checks += r.checks;
        t.settled += r.settled_checks;
        t.exits += r.end == RunEnd::Exited;
        t.no_memory += r.end == RunEnd::NoMemoryToStart;
        t.unread += r.unread;
        t.peak_heap = std::max(t.peak_heap, r.peak_heap);
        if (r.transitions == 0) t.transitions += 1;  // a run that could not start counts too: the walk ends
        if (!r.finding.empty()) {
            std::string file = o.out + "/soak-" + std::string(program.name) + "-seed" + std::to_string(o.seed) +
                               "-run" + std::to_string(t.runs) + ".bin";
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            std::printf("soak %s: run %zu: %s\n  its input: %s (a fuzz input; at most %zu transitions)\n",
                        program.name, t.runs, describe(r).c_str(), file.c_str(), budget);
            return false;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak %s: seed %llu: %zu transitions in %zu steps over %zu runs (%zu quit, %zu without memory to "
                "start) in %.1f s: %.0f transitions/s; %zu invariant checks held (%zu of them settled); %zu "
                "transitions nobody read; peak heap in use %u bytes; peak resident memory %ld KiB\n",
                program.name, static_cast<unsigned long long>(o.seed), t.transitions, t.steps, t.runs, t.exits,
                t.no_memory, seconds, static_cast<double>(t.transitions) / seconds, t.checks, t.settled, t.unread, t.peak_heap,
                peak_rss_kib());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) {
        std::fputs("usage: somarik-soak [--transitions N] [--seed S] [--program NAME] [--out DIR]\n", stderr);
        return 2;
    }
    bool ok = true;
    bool ran = false;
    for (const ProgramUnderTest& p : programs()) {
        if (!o.program.empty() && o.program != p.name) continue;
        ran = true;
        ok = soak(p, o) && ok;
    }
    if (!ran) {
        std::fprintf(stderr, "somarik-soak: no program named %s in this build\n", o.program.c_str());
        return 2;
    }
    return ok ? 0 : 1;
}
