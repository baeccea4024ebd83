// Save (Ctrl+S) of a long text in its text window, beside the same save of
// a tenth of the text, in the running program: the file window of a text of
// N bytes (lines of words, 40 characters on average, with CR LF line ends,
// as the tests' long texts), one character typed at its start, then Save
// with the events it leaves. Each size is loaded once and saved in five
// rounds, a character typed before each.
//
// The figures are medians over the rounds: `ms` and `tenth_ms` in wall
// time, `cpu_ms` and `tenth_cpu_ms` in the process's processor time
// (threads included), `wait_ms` and `tenth_wait_ms` the longest the event
// loop waited during the save (between the firings of a timer of no
// interval, from the command to the first and from the last to the end),
// and `ratio`, wall time at N over N/10. `load` is the machine's one-minute
// load average when they were reported.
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

struct SaveTime {
    double wall_ms = 0, cpu_ms = 0, wait_ms = 0;
};

// Opens the text file name in its window, types a character at its start
// and saves it `rounds` times; the window closes after.
std::vector<SaveTime> saves(Program& p, const std::string& name, int rounds) {
    p.services.text_file_windows->tw_open(0, name, tw_kind_text_file);
    TextWindow* w = tw_window_of(p.registry.tw_inst.last()->window);
    std::vector<SaveTime> out;
    LoopWaits waits;
    for (int round = 0; round < rounds; ++round) {
        w->editor().paste_at(1, "x");
        QCoreApplication::processEvents();
        QElapsedTimer wall;
        const double c0 = bench::process_cpu_seconds();
        wall.start();
        waits.start();
        w->deliver(Event::menu(mid_save));
        QCoreApplication::processEvents();
        const double wait = waits.stop_ms();
        out.push_back({double(wall.nsecsElapsed()) * 1e-6, (bench::process_cpu_seconds() - c0) * 1e3, wait});
    }
    w->request_close();
    QCoreApplication::processEvents();
    return out;
}

double median_of(const std::vector<SaveTime>& v, double SaveTime::*field) {
    std::vector<double> f;
    for (const SaveTime& s : v) f.push_back(s.*field);
    return bench::median(f);
}

void BM_TextSave(benchmark::State& state) {
    Program& p = fuzz::running().program();
    // The load shows no box: the bench types and saves without a user.
    p.textwin.load_box_after_ms = 1 << 30;
    const size_t n = size_t(state.range(0));
    const std::string big = fuzz::home() + "/big.txt", small = fuzz::home() + "/small.txt";
    write_whole_file(big, file_text_with_crlf(test::words_text(n)));
    write_whole_file(small, file_text_with_crlf(test::words_text(n / 10)));
    std::vector<SaveTime> large, tenth;
    for (auto _ : state) {
        large = saves(p, big, 5);
        tenth = saves(p, small, 5);
    }
    const double ms = median_of(large, &SaveTime::wall_ms), tenth_ms = median_of(tenth, &SaveTime::wall_ms);
    state.counters["ms"] = ms;
    state.counters["tenth_ms"] = tenth_ms;
    state.counters["cpu_ms"] = median_of(large, &SaveTime::cpu_ms);
    state.counters["tenth_cpu_ms"] = median_of(tenth, &SaveTime::cpu_ms);
    state.counters["wait_ms"] = median_of(large, &SaveTime::wait_ms);
    state.counters["tenth_wait_ms"] = median_of(tenth, &SaveTime::wait_ms);
    state.counters["ratio"] = tenth_ms > 0 ? ms / tenth_ms : 0;
    state.counters["load"] = bench::load_average();
}

// The caret's row and column after a change, as a click in the window
// shows them in the status window, which reads the whole stored text anew.
std::vector<SaveTime> caret_places(Program& p, const std::string& name, int rounds) {
    p.services.text_file_windows->tw_open(0, name, tw_kind_text_file);
    TextWindow* w = tw_window_of(p.registry.tw_inst.last()->window);
    std::vector<SaveTime> out;
    for (int round = 0; round < rounds; ++round) {
        w->editor().paste_at(1, "x");
        QElapsedTimer wall;
        const double c0 = bench::process_cpu_seconds();
        wall.start();
        benchmark::DoNotOptimize(w->editor().line_col());
        out.push_back({double(wall.nsecsElapsed()) * 1e-6, (bench::process_cpu_seconds() - c0) * 1e3, 0});
    }
    w->editor().clear_modified();
    w->request_close();
    QCoreApplication::processEvents();
    return out;
}

void BM_CaretPlaceAfterAChange(benchmark::State& state) {
    Program& p = fuzz::running().program();
    p.textwin.load_box_after_ms = 1 << 30;
    const size_t n = size_t(state.range(0));
    const std::string big = fuzz::home() + "/big.txt", small = fuzz::home() + "/small.txt";
    write_whole_file(big, file_text_with_crlf(test::words_text(n)));
    write_whole_file(small, file_text_with_crlf(test::words_text(n / 10)));
    std::vector<SaveTime> large, tenth;
    for (auto _ : state) {
        large = caret_places(p, big, 5);
        tenth = caret_places(p, small, 5);
    }
    const double ms = median_of(large, &SaveTime::wall_ms), tenth_ms = median_of(tenth, &SaveTime::wall_ms);
    state.counters["ms"] = ms;
    state.counters["tenth_ms"] = tenth_ms;
    state.counters["ratio"] = tenth_ms > 0 ? ms / tenth_ms : 0;
    state.counters["load"] = bench::load_average();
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
