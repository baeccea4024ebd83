// The processor time of the started program at rest in each state in which
// the view draws more than the items of one level at the places its last
// paint recorded (tests/app/rest_states.h: lower levels, backgrounds that
// follow the scroll, a shown sequence, the toolbox, a level entered from an
// object, the Print dialog, the document of a lower level reduced by
// 2^31 - 1), beside the same sample document as opened, in the same run.
//
// Each round starts the program on the sample "sequence.vrn" in a main
// window of 1280 x 800 pixels (offscreen), enters the state, lets what it
// set off settle for half a second, and then counts the process's processor
// time (threads included) while the program runs its events for two seconds
// with no input; then the same for the document as opened. The figures are
// the medians of the rounds in milliseconds a second, `state_ms_per_s` and
// `plain_ms_per_s`, and `ratio`, the state's over the plain document's, each
// at least 0.5 ms a second: below that the program is taken to rest (a
// timer's tick), and a ratio of two such figures would say nothing.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/rest_states.h"
#include "bench_main.h"
#include "formats/whole_file.h"
#include "started_diagram.h"

namespace vp {
namespace {

constexpr int settle_ms = 500;
constexpr int rest_ms = 2000;
constexpr int rounds = 3;
// Processor time a second below which the program rests.
constexpr double resting_ms_per_s = 0.5;

void run_events(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The processor milliseconds a second of the program at rest in the state.
double rest_cpu_ms_per_s(const std::string& sample, const test::RestState& s) {
    bench::StartedDiagram program(bench::DocumentText{sample});
    s.enter(program.prog(), program.path(""));
    run_events(settle_ms);
    const double c0 = bench::process_cpu_seconds();
    run_events(rest_ms);
    return (bench::process_cpu_seconds() - c0) * 1e3 / (rest_ms / 1e3);
}

void BM_Rest(benchmark::State& state) {
    const test::RestState& s = test::rest_states[size_t(state.range(0))];
    const test::RestState& plain = test::rest_states.front();
    const std::string sample = read_whole_file(std::string(VORNPAD_DATA_DIR) + "/" + test::rest_sample);
    state.SetLabel(s.name);
    std::vector<double> in_state, opened;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round) {
            in_state.push_back(rest_cpu_ms_per_s(sample, s));
            opened.push_back(rest_cpu_ms_per_s(sample, plain));
        }
    const double a = bench::median(in_state), b = bench::median(opened);
    state.counters["state_ms_per_s"] = a;
    state.counters["plain_ms_per_s"] = b;
    state.counters["ratio"] = std::max(a, resting_ms_per_s) / std::max(b, resting_ms_per_s);
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

// Every state but the first, which is the plain document itself.
BENCHMARK(vp::BM_Rest)->DenseRange(1, int(vp::test::rest_states.size()) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
