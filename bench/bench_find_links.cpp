// Find Links (Ctrl+J) in the started program on a diagram of 65,535 links
// beside the same on one of 1,000 (started_diagram.h: a link from every
// object to the next), as the user meets it: the menu command opens the
// dialog, which lists every link the view drew (the search text is empty).
//
// - `small_ms`, `large_ms`: from the command until the list holds every
//   link, in wall time, and `ratio`, large over small: 65.5 times the
//   links, which a linear search and a sort with keys made once cost in at
//   most 12 times the time of the small one with its fixed costs.
//   `small_cpu_ms`, `large_cpu_ms` and `cpu_ratio` the same in the
//   process's processor time, threads included, which the machine's load
//   disturbs less (a search of many links waits for its turns between
//   events).
// - `small_first_ms`, `large_first_ms`: until the list shows its first rows.
// - `large_gap_ms`: the longest time the large program took no events while
//   the dialog opened and its list filled: a timer asks every 2 ms.
// - `zoom_large_ms`, `zoom_gap_ms`: the same right after a notch of
//   Ctrl+wheel over the view, which lays out again only what reaches the
//   canvas at the new scale.
// - `first_read_at_once_ms`: right after such a notch on the large diagram,
//   what a reader of every record (a rubber band beyond the canvas, the end
//   of a drag) pays to have them laid out at the new scale;
//   `first_read_after_zoom_ms` the same when the program had a second of
//   events first, as the hand takes before its next gesture (the view lays
//   out the rest in turns once it has been still).
//
// Figures are medians of the rounds; `load` is the machine's load average.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_main.h"
#include "findwin/find_dialogs.h"
#include "formats/command_ids.h"
#include "links/link_render.h"
#include "platform/dialogs.h"
#include "started_diagram.h"
#include "view/window_readers.h"

namespace vp {
namespace {

constexpr int small_links = 1000;
constexpr int rounds = 5;

struct Fill {
    double first_ms = 0;  // until the list showed its first rows
    double ms = 0;        // until the list held every link
    double cpu_ms = 0;    // the processor time meanwhile, threads included
    double gap_ms = 0;    // the longest time without events meanwhile
};

// The open Find Links dialog, or null.
Dialog* find_links_dialog() {
    auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    return d && d->resource_id() == dlg_find_links ? d : nullptr;
}

// Runs Find Links from its menu command until its list holds `links` rows,
// then closes it.
Fill find_links(bench::StartedDiagram& program, int links) {
    Fill f;
    QElapsedTimer since_start, since_tick;
    double cpu_start = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        f.gap_ms = std::max(f.gap_ms, double(since_tick.nsecsElapsed()) / 1e6);
        since_tick.start();
        Dialog* d = find_links_dialog();
        auto* list = d ? qobject_cast<QListWidget*>(d->control(findlink_ctl_list)) : nullptr;
        if (list && list->count() > 0 && f.first_ms == 0) f.first_ms = double(since_start.nsecsElapsed()) / 1e6;
        if (!list || list->count() < links) return;
        f.ms = double(since_start.nsecsElapsed()) / 1e6;
        f.cpu_ms = (bench::process_cpu_seconds() - cpu_start) * 1e3;
        tick.stop();
        d->destroy();
    });
    cpu_start = bench::process_cpu_seconds();
    since_start.start();
    since_tick.start();
    tick.start(2);
    app_send_menu_command(program.prog(), mid_find_links);
    return f;
}

void run_events(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The milliseconds a reader of every drawn record takes to have them laid
// out at the view's scale.
double read_every_record(bench::StartedDiagram& program) {
    QElapsedTimer read;
    read.start();
    link_bring_all_up_to_date(program.prog());
    return double(read.nsecsElapsed()) / 1e6;
}

void BM_FindLinks(benchmark::State& state) {
    const int large = int(state.range(0));
    std::vector<double> small_ms, large_ms, small_cpu, large_cpu, small_first, large_first, large_gap, zoom_ms, zoom_gap,
        first_read_at_once, first_read;
    for (auto _ : state)
        for (int round = 0; round < rounds; ++round) {
            {
                bench::StartedDiagram small(small_links);
                const Fill f = find_links(small, small_links);
                small_ms.push_back(f.ms);
                small_cpu.push_back(f.cpu_ms);
                small_first.push_back(f.first_ms);
            }
            bench::StartedDiagram program(large);
            const Fill plain = find_links(program, large);
            large_ms.push_back(plain.ms);
            large_cpu.push_back(plain.cpu_ms);
            large_first.push_back(plain.first_ms);
            large_gap.push_back(plain.gap_ms);
            program.wheel(round % 2 == 0);
            const Fill zoomed = find_links(program, large);
            zoom_ms.push_back(zoomed.ms);
            zoom_gap.push_back(zoomed.gap_ms);
            program.wheel(round % 2 != 0);
            first_read_at_once.push_back(read_every_record(program));
            program.wheel(round % 2 == 0);
            run_events(1000);
            first_read.push_back(read_every_record(program));
        }
    const double s = bench::median(small_ms), l = bench::median(large_ms);
    state.counters["small_links"] = small_links;
    state.counters["large_links"] = large;
    state.counters["small_ms"] = s;
    state.counters["large_ms"] = l;
    state.counters["ratio"] = s > 0 ? l / s : 0;
    const double sc = bench::median(small_cpu), lc = bench::median(large_cpu);
    state.counters["small_cpu_ms"] = sc;
    state.counters["large_cpu_ms"] = lc;
    state.counters["cpu_ratio"] = sc > 0 ? lc / sc : 0;
    state.counters["small_first_ms"] = bench::median(small_first);
    state.counters["large_first_ms"] = bench::median(large_first);
    state.counters["large_gap_ms"] = bench::median(large_gap);
    state.counters["zoom_large_ms"] = bench::median(zoom_ms);
    state.counters["zoom_gap_ms"] = bench::median(zoom_gap);
    state.counters["first_read_at_once_ms"] = bench::median(first_read_at_once);
    state.counters["first_read_after_zoom_ms"] = bench::median(first_read);
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_FindLinks)->Arg(65535)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
