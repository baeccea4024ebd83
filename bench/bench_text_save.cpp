// Steps on a long text in its text window, each beside the same step on a
// tenth of the text, in the running program: the file window of a text of
// N bytes (lines of words, 40 characters on average, with CR LF line ends,
// as the tests' long texts), one character typed at its start before each
// step, then the step with the events it leaves. Each size is loaded once
// and the step taken in five rounds.
//
// - BM_TextSave: Save (Ctrl+S).
// - BM_CaretPlaceAfterAChange: the caret's row and column, which a click
//   shows in the status window.
//
// The figures are medians over the rounds: `ms` and `tenth_ms` in wall
// time, `cpu_ms` and `tenth_cpu_ms` in the process's processor time
// (threads included), `wait_ms` and `tenth_wait_ms` the longest the event
// loop waited during the step (between the firings of a timer of no
// interval, from the step's start to the first and from the last to the
// end), and `ratio`, wall time at N over N/10. `load` is the machine's
// one-minute load average when they were reported.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "../fuzz/running_program.h"
#include "bench_main.h"
#include "files/file_io.h"
#include "files/text_file_window_service.h"
#include "formats/command_ids.h"
#include "formats/whole_file.h"
#include "textwin/hyper_editor.h"
#include "textwin/text_window.h"
#include "textwin/text_windows.h"
#include "textwin/long_text.h"
#include "textwin/textwin_state.h"
#include "view/window_readers.h"

namespace vp {
namespace {

// The longest wait of the event loop while it runs: a timer of no interval
// fires whenever the loop takes its events.
class LoopWaits {
public:
    LoopWaits() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start(0);
    }
    double stop_ms() {
        tick();
        timer_.stop();
        return double(longest_) * 1e-6;
    }

private:
    void tick() { longest_ = std::max(longest_, clock_.nsecsElapsed()), clock_.start(); }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

// The wall and processor time of one step, and the longest the event loop
// waited meanwhile.
struct StepTime {
    double wall_ms = 0, cpu_ms = 0, wait_ms = 0;
};

// A step on the window of a text just changed (a character typed at its
// start): what it does, which may let the events run.
using Step = void (*)(TextWindow&);

// Opens the text file name in its window and times the step `rounds` times,
// each after a change; the window closes after, unchanged.
std::vector<StepTime> steps(Program& p, const std::string& name, Step step, int rounds) {
    p.services.text_file_windows->tw_open(0, name, tw_kind_text_file);
    TextWindow* w = tw_window_of(p.registry.tw_inst.last()->window);
    std::vector<StepTime> out;
    LoopWaits waits;
    for (int round = 0; round < rounds; ++round) {
        w->editor().paste_at(1, "x");
        QCoreApplication::processEvents();
        QElapsedTimer wall;
        const double c0 = bench::process_cpu_seconds();
        wall.start();
        waits.start();
        step(*w);
        QCoreApplication::processEvents();
        const double wait = waits.stop_ms();
        out.push_back({double(wall.nsecsElapsed()) * 1e-6, (bench::process_cpu_seconds() - c0) * 1e3, wait});
    }
    w->editor().clear_modified();
    w->request_close();
    QCoreApplication::processEvents();
    return out;
}

double median_of(const std::vector<StepTime>& v, double StepTime::*field) {
    std::vector<double> f;
    for (const StepTime& s : v) f.push_back(s.*field);
    return bench::median(f);
}

// The step on a text of N bytes beside the same on a tenth of it, five
// rounds each.
void against_a_tenth(benchmark::State& state, Step step) {
    Program& p = fuzz::running().program();
    // The load shows no box: the bench types and saves without a user.
    p.textwin.load_box_after_ms = 1 << 30;
    const size_t n = size_t(state.range(0));
    const std::string big = fuzz::home() + "/big.txt", small = fuzz::home() + "/small.txt";
    write_whole_file(big, file_text_with_crlf(test::words_text(n)));
    write_whole_file(small, file_text_with_crlf(test::words_text(n / 10)));
    std::vector<StepTime> large, tenth;
    for (auto _ : state) {
        large = steps(p, big, step, 5);
        tenth = steps(p, small, step, 5);
    }
    const double ms = median_of(large, &StepTime::wall_ms), tenth_ms = median_of(tenth, &StepTime::wall_ms);
    state.counters["ms"] = ms;
    state.counters["tenth_ms"] = tenth_ms;
    state.counters["cpu_ms"] = median_of(large, &StepTime::cpu_ms);
    state.counters["tenth_cpu_ms"] = median_of(tenth, &StepTime::cpu_ms);
    state.counters["wait_ms"] = median_of(large, &StepTime::wait_ms);
    state.counters["tenth_wait_ms"] = median_of(tenth, &StepTime::wait_ms);
    state.counters["ratio"] = tenth_ms > 0 ? ms / tenth_ms : 0;
    state.counters["load"] = bench::load_average();
}

void BM_TextSave(benchmark::State& state) {
    against_a_tenth(state, [](TextWindow& w) { w.deliver(Event::menu(mid_save)); });
}

// The caret's row and column, as a click in the window shows them in the
// status window, which reads the whole stored text anew after a change.
void BM_CaretPlaceAfterAChange(benchmark::State& state) {
    against_a_tenth(state, [](TextWindow& w) { benchmark::DoNotOptimize(w.editor().line_col()); });
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_CaretPlaceAfterAChange)->Arg(60000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_TextSave)->Arg(60000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The application is the running program's, with its own program folder.
int main(int argc, char** argv) {
    vp::fuzz::app();
    return vp::bench::run_selected_benchmarks(argc, argv);
}
