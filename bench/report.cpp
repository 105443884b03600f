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

const BudgetRule* rule_for(const std::vector<BudgetRule>& rules, const std::string& name) {
    for (const BudgetRule& r : rules)
        if (name.rfind(r.prefix, 0) == 0) return &r;
    return nullptr;
}

struct Floor {
    double memcpy_ns = 0;
    double xor_ns = 0;
};

struct Row {
    std::string name, time, spread, per_unit, ratio, budget, result;
};

// The budget as text and whether the figure meets it; false `checked` when
// the figure lacks what the budget needs.
struct Verdict {
    std::string budget;
    bool checked = false;
    bool met = false;
};

Verdict judge(const BudgetRule* rule, double ns, const Measured& m, const Floor& floor) {
    Verdict v;
    if (rule == nullptr) return v;
    const double per_unit = m.units > 0 ? ns / m.units : 0;
    switch (rule->kind) {
    case Budget::None: return v;
    case Budget::RatioToMemcpy:
        v.budget = "<= " + number_text(rule->limit) + "x memcpy";
        v.checked = floor.memcpy_ns > 0;
        v.met = ns <= rule->limit * floor.memcpy_ns;
        break;
    case Budget::RatioToXor:
        v.budget = "<= " + number_text(rule->limit) + "x xor";
        v.checked = floor.xor_ns > 0;
        v.met = ns <= rule->limit * floor.xor_ns;
        break;
    case Budget::NsPerUnit:
        v.budget = "<= " + number_text(rule->limit) + " ns/" + m.unit;
        v.checked = m.units > 0;
        v.met = per_unit <= rule->limit;
        break;
    case Budget::MicrosPerIteration:
        v.budget = "<= " + number_text(rule->limit) + " us";
        v.checked = true;
        v.met = ns <= rule->limit * 1e3;
        break;
    case Budget::UnitsPerSecond:
        v.budget = "> " + number_text(rule->limit) + " " + m.unit + "s/s";
        v.checked = m.units > 0;
        v.met = m.units / (ns * 1e-9) > rule->limit;
        break;
    case Budget::Megabytes: break;  // only external figures have sizes
    }
    return v;
}

Row benchmark_row(const std::string& name, const Measured& m, const BudgetRule* rule, const Floor& floor) {
    Row row;
    row.name = name;
    if (!m.error.empty() || m.cpu_ns.empty()) {
        row.result = "ERROR: " + (m.error.empty() ? std::string("no figure") : m.error);
        return row;
    }
    const double ns = m.fastest_ns();
    row.time = time_text(ns);
    if (m.cpu_ns.size() > 1) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "+%.0f%%", 100.0 * (m.median_ns() / ns - 1.0));
        row.spread = buf;
    }
    if (m.units > 0) {
        const bool rate = rule != nullptr && rule->kind == Budget::UnitsPerSecond;
        row.per_unit = rate ? number_text(m.units / (ns * 1e-9)) + " " + m.unit + "s/s"
                            : number_text(ns / m.units) + " ns/" + m.unit;
    }
    const bool xor_based = rule != nullptr && rule->kind == Budget::RatioToXor;
    const double reference = xor_based ? floor.xor_ns : floor.memcpy_ns;
    if (reference > 0) row.ratio = number_text(ns / reference) + (xor_based ? "x xor" : "x memcpy");
    const Verdict v = judge(rule, ns, m, floor);
    row.budget = v.budget;
    row.result = v.budget.empty() ? "-" : !v.checked ? "?" : v.met ? "PASS" : "MISS";
    return row;
}

Row external_row(const ExternalFigure& f, const BudgetRule* rule) {
    Row row;
    row.name = f.name;
    if (!f.error.empty()) {
        row.result = "ERROR: " + f.error;
        return row;
    }
    row.per_unit = number_text(f.value) + " " + f.unit;
    if (rule != nullptr && rule->kind == Budget::Megabytes) {
        row.budget = "< " + number_text(rule->limit) + " MB";
        row.result = f.value < rule->limit ? "PASS" : "MISS";
    } else {
        row.result = "-";
    }
    return row;
}

void print_rows(const std::vector<Row>& rows) {
    const Row header = {"figure", "time/iter", "median", "per unit", "ratio", "budget", "result"};
    size_t w[6] = {};
    auto widen = [&](const Row& r) {
        const std::string* cells[6] = {&r.name, &r.time, &r.spread, &r.per_unit, &r.ratio, &r.budget};
        for (int i = 0; i < 6; ++i) w[i] = std::max(w[i], cells[i]->size());
    };
    widen(header);
    for (const Row& r : rows) widen(r);
    auto line = [&](const Row& r) {
        std::printf("%-*s  %*s  %*s  %*s  %*s  %-*s  %s\n", static_cast<int>(w[0]), r.name.c_str(),
                    static_cast<int>(w[1]), r.time.c_str(), static_cast<int>(w[2]), r.spread.c_str(),
                    static_cast<int>(w[3]), r.per_unit.c_str(), static_cast<int>(w[4]), r.ratio.c_str(),
                    static_cast<int>(w[5]), r.budget.c_str(), r.result.c_str());
    };
    line(header);
    for (const Row& r : rows) line(r);
}

}  // namespace

double Measured::fastest_ns() const {
    return cpu_ns.empty() ? 0 : *std::min_element(cpu_ns.begin(), cpu_ns.end());
}

double Measured::median_ns() const {
    if (cpu_ns.empty()) return 0;
    std::vector<double> v = cpu_ns;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool Collector::ReportContext(const Context& context) {
    cpus_ = context.cpu_info.num_cpus;
    return true;
}

void Collector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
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
        const auto count = run.counters.find("count");
        if (count != run.counters.end()) m.units = count->second.value;
        m.unit = run.report_label;
        std::fprintf(stderr, "  %-34s %12s\n", name.c_str(), time_text(ns).c_str());
    }
}

int print_table(const TableInput& in) {
    const auto& results = *in.results;
    Floor floor;
    if (auto it = results.find("floor/memcpy"); it != results.end()) floor.memcpy_ns = it->second.fastest_ns();
    if (auto it = results.find("floor/xor"); it != results.end()) floor.xor_ns = it->second.fastest_ns();
    std::vector<Row> rows;
    for (const std::string& name : *in.order) {
        const auto it = results.find(name);
        if (it == results.end()) continue;  // filtered out of this run
        rows.push_back(benchmark_row(name, it->second, rule_for(*in.rules, name), floor));
    }
    for (const ExternalFigure& f : in.external) rows.push_back(external_row(f, rule_for(*in.rules, f.name)));
    print_rows(rows);
    int missed = 0;
    for (const Row& r : rows) missed += r.result == "MISS" ? 1 : 0;
    return missed;
}

}  // namespace somarik::bench
