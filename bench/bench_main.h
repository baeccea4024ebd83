// The main of every benchmark program: the Qt application its work needs
// (QCoreApplication, QGuiApplication or QApplication), offscreen, then the
// benchmarks the command line selects; and what the benchmarks share to
// print a figure beside the same work at a tenth of the size.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vp::bench {

// The machine's load average over the last minute, printed beside each
// figure (-1 when it cannot be read): this machine's times vary with it.
inline double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The processor time the process has used, its threads included, in
// seconds.
inline double process_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The middle one of the figures (of an even number, the upper middle).
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ten times the work should cost at most about ten times the time: runs
// work(n) and work(n / 10) in turn over five rounds, where work answers the
// seconds its timed part took, and reports the medians, `ms` at n and
// `tenth_ms` at n / 10, their `ratio`, and the machine's `load`.
template <class Work>
void against_a_tenth(benchmark::State& state, Work work) {
    const size_t n = size_t(state.range(0));
    std::vector<double> big, small;
    for (auto _ : state)
        for (int round = 0; round < 5; ++round) {
            big.push_back(work(n));
            small.push_back(work(n / 10));
        }
    const double tb = median(big), ts = median(small);
    state.counters["ms"] = tb * 1e3;
    state.counters["tenth_ms"] = ts * 1e3;
    state.counters["ratio"] = ts > 0 ? tb / ts : 0;
    state.counters["load"] = load_average();
}

// Runs the benchmarks the command line selects, in the application made
// already (the running program's, for one).
inline int run_selected_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

template <class Application>
int run_benchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    return run_selected_benchmarks(argc, argv);
}

}  // namespace vp::bench
