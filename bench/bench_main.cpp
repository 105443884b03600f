// somarik-bench: runs every benchmark group (Google Benchmark), then the
// headless demonstration as a child process for its start-up time and its
// peak resident memory, and prints one table: each figure, its ratio to the
// memory floor measured in the same run, its budget, and PASS or MISS. A
// missed budget is a finding, not a failure: the exit status is 0 whenever
// the run completed.
//
// Google Benchmark's own options work as usual (--benchmark_filter=...), and
// --demo-no-sdl=PATH adds the peak memory of a demonstration built without
// the window host. Unless given, the run takes 5 repetitions of each
// benchmark, interleaved in random order, of at least 0.1 s each. The
// figure is the median of the repetitions, the floor's too; the fastest is
// printed beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/groups.h"
#include "bench/demo_runs.h"
#include "bench/listing_figures.h"
#include "bench/report.h"

namespace somarik::bench {

namespace {

const std::vector<BudgetRule> BUDGETS = {
    {"kernel/bar/", Budget::RatioToMemcpy, 5},
    {"kernel/getimage", Budget::RatioToMemcpy, 5},
    {"kernel/putimage/copy", Budget::RatioToMemcpy, 5},
    {"kernel/putimage/", Budget::RatioToXor, 5},
    {"kernel/window/bar/", Budget::ByteRatioToMemcpy, 2},
    {"kernel/window/getimage", Budget::ByteRatioToMemcpy, 2},
    {"kernel/window/putimage/copy", Budget::ByteRatioToMemcpy, 2},
    {"kernel/window/putimage/", Budget::ByteRatioToXor, 2},
    {"kernel/line/", Budget::NsPerUnit, 1.5},
    {"kernel/rectangle", Budget::RatioToMemcpy, 19},
    {"kernel/arc/corners", Budget::RatioToMemcpy, 2.5},
    {"kernel/arc/quarter", Budget::UnitRatioToMemcpy, 0.5},
    {"text/char/", Budget::RatioToMemcpy, 12},
    {"text/line80/", Budget::RatioToMemcpy, 4},
    {"system/menu/what", Budget::MicrosPerIteration, 20},
    {"system/window/message1", Budget::MicrosPerIteration, 60},
    {"system/window/hide-under-five", Budget::MicrosPerIteration, 250},
    {"system/demo/typical-keys", Budget::RatioToMemcpy, 800},
    {"system/demo/typical-mouse", Budget::RatioToMemcpy, 650},
    {"demo/peak-rss/over-no-sdl/", Budget::Megabytes, 1},
    {"demo/peak-rss/", Budget::Megabytes, 8},
    {"demo/start/font-over-no-sdl", Budget::Times, 1.3},
    {"system/filesel/listing-over-ls-f", Budget::Times, 3},
    {"demo/start/font", Budget::Milliseconds, 10},
};

const std::vector<FigureNote> NOTES = {
    {"system/demo/", "the double-byte font is read once for the whole process, in the first iteration: these rows "
                     "leave the font load out (demo/start/font has it in)"},
    {"demo/start/", "a child run of the headless demonstration from the fork to its end, with an empty script: "
                    "start-up, the About box (the first settled screen) and the end; the median of 21 runs, the "
                    "cases interleaved. font: the installed double-byte font as found; no-font: --font naming no "
                    "font; no-sdl: the build without the window host, font as found; font-over-no-sdl: the ratio "
                    "of the two medians"},
    {"system/filesel/", "the file selector's listing of a folder of 20,000 files (drive C's root, *.*) and ls -f of it "
                        "(fork to end, output to /dev/null); the medians of 11 interleaved runs, and their ratio"},
    {"demo/peak-rss/over-no-sdl/", "the peak of the ordinary build less that of the build without the window host"},
};

constexpr int START_RUNS = 21;

// Google Benchmark's defaults are made for longer kernels and a quiet
// machine; these keep the whole suite well under two minutes and give each
// figure five interleaved samples.
const std::vector<std::pair<std::string, std::string>> DEFAULT_FLAGS = {
    {"--benchmark_repetitions", "5"},
    {"--benchmark_min_time", "0.1"},
    {"--benchmark_enable_random_interleaving", "true"},
};

std::string cpu_model() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon != std::string::npos) return line.substr(colon + 2);
    }
    return "unknown CPU";
}

