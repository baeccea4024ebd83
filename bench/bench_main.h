// The main of every benchmark program: the Qt application its work needs
// (QCoreApplication, QGuiApplication or QApplication), offscreen, then the
// benchmarks the command line selects.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QtGlobal>

namespace vp::bench {

// The machine's load average over the last minute, printed beside each
// figure (-1 when it cannot be read): this machine's times vary with it.
inline double load_average() {
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

template <class Application>
int run_benchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vp::bench
