/*
 * Collects benchmark timings as they finish and turns them, together with figures measured
 * elsewhere, into one table checked against budgets. The collector files each repetition's CPU
 * time under the benchmark's base name; print_table then takes the medians, reads the two floor
 * benchmarks first because ratios depend on them, and builds the rows in the caller's order,
 * external figures last. Each row is finished text by the time it is printed, and its result cell
 * also feeds the count of missed budgets. Progress goes to standard error, the table to standard
 * output.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace somarik::bench {

namespace {

double to_ns(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond: return value;
    case benchmark::kMicrosecond: return value * 1e3;
    case benchmark::kMillisecond: return value * 1e6;
    case benchmark::kSecond: return value * 1e9;
    }
    return value;
}

// The benchmark's own name, without what the run adds to it.
std::string base_name(const benchmark::BenchmarkReporter::Run& run) {
    std::string name = run.benchmark_name();
    // "kernel/getimage/repeats:5" becomes "kernel/getimage", so the repetitions share one entry
    // and match the names in the caller's order list.
    const size_t cut = name.find("/repeats:");
    return cut == std::string::npos ? name : name.substr(0, cut);
}

std::string time_text(double ns) {
    char buf[32];
    if (ns < 1e3)
        std::snprintf(buf, sizeof buf, "%.1f ns", ns);
    else if (ns < 1e6)
        std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.2f ms", ns / 1e6);
    return buf;
}

std::string number_text(double v) {
    char buf[32];
    // Three significant digits, never an exponent.
    if (v >= 100)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.3g", v);
    return buf;
}

// The first matching prefix wins, so a rule for "kernel/line/" must stand before one for
// "kernel/". The result points into `rules` and lives no longer than that vector; null means no
// rule applies.
const BudgetRule* rule_for(const std::vector<BudgetRule>& rules, const std::string& name) {
    for (const BudgetRule& r : rules)
        if (name.rfind(r.prefix, 0) == 0) return &r;
    return nullptr;
}

// Median time of one iteration of each floor benchmark. Zero means it has no timing in this run,
// which leaves ratios against it blank and their budgets unchecked.
struct Floor {
    double memcpy_ns = 0;
    double xor_ns = 0;
};

// Divides a floor's time into a time per byte, so an iteration of either floor benchmark has to
// cover this many bytes. At 1600 ns, one byte costs 0.1 ns.
constexpr double FRAME_BYTES = 16000;

struct Row {
    std::string name, median, fastest, per_unit, ratio, budget, result;
};

// The budget as text and whether the figure meets it; false `checked` when
// the figure lacks what the budget needs.
struct Verdict {
    std::string budget;
    bool checked = false;
    bool met = false;
};

// What a ratio is taken of: the figure, the floor it is set against and the
// ratio's unit ("x memcpy", ...), as the budget's kind names them; the time
// per iteration against memcpy for a budget that names no floor.
struct FloorRatio {
    // Kept apart rather than divided, so that callers can test the reference for zero first.
    double figure, reference;
    std::string unit;
};

// For ByteRatioToMemcpy, 8000 ns over 4000 units is 2 ns per unit; a memcpy floor of 1600 ns gives
// 0.1 ns per byte, hence a ratio of 20. Budgets that are not ratios also land in the default case,
// so their rows still show a ratio to memcpy.
FloorRatio floor_ratio(Budget kind, double ns, const Measured& m, const Floor& floor) {
    const double per_unit = m.units > 0 ? ns / m.units : 0;
    switch (kind) {
    case Budget::RatioToXor: return {ns, floor.xor_ns, "x xor"};
    case Budget::UnitRatioToMemcpy: return {per_unit, floor.memcpy_ns, "x memcpy/" + m.unit};
    case Budget::ByteRatioToMemcpy: return {per_unit, floor.memcpy_ns / FRAME_BYTES, "x memcpy/byte"};
    case Budget::ByteRatioToXor: return {per_unit, floor.xor_ns / FRAME_BYTES, "x xor/byte"};
    default: return {ns, floor.memcpy_ns, "x memcpy"};
    }
}

// An empty budget text means there is nothing to judge. `met` may be computed from absent data, so
// it counts only when `checked` is true.
Verdict judge(const BudgetRule* rule, double ns, const Measured& m, const Floor& floor) {
    Verdict v;
    if (rule == nullptr) return v;
    const double per_unit = m.units > 0 ? ns / m.units : 0;
    const std::string limit = number_text(rule->limit);
    switch (rule->kind) {
    case Budget::None: return v;
    case Budget::RatioToMemcpy:
    case Budget::RatioToXor:
    case Budget::UnitRatioToMemcpy:
    case Budget::ByteRatioToMemcpy:
    case Budget::ByteRatioToXor: {
        const FloorRatio r = floor_ratio(rule->kind, ns, m, floor);
        v.budget = "<= " + limit + r.unit;
        // A per-unit figure is 0 when the benchmark gave no unit count, and 0 would pass any
        // positive limit; this test leaves such a case unchecked.
        v.checked = r.reference > 0 && (r.figure > 0 || m.units > 0);
        v.met = r.figure <= rule->limit * r.reference;
        break;
    }
    case Budget::NsPerUnit:
        v.budget = "<= " + limit + " ns/" + m.unit;
        v.checked = m.units > 0;
        v.met = per_unit <= rule->limit;
        break;
    case Budget::MicrosPerIteration:
        v.budget = "<= " + limit + " us";
        v.checked = true;
        v.met = ns <= rule->limit * 1e3;
        break;
    case Budget::UnitsPerSecond:
        v.budget = "> " + limit + " " + m.unit + "s/s";
        v.checked = m.units > 0;
        // Strictly above the limit, unlike the time budgets: 500 units in 1,000,000 ns are 500,000
        // per second, which misses a limit of 500,000.
        v.met = m.units / (ns * 1e-9) > rule->limit;
        break;
    case Budget::Megabytes:
    case Budget::Milliseconds:
    case Budget::Times: break;  // only external figures have sizes, run times and ratios of them
    }
    return v;
}

// The ratio column: the figure against the floor its budget names (per
// unit or per byte when the budget reads so), memcpy when it names none.
std::string ratio_text(const BudgetRule* rule, double ns, const Measured& m, const Floor& floor) {
    const FloorRatio r = floor_ratio(rule != nullptr ? rule->kind : Budget::None, ns, m, floor);
    return r.reference > 0 ? number_text(r.figure / r.reference) + r.unit : "";
}

Row benchmark_row(const std::string& name, const Measured& m, const BudgetRule* rule, const Floor& floor) {
    Row row;
    row.name = name;
    // One failed repetition is enough to replace the whole row with its error, even if other
    // repetitions left timings.
    if (!m.error.empty() || m.cpu_ns.empty()) {
        row.result = "ERROR: " + (m.error.empty() ? std::string("no figure") : m.error);
        return row;
    }
    const double ns = m.median_ns();
    row.median = time_text(ns);
    row.fastest = time_text(m.fastest_ns());
    if (m.units > 0) {
        const bool rate = rule != nullptr && rule->kind == Budget::UnitsPerSecond;
        row.per_unit = rate ? number_text(m.units / (ns * 1e-9)) + " " + m.unit + "s/s"
                            : number_text(ns / m.units) + " ns/" + m.unit;
    }
    row.ratio = ratio_text(rule, ns, m, floor);
    const Verdict v = judge(rule, ns, m, floor);
    row.budget = v.budget;
    // The order matters: no budget gives "-", a budget lacking its data gives "?", and only then
    // is `met` read.
    row.result = v.budget.empty() ? "-" : !v.checked ? "?" : v.met ? "PASS" : "MISS";
    return row;
}


// Sampled figures fill the median and fastest columns; a single value goes under "per unit". Only
// the three budget kinds for sizes, run times and their ratios are judged here, and a rule of
// another kind leaves "-".
Row external_row(const ExternalFigure& f, const BudgetRule* rule) {
    Row row;
    row.name = f.name;
    if (!f.error.empty()) {
        row.result = "ERROR: " + f.error;
        return row;
    }
    const double value = f.samples.empty() ? f.value : median_of(f.samples);
    auto with_unit = [&f](double v) { return number_text(v).append(" ").append(f.unit); };
    if (!f.samples.empty()) {
        row.median = with_unit(value);
        row.fastest = with_unit(*std::min_element(f.samples.begin(), f.samples.end()));
    } else {
        row.per_unit = with_unit(value);
    }
    const Budget kind = rule != nullptr ? rule->kind : Budget::None;
    if (kind != Budget::Megabytes && kind != Budget::Milliseconds && kind != Budget::Times) {
        row.result = std::string(1, '-');
        return row;
    }
    const bool megabytes = kind == Budget::Megabytes;
    const char* limit_unit = megabytes ? " MB" : kind == Budget::Times ? "x" : " ms";
    row.budget = std::string(megabytes ? "< " : "<= ").append(number_text(rule->limit)).append(limit_unit);
    // A size equal to its limit misses, while a time or ratio equal to its limit passes.
    row.result = std::string((megabytes ? value < rule->limit : value <= rule->limit) ? "PASS" : "MISS");
    return row;
}

// Two passes: the first finds the widest cell of each column, header included, the second prints.
// The result column comes last and needs no padding, hence six widths for seven cells.
void print_rows(const std::vector<Row>& rows) {
    const Row header = {"figure", "median", "fastest", "per unit", "ratio", "budget", "result"};
    size_t w[6] = {};
    auto widen = [&](const Row& r) {
        const std::string* cells[6] = {&r.name, &r.median, &r.fastest, &r.per_unit, &r.ratio, &r.budget};
        for (int i = 0; i < 6; ++i) w[i] = std::max(w[i], cells[i]->size());
    };
    widen(header);
    for (const Row& r : rows) widen(r);
    auto line = [&](const Row& r) {
        std::printf("%-*s  %*s  %*s  %*s  %*s  %-*s  %s\n", static_cast<int>(w[0]), r.name.c_str(),
                    static_cast<int>(w[1]), r.median.c_str(), static_cast<int>(w[2]), r.fastest.c_str(),
                    static_cast<int>(w[3]), r.per_unit.c_str(), static_cast<int>(w[4]), r.ratio.c_str(),
                    static_cast<int>(w[5]), r.budget.c_str(), r.result.c_str());
    };
    line(header);
    for (const Row& r : rows) line(r);
}

// The notes of the figures in the table, each once.
void print_notes(const std::vector<Row>& rows, const std::vector<FigureNote>* notes) {
    if (notes == nullptr) return;
    bool first = true;
    for (const FigureNote& note : *notes) {
        const bool shown = std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.name.rfind(note.prefix, 0) == 0; });
        if (!shown) continue;
        std::printf("%s%s*: %s\n", first ? "\n" : "", note.prefix, note.text);
        first = false;
    }
}

}  // namespace

double Measured::fastest_ns() const {
    return cpu_ns.empty() ? 0 : *std::min_element(cpu_ns.begin(), cpu_ns.end());
}


// Takes its own copy, so sorting leaves the caller's samples in the order they were measured. An
// even count averages the middle two: {4, 1, 3, 2} gives 2.5; an empty list gives 0.
double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Measured::median_ns() const { return median_of(cpu_ns); }

// Returning true lets the benchmarks go on; false would stop them.
bool Collector::ReportContext(const Context& context) {
    cpus_ = context.cpu_info.num_cpus;
    return true;
}

void Collector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Skips the library's aggregate rows (mean, median and so on), which would otherwise be
        // mixed in as further samples.
        if (run.run_type != Run::RT_Iteration) continue;
        const std::string name = base_name(run);
        Measured& m = results_[name];
        if (run.error_occurred) {
            m.error = run.error_message;
            std::fprintf(stderr, "  %-34s ERROR %s\n", name.c_str(), run.error_message.c_str());
            continue;
        }
        const double ns = to_ns(run.GetAdjustedCPUTime(), run.time_unit);
        m.cpu_ns.push_back(ns);
        // The "count" counter carries the units of one iteration, and the label names the unit.
        // Without the counter `units` stays as it was, and a value of 0 leaves the per-unit column
        // empty.
        const auto count = run.counters.find("count");
        if (count != run.counters.end()) m.units = count->second.value;
        m.unit = run.report_label;
        std::fprintf(stderr, "  %-34s %12s\n", name.c_str(), time_text(ns).c_str());
    }
}

// Returns how many rows read "MISS". Errors and unchecked budgets ("?") are not counted, so 0 does
// not mean that each figure was measured.
int print_table(const TableInput& in) {
    const auto& results = *in.results;
    Floor floor;
    if (auto it = results.find("floor/memcpy"); it != results.end()) floor.memcpy_ns = it->second.median_ns();
    if (auto it = results.find("floor/xor"); it != results.end()) floor.xor_ns = it->second.median_ns();
    std::vector<Row> rows;
    for (const std::string& name : *in.order) {
        const auto it = results.find(name);
        if (it == results.end()) continue;  // filtered out of this run
        rows.push_back(benchmark_row(name, it->second, rule_for(*in.rules, name), floor));
    }
    for (const ExternalFigure& f : in.external) rows.push_back(external_row(f, rule_for(*in.rules, f.name)));
    print_rows(rows);
    print_notes(rows, in.notes);
    int missed = 0;
    for (const Row& r : rows) missed += r.result == "MISS" ? 1 : 0;
    return missed;
}

}  // namespace somarik::bench