// The demonstration as built (with the window host linked in, even when it
// runs headless), and, when given, a build of it without the window host,
// with the difference of the two.
std::vector<ExternalFigure> peak_rss_figures(const std::string& demo_without_window_host) {
    std::vector<std::pair<std::string, std::string>> demos = {{"", SOMARIK_DEMO_PATH}};
    if (!demo_without_window_host.empty()) demos.push_back({"/no-sdl", demo_without_window_host});
    std::vector<ExternalFigure> out;
    for (const auto& [suffix, demo] : demos) {
        for (const char* scene : {"typical_keys", "typical_mouse"}) {
            ExternalFigure f;
            f.name = std::string("demo/peak-rss/") + scene + suffix;
            f.unit = "MB";
            std::string script;
            if (!script_without_shots(scene_path(scene), &script)) {
                f.error = "cannot read " + scene_path(scene);
            } else {
                const DemoRun r = run_demo(demo, script);
                f.value = static_cast<double>(r.max_rss_kilobytes) * 1024.0 / 1e6;
                f.error = r.error;
            }
            out.push_back(f);
        }
    }
    if (out.size() == 4) {
        for (size_t i = 0; i < 2; ++i) {
            ExternalFigure d;
            d.name = "demo/peak-rss/over-no-sdl/" + out[i].name.substr(std::strlen("demo/peak-rss/"));
            d.unit = "MB";
            d.value = out[i].value - out[i + 2].value;
            d.error = !out[i].error.empty() ? out[i].error : out[i + 2].error;
            out.push_back(d);
        }
    }
    return out;
}

// The demonstration's start to its first settled screen, with the installed
// double-byte font and with none, and, when given, the build without the
// window host; the runs of the cases interleaved, so that a change in the
// machine's load falls on all of them.
std::vector<ExternalFigure> start_figures(const std::string& demo_without_window_host) {
    struct Case {
        const char* name;
        std::string demo;
        std::vector<std::string> extra;
    };
    std::vector<Case> cases = {
        {"demo/start/font", SOMARIK_DEMO_PATH, {}},
        {"demo/start/no-font", SOMARIK_DEMO_PATH, {"--font", "/dev/null"}},
    };
    if (!demo_without_window_host.empty()) cases.push_back({"demo/start/no-sdl", demo_without_window_host, {}});
    std::vector<ExternalFigure> out;
    for (const Case& c : cases) {
        ExternalFigure f;
        f.name = c.name;
        f.unit = "ms";
        out.push_back(f);
    }
    for (int i = 0; i < START_RUNS; ++i) {
        for (size_t k = 0; k < cases.size(); ++k) {
            if (!out[k].error.empty()) continue;
            const DemoRun r = run_demo(cases[k].demo, "", cases[k].extra);
            out[k].samples.push_back(r.wall_ms);
            out[k].error = r.error;
        }
    }
    if (cases.size() == 3) {
        ExternalFigure ratio;
        ratio.name = "demo/start/font-over-no-sdl";
        ratio.unit = "x";
        ratio.error = !out[0].error.empty() ? out[0].error : out[2].error;
        if (ratio.error.empty()) ratio.value = median_of(out[0].samples) / median_of(out[2].samples);
        out.push_back(ratio);
    }
    return out;
}

constexpr const char* NO_SDL_DEMO_OPTION = "--demo-no-sdl=";

}  // namespace

}  // namespace somarik::bench

int main(int argc, char** argv) {
    using namespace somarik::bench;
    // Our own option first; the rest is Google Benchmark's.
    std::vector<std::string> args;
    std::string demo_without_window_host;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(NO_SDL_DEMO_OPTION, 0) == 0)
            demo_without_window_host = a.substr(std::strlen(NO_SDL_DEMO_OPTION));
        else
            args.push_back(a);
    }
    for (const auto& [flag, value] : DEFAULT_FLAGS) {
        bool given = false;
        for (const std::string& a : args) given = given || a.rfind(flag + "=", 0) == 0;
        if (!given) args.push_back(flag + "=" + value);
    }
    std::vector<char*> arg_ptrs;
    for (std::string& a : args) arg_ptrs.push_back(a.data());
    int n = static_cast<int>(arg_ptrs.size());
    benchmark::Initialize(&n, arg_ptrs.data());
    if (benchmark::ReportUnrecognizedArguments(n, arg_ptrs.data())) return 2;

    register_floor_benchmarks();
    register_kernel_benchmarks();
    register_text_benchmarks();
    register_system_benchmarks();

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    TableInput table;
    table.results = &collector.results();
    table.order = &registered_names();
    table.rules = &BUDGETS;
    table.notes = &NOTES;
    table.external = start_figures(demo_without_window_host);
    for (ExternalFigure& f : peak_rss_figures(demo_without_window_host)) table.external.push_back(std::move(f));
    for (ExternalFigure& f : listing_figures()) table.external.push_back(std::move(f));

    std::printf("\nSOMARIK benchmarks on %s (%d logical CPUs)\n", cpu_model().c_str(), collector.cpus());
    std::printf("CPU time per iteration: the median of the repetitions, which the budgets are judged on, and the\n"
                "fastest. Ratios against the memory floor of one 640x200 frame (16,000 bytes) measured in this run\n"
                "(its median): memcpy, or the compiler's exclusive-or pass; per byte, the floor's time per byte.\n\n");
    const int missed = print_table(table);
    std::printf("\n%d budget%s missed.\n", missed, missed == 1 ? "" : "s");
    benchmark::Shutdown();
    return 0;
}
