// The main of every benchmark program: the Qt application its work needs
// (QCoreApplication, QGuiApplication or QApplication), offscreen, then the
// benchmarks the command line selects.
#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

namespace vp::bench {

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
