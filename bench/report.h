// Collecting the figures of a run and printing them as one table: every
// figure as a ratio to the memory floor measured in the same run, with its
// budget and whether it was met.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace somarik::bench {

// One benchmark's repetitions.
struct Measured {
    std::vector<double> cpu_ns;  // CPU time per iteration of each repetition
    double units = 0;  // what one iteration counts (pixels, glyphs, ...)
    std::string unit;
    std::string error;
    double fastest_ns() const;  // what the machine can do when nothing interferes
    double median_ns() const;  // the figure budgets are judged on
};

// Keeps every repetition of every benchmark and prints one line per
// repetition to standard error as the run goes.
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;

    const std::map<std::string, Measured>& results() const { return results_; }
    int cpus() const { return cpus_; }

private:
    std::map<std::string, Measured> results_;
    int cpus_ = 0;
};

// How a figure is held to its budget.
enum class Budget {
    None,
    RatioToMemcpy,  // time per iteration <= limit x memcpy of the frame
    RatioToXor,  // time per iteration <= limit x the exclusive-or floor
    UnitRatioToMemcpy,  // time per unit <= limit x memcpy of the frame
    ByteRatioToMemcpy,  // time per byte touched <= limit x memcpy's time per byte
    ByteRatioToXor,  // time per byte touched <= limit x the exclusive-or floor's time per byte
    NsPerUnit,  // nanoseconds per unit <= limit
    MicrosPerIteration,  // microseconds per iteration <= limit
    UnitsPerSecond,  // units per second > limit
    Megabytes,  // a size in 10^6 bytes < limit
    Milliseconds,  // a time in milliseconds <= limit
    Times,  // a ratio of two figures <= limit
};

struct BudgetRule {
    const char* prefix;  // applies to every benchmark whose name starts so
    Budget kind;
    double limit;
};

// A remark printed under the table for the figures whose names start so.
struct FigureNote {
    const char* prefix;
    const char* text;
};

// A figure measured outside Google Benchmark (a child process, a script):
// one value, or the samples of several runs (their median is the figure).
struct ExternalFigure {
    std::string name;
    double value = 0;
    std::vector<double> samples;
    std::string unit;  // printed after the value
    std::string error;
};

struct TableInput {
    const std::map<std::string, Measured>* results;
    const std::vector<std::string>* order;  // benchmark names, in the order to print them
    const std::vector<BudgetRule>* rules;
    const std::vector<FigureNote>* notes;
    std::vector<ExternalFigure> external;
};

// The median of a list of samples (0 for none).
double median_of(std::vector<double> v);

// Prints the table to standard output; returns the number of budgets missed.
int print_table(const TableInput& in);

}  // namespace somarik::bench
