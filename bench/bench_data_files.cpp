// Writing the program's own data files at their readers' limits: the
// settings (4 MiB) and the check marks (16 MiB) written when they would
// outgrow the limit, so that entries are left out, beside the same file
// written a few bytes within the limit, where nothing is left out, in the
// same run. Each round times one write of each; the figures are the medians
// of the rounds, `over_ms` and `within_ms`, and their `ratio`.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "aids/checklist_state.h"
#include "aids/checklists.h"
#include "bench_main.h"
#include "files/settings.h"
#include "formats/data_limits.h"
#include "formats/facts.h"
#include "started_diagram.h"

namespace vp {
namespace {

constexpr int rounds = 5;

// The seconds the write took.
template <class Write>
double timed(Write write) {
    const double t0 = bench::process_cpu_seconds();
    write();
    return bench::process_cpu_seconds() - t0;
}

void report(benchmark::State& state, const std::vector<double>& over, const std::vector<double>& within) {
    const double a = bench::median(over), b = bench::median(within);
    state.counters["over_ms"] = a * 1e3;
    state.counters["within_ms"] = b * 1e3;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    state.counters["load"] = bench::load_average();
}

// Settings of about 200 bytes each, filling the file to a little within its
// limit; then one setting of the run that takes it over, so that the
// largest of the others is left out.
void BM_SettingsAtTheirLimit(benchmark::State& state) {
    bench::StartedDiagram program(10);
    Program& p = program.prog();
    const std::string file = program.path("limit.ini");
    std::vector<double> over, within;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round) {
            p.settings.i1.clear();
            p.settings.i2.clear();
            p.settings.strings_set.clear();
            for (uint64_t n = 0, size = 0;; ++n) {
                SettingStringRec r{"Note " + std::to_string(n), std::string(180, 'n')};
                if ((size += fact_to_line(r).size() + 2) > data_limit_settings - 1000) break;
                p.settings.i1.append(std::move(r));
            }
            within.push_back(timed([&] { file_write_settings(p, file); }));
            file_set_setting_string(p, "Notes", std::string(1000, 'r'));
            over.push_back(timed([&] { file_write_settings(p, file); }));
        }
    report(state, over, within);
}

// Check marks of about 190 bytes a checklist, filling the file to a little
// within its limit; then the marks of one more checklist, so that those
// marked longest ago are left out.
void BM_CheckMarksAtTheirLimit(benchmark::State& state) {
    bench::StartedDiagram program(10);
    Program& p = program.prog();
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < 40; ++r) rows.push_back(r * 7);
    std::vector<double> over, within;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round) {
            p.checklists->checks.clear();
            for (uint64_t n = 0, size = 0;; ++n) {
                ClistChecksRec r{"list" + std::to_string(n) + ".l", 40000, rows};
                if ((size += fact_to_line(r).size() + 2) > data_limit_check_marks - 1000) break;
                p.checklists->checks.append(std::move(r));
            }
            within.push_back(timed([&] { clist_save_marks(p); }));
            p.checklists->curr_file = std::string(1000, 'c') + ".l";
            clist_store_marks(p, rows);
            over.push_back(timed([&] { clist_save_marks(p); }));
        }
    report(state, over, within);
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_SettingsAtTheirLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_CheckMarksAtTheirLimit)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
