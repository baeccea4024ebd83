// Steps of the hand on a large diagram in the started program, each beside
// the same step on a diagram of 1,000 objects (started_diagram.h: labelled
// boxes on a grid, each linked to the next), as the user waits for them:
//
// - BM_WheelZoomStep: one notch of Ctrl+wheel over the middle of the view,
//   delivered to the view as a Qt wheel event, with the repaint it asks for
//   and the events it leaves; the notches go six in, six out, so that the
//   view passes through scales it has not shown for a while, as zooming
//   through a diagram does.
// - BM_LabelCommit: Enter in the label box of an object just made by a
//   click in the middle of the view and named over a second, with the
//   repaint and the events that follow (the new object is taken away again,
//   untimed, before the next one).
// - BM_PrintDialogOpen: Ctrl+P on a document that keeps no print scale
//   yet, so that the Print dialog fits the level into its frame as it
//   opens, with the repaint of the preview and the events it leaves; the
//   dialog is cancelled and the program left at rest, untimed, before the
//   next opening.
//
// Each round starts both programs, one after the other, and times a number
// of steps in each; the figures are the medians of all steps (`small_ms`,
// `large_ms` in wall time, `small_cpu_ms`, `large_cpu_ms` in the process's
// processor time, threads included) and `ratio`, large over small wall
// time. `load` is the machine's one-minute load average when they were
// reported: absolute times on a shared machine vary by half from run to
// run.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_main.h"
#include "formats/command_ids.h"
#include "furniture/label_box.h"
#include "interaction/mark_operations.h"
#include "platform/dialogs.h"
#include "started_diagram.h"
#include "store/undo.h"
#include "view/view_events.h"
#include "view/window_readers.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

// The wall and processor milliseconds of one step.
struct StepTime {
    double wall_ms = 0, cpu_ms = 0;
};

template <class Step>
StepTime timed(Step step) {
    const auto t0 = Clock::now();
    const double c0 = bench::process_cpu_seconds();
    step();
    const double c1 = bench::process_cpu_seconds();
    const auto t1 = Clock::now();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), (c1 - c0) * 1e3};
}

// The started program with its view's client area at hand.
class Hand {
public:
    explicit Hand(int objects) : diagram_(objects) { settle(); }
    Program& prog() { return diagram_.prog(); }
    QPoint middle() { return diagram_.middle(); }
    void settle() { diagram_.settle(); }
    void wheel(bool in) { diagram_.wheel(in); }
    // An object made where the middle of the view shows, its box open and
    // named while the program goes on with its timers for a second, as
    // while the user types (the status window counts the objects anew).
    void make_named_object(const std::string& name) {
        ViewWindow* w = view_get_view_inst(prog());
        const QPoint m = middle();
        const Pnt at = w->draw_context().mapping().to_logical(Pnt{m.x(), m.y()});
        mark_create_object_at(prog(), "Idea", at.x + 37, at.y + 23, "", 1);
        if (LabelBoxWindow* box = textbox_window(prog())) box->edit()->setText(QString::fromStdString(name));
        settle();
        QEventLoop typing;
        QTimer::singleShot(1100, &typing, &QEventLoop::quit);
        typing.exec();
    }
    bool box_open() { return textbox_window(prog()) != nullptr; }
    void enter() {
        app_send_menu_command(prog(), mid_centralize);
        settle();
    }
    void undo() {
        doc_undo(prog());
        settle();
    }

private:
    bench::StartedDiagram diagram_;
};

struct Figures {
    std::vector<double> wall, cpu;
    void add(const StepTime& t) {
        wall.push_back(t.wall_ms);
        cpu.push_back(t.cpu_ms);
    }
};

void report(benchmark::State& state, int small, int large, const Figures& s, const Figures& l) {
    const double sm = bench::median(s.wall), lm = bench::median(l.wall);
    state.counters["small_objects"] = small;
    state.counters["large_objects"] = large;
    state.counters["small_ms"] = sm;
    state.counters["large_ms"] = lm;
    state.counters["small_cpu_ms"] = bench::median(s.cpu);
    state.counters["large_cpu_ms"] = bench::median(l.cpu);
    state.counters["ratio"] = sm > 0 ? lm / sm : 0.0;
    state.counters["load"] = bench::load_average();
}

constexpr int small_objects = 1000;
constexpr int zoom_notches = 24;

void BM_WheelZoomStep(benchmark::State& state) {
    const int large = int(state.range(0));
    Figures figures[2];
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            Hand hand(k == 0 ? small_objects : large);
            for (int i = 0; i < zoom_notches; ++i) {
                const bool in = (i / 6) % 2 == 0;
                figures[k].add(timed([&] { hand.wheel(in); }));
            }
        }
        state.SetIterationTime(bench::median(figures[1].wall) / 1e3);
    }
    report(state, small_objects, large, figures[0], figures[1]);
}

constexpr int commits = 6;

void BM_LabelCommit(benchmark::State& state) {
    const int large = int(state.range(0));
    Figures figures[2];
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            Hand hand(k == 0 ? small_objects : large);
            for (int i = 0; i < commits; ++i) {
                hand.make_named_object("Step " + std::to_string(i + 1));
                if (!hand.box_open()) {
                    state.SkipWithError("no label box opened");
                    return;
                }
                figures[k].add(timed([&] { hand.enter(); }));
                hand.undo();
            }
        }
        state.SetIterationTime(bench::median(figures[1].wall) / 1e3);
    }
    report(state, small_objects, large, figures[0], figures[1]);
}

// The started program's Print dialog, opened as Ctrl+P opens it (the menu
// command) and cancelled as its Cancel button cancels it.
class PrintOpening {
public:
    explicit PrintOpening(int objects) : diagram_(objects) { rest(); }
    void open() {
        app_send_menu_command(diagram_.prog(), mid_print);
        diagram_.settle();
    }
    bool dialog_open() { return dialog() != nullptr; }
    // Cancel, then the program is left to lay out what it lays out at rest.
    void cancel() {
        if (Dialog* d = dialog())
            if (auto* b = qobject_cast<QAbstractButton*>(d->control(2))) b->click();
        diagram_.settle();
        rest();
    }

private:
    Dialog* dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(diagram_.prog(), dlg_print);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // Events for as long as the view lays out records in turns (a second
    // at least, three at most).
    void rest() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && (clock.elapsed() < 1000 || diagram_.prog().view.freshen_timer != 0)) {
            QEventLoop wait;
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    bench::StartedDiagram diagram_;
};

constexpr int print_openings = 4;

void BM_PrintDialogOpen(benchmark::State& state) {
    const int large = int(state.range(0));
    Figures figures[2];
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            PrintOpening opening(k == 0 ? small_objects : large);
            for (int i = 0; i < print_openings; ++i) {
                figures[k].add(timed([&] { opening.open(); }));
                if (!opening.dialog_open()) {
                    state.SkipWithError("no Print dialog opened");
                    return;
                }
                opening.cancel();
            }
        }
        state.SetIterationTime(bench::median(figures[1].wall) / 1e3);
    }
    report(state, small_objects, large, figures[0], figures[1]);
}

}  // namespace
}  // namespace vp

// The large diagrams: 65,535 objects, and for the label commit 65,534, so
// that the new object is the 65,535th. Three rounds each.
BENCHMARK(vp::BM_WheelZoomStep)->Arg(65535)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_LabelCommit)->Arg(65534)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// The Print dialog at 65,534 objects, as the large documents of the hand's
// trials hold them, three rounds.
BENCHMARK(vp::BM_PrintDialogOpen)->Arg(65534)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
