// Printing a generated labelled diagram to a PDF file through the program's
// own print job, in the started program: box objects (shape 161) with their
// labels on a square grid of one level, a link from every object to the
// next and a rounded rectangle around every tenth object, the Print dialog
// open and fitted to the whole diagram, one copy of one page.
//
// The figure is the print of 20,000 objects beside the same print of 2,000
// objects, as a ratio (`ratio`): ten times the objects may cost at most
// about ten times the time. Absolute times on a shared machine vary by half
// from run to run, so each round prints both diagrams, one after the other,
// and the figures are the medians of the rounds (`small_ms`, `large_ms`).
// `pdf_kb` is the size of the large diagram's file; `load` the machine's
// one-minute load average when the figures were reported.
//
// Auto Fit measures where the drawing of the level reaches, on the page
// and in the preview, and fits that: BM_AutoFit times it from 100 % at both sizes
// (`small_fit_ms`, `large_fit_ms`, their `ratio`) beside the print of the
// same diagram in the same program (`fit_over_print`).
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "started_diagram.h"
#include "formats/codec.h"
#include "outputwin/context.h"
#include "outputwin/print_device.h"
#include "outputwin/print_dialog.h"
#include "outputwin/print_job.h"
#include "view/view_events.h"
#include "view/view_position.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

// The started program on the generated document, with the Print dialog
// open over it and the printer writing the PDF file into the program folder.
class PrintedDiagram {
public:
    explicit PrintedDiagram(int objects) : diagram_(objects), pdf_(diagram_.path("diagram.pdf")) {
        Program& p = diagram_.prog();
        device_ = p.services.print_device;
        if (device_ && device_->writes_file()) device_->set_file_name(pdf_);
        print_dialog(p, &diagram_.window());
        QApplication::processEvents();
    }
    ~PrintedDiagram() {
        if (device_) device_->set_file_name({});
    }
    bool ready() const { return device_ && device_->writes_file() && !device_->page_size().isEmpty(); }

    // One print of the page; its time in milliseconds, or a negative number
    // when it failed.
    double print() {
        QFile::remove(to_qstring(pdf_));
        const auto t0 = Clock::now();
        const PrintOutcome out = print_job(diagram_.prog(), *device_, 1, 0, "diagram");
        const auto t1 = Clock::now();
        if (!out.ok) return -1;
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    double pdf_kb() const { return double(QFileInfo(to_qstring(pdf_)).size()) / 1024.0; }
    // One Auto Fit of the dialog, the scale set to 100 % before; its time
    // in milliseconds.
    double fit() {
        view_scroll_command(diagram_.prog(), pos_field_zoom, scroll_set, 100);
        QApplication::processEvents();
        const auto t0 = Clock::now();
        view_send(diagram_.prog(), vev_zoom_to_fit, 1);
        const auto t1 = Clock::now();
        return std::chrono::duration<double, std::milli>(t1 - t0).count();
    }

private:
    bench::StartedDiagram diagram_;
    PrintDevice* device_ = nullptr;
    std::string pdf_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The figures of the work on the small and the large diagram (medians, in
// milliseconds) with their sizes and their ratio.
void count_growth(benchmark::State& state, int small, int large, const char* small_key, double s,
                  const char* large_key, double l) {
    state.counters["small_objects"] = small;
    state.counters["large_objects"] = large;
    state.counters[small_key] = s;
    state.counters[large_key] = l;
    state.counters["ratio"] = s > 0 ? l / s : 0.0;
}

// Each iteration is one round: the small print, then the large one, each
// in a program of its own.
void BM_PrintToPdf(benchmark::State& state) {
    const int large = int(state.range(0)), small = large / 10;
    std::vector<double> small_ms, large_ms;
    double kb = 0;
    for (auto _ : state) {
        double round[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            PrintedDiagram d(k == 0 ? small : large);
            if (!d.ready()) {
                state.SkipWithError("no PDF printer");
                return;
            }
            round[k] = d.print();
            if (round[k] < 0) {
                state.SkipWithError("the print failed");
                return;
            }
            if (k == 1) kb = d.pdf_kb();
        }
        small_ms.push_back(round[0]);
        large_ms.push_back(round[1]);
        state.SetIterationTime(round[1] / 1e3);
    }
    count_growth(state, small, large, "small_ms", median(small_ms), "large_ms", median(large_ms));
    state.counters["pdf_kb"] = kb;
    state.counters["load"] = bench::load_average();
}

// Each iteration is one round: the Auto Fit and the print of the small
// diagram, then of the large one, each in a program of its own.
void BM_AutoFit(benchmark::State& state) {
    const int large = int(state.range(0)), small = large / 10;
    std::vector<double> fit_ms[2], print_ms;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            PrintedDiagram d(k == 0 ? small : large);
            if (!d.ready()) {
                state.SkipWithError("no PDF printer");
                return;
            }
            fit_ms[k].push_back(d.fit());
            if (k == 1) print_ms.push_back(d.print());
        }
        state.SetIterationTime(fit_ms[1].back() / 1e3);
    }
    const double l = median(fit_ms[1]), p = median(print_ms);
    count_growth(state, small, large, "small_fit_ms", median(fit_ms[0]), "large_fit_ms", l);
    state.counters["large_print_ms"] = p;
    state.counters["fit_over_print"] = p > 0 ? l / p : 0.0;
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

// 2,000 beside 20,000 objects, five rounds.
BENCHMARK(vp::BM_AutoFit)->Arg(20000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_PrintToPdf)->Arg(20000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
