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
// - BM_RecomputeAndUndo: F10 and its Undo on 65,535 formula rows, each with
//   its repaint and events, beside the computation alone (below).
// - BM_FirstDragAtLowerLevels: the first drag of an object after opening a
//   diagram that shows 500 lower levels, beside the same with 5 (below).
// - BM_PrintDialogOpen: Ctrl+P on a document that keeps no print scale
//   yet, so that the Print dialog fits the level into its frame as it
//   opens, with the repaint of the preview and the events it leaves; the
//   dialog is cancelled and the program left at rest, untimed, before the
//   next opening.
// - BM_PrintDialogLowerLevel: the same dialog on the grid with the level
//   behind it shown (empty, or holding a quarter of the objects among
//   shapes, points and wrapped labels), and each step the user takes in it
//   (a step of the scale, a Ctrl+drag, Parts 2x1, Cancel) until the program
//   is at rest again, beside the same at a tenth of the size; with the
//   longest time the event loop waited in each.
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
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_main.h"
#include "compute/critical_path.h"
#include "formula_rows.h"
#include "formats/command_ids.h"
#include "furniture/label_box.h"
#include "interaction/mark_operations.h"
#include "levels_diagram.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "output/print_preview.h"
#include "outputwin/print_dialog.h"
#include "platform/dialogs.h"
#include "started_diagram.h"
#include "store/access.h"
#include "store/undo.h"
#include "view/view_events.h"
#include "view/view_position.h"
#include "view/view_widget.h"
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

// ---- F10 and its Undo on many formula rows

constexpr int recompute_rounds = 5;

// The rows are opened once; each round times, in processor time of the
// process (threads included) and in wall time: F10 from its menu command
// with the repaint and the events that follow (`f10_*`), its Undo with the
// same (`undo_*`), then the computation alone (`compute_*`, the compute
// pass as F10 runs it, without the repaint or the events after it), which
// is undone, untimed, before the next round. `f10_ratio` and `undo_ratio`
// are the processor times of F10 and its Undo over the computation's.
void BM_RecomputeAndUndo(benchmark::State& state) {
    const int rows = int(state.range(0));
    Figures compute, f10, undo;
    for (auto _ : state) {
        bench::StartedDiagram diagram(bench::DocumentText{bench::formula_rows_document(rows)});
        Program& p = diagram.prog();
        diagram.settle();
        for (int i = 0; i < recompute_rounds; ++i) {
            f10.add(timed([&] {
                app_send_menu_command(p, mid_recompute);
                diagram.settle();
            }));
            undo.add(timed([&] {
                doc_undo(p);
                diagram.settle();
            }));
            compute.add(timed([&] { pert_compute(p, doc_get_param(p.doc, param_compute_mode)); }));
            doc_undo(p);
            diagram.settle();
        }
        state.SetIterationTime(bench::median(f10.wall) / 1e3);
    }
    const double c = bench::median(compute.cpu);
    state.counters["rows"] = rows;
    state.counters["compute_cpu_ms"] = c;
    state.counters["f10_cpu_ms"] = bench::median(f10.cpu);
    state.counters["undo_cpu_ms"] = bench::median(undo.cpu);
    state.counters["compute_ms"] = bench::median(compute.wall);
    state.counters["f10_ms"] = bench::median(f10.wall);
    state.counters["undo_ms"] = bench::median(undo.wall);
    state.counters["f10_ratio"] = c > 0 ? bench::median(f10.cpu) / c : 0.0;
    state.counters["undo_ratio"] = c > 0 ? bench::median(undo.cpu) / c : 0.0;
    state.counters["load"] = bench::load_average();
}

// ---- the first drag at many lower levels

constexpr int many_lower_levels = 500, few_lower_levels = 5;

// bench_levels' diagram of 500 levels behind the current one, shown with
// that many lower levels.
std::string lower_levels_document(int shown) {
    Document d;
    bench::generate_levels(d, many_lower_levels);
    std::string text = util_format(new_document_template, {format_release_current});
    text += "\n" + fact_to_line(PRec{param_lower_levels_count, shown});
    for (const JRec& j : d.j.each()) text += "\n" + fact_to_line(j);
    for (const BRec& b : d.b.each()) text += "\n" + fact_to_line(b);
    return text + "\n";
}

// The events of that many milliseconds, as while the user looks at what
// was opened.
void let_events_run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The pointer stands where the event says: the drag reads where it is now.
void send_mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QCursor::setPos(w.mapToGlobal(at));
    QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
    QApplication::processEvents();
}

// The pointer comes in at the top left of the view and goes in ten moves,
// over the empty background and the levels behind, to object 11 (the
// middle of the current level), presses on its drag strip, drags it 80
// pixels to the right in ten moves and lets go, the repaint after the drop
// included.
void drag_middle_object(bench::StartedDiagram& d) {
    ViewWindow* w = view_get_view_inst(d.prog());
    const std::optional<Rct> r = obj_get_rect(d.prog(), 11);
    if (!w || !r) return;
    const Pnt at = w->draw_context().mapping().to_device(Pnt{r->left + 10, (r->top + r->bottom) / 2});
    QPoint point(at.x, at.y);
    QWidget& client = d.client();
    const QPoint from(20, 20);
    for (int i = 0; i <= 10; ++i)
        send_mouse(client, QEvent::MouseMove, from + (point - from) * i / 10, Qt::NoButton, Qt::NoButton);
    send_mouse(client, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton);
    for (int i = 0; i < 10; ++i) {
        point += QPoint(8, 0);
        send_mouse(client, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    }
    send_mouse(client, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    d.settle();
}

constexpr int drag_rounds = 5;

// Each round opens the diagram with 500 lower levels, lets a second of
// events run, and times its first drag (`large_*`), then the same with 5
// lower levels (`small_*`); `ratio` is the first over the second in
// processor time, `wall_ratio` in wall time. `at_once_*`: the first drag
// at 500 lower levels without that second, right after the open.
void BM_FirstDragAtLowerLevels(benchmark::State& state) {
    Figures figures[2], at_once;
    for (auto _ : state) {
        for (int round = 0; round < drag_rounds; ++round) {
            for (int k = 0; k < 2; ++k) {
                bench::StartedDiagram d(bench::DocumentText{lower_levels_document(k == 0 ? many_lower_levels : few_lower_levels)});
                d.settle();
                let_events_run(1000);
                figures[k].add(timed([&] { drag_middle_object(d); }));
            }
            bench::StartedDiagram d(bench::DocumentText{lower_levels_document(many_lower_levels)});
            d.settle();
            at_once.add(timed([&] { drag_middle_object(d); }));
        }
        state.SetIterationTime(bench::median(figures[0].wall) / 1e3);
    }
    const double large = bench::median(figures[0].cpu), small = bench::median(figures[1].cpu);
    state.counters["large_cpu_ms"] = large;
    state.counters["small_cpu_ms"] = small;
    state.counters["large_ms"] = bench::median(figures[0].wall);
    state.counters["small_ms"] = bench::median(figures[1].wall);
    state.counters["at_once_cpu_ms"] = bench::median(at_once.cpu);
    state.counters["at_once_ms"] = bench::median(at_once.wall);
    state.counters["ratio"] = small > 0 ? large / small : 0.0;
    state.counters["wall_ratio"] = bench::median(figures[1].wall) > 0
                                       ? bench::median(figures[0].wall) / bench::median(figures[1].wall)
                                       : 0.0;
    state.counters["load"] = bench::load_average();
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

// ---- the Print dialog with a lower level shown

// The grid of started_diagram.h with the level behind it shown (p_(65,1)):
// empty, or, mixed, holding every fourth object (each linked to its
// neighbours on the grid's level), with every seventh object's label
// wrapped over lines, every eleventh an ellipse, a third of the rounded
// rectangles and a plotted point every fiftieth object on either level.
std::string lower_level_document(int objects, bool mixed) {
    bench::GridVariant variant;
    if (mixed) {
        variant.object = [](int i, JRec& j) {
            if (i % 4 == 3) j.level = 2, j.colour = 3;
            if (i % 7 == 0) j.flags = obj_flag_wordwrap, j.id_text = "A longer label that wraps over lines " + j.id_text;
            if (i % 11 == 0) j.shape = obj_shape_ellipse;
        };
        variant.shape_level = [](int i) { return i % 3 == 1 ? 2 : 1; };
    }
    std::string text = bench::grid_document(objects, variant);
    text += fact_to_line(PRec{param_lower_levels_count, 1}) + "\n";
    if (mixed)
        for (int i = 0; i < objects; i += 50) {
            const auto [x, y] = bench::grid_place(objects, i);
            text += fact_to_line(XYRec{3, 1 + (i / 50) % 2, x + 50, y - 50, 4}) + "\n";
        }
    return text;
}

// The longest time the event loop took no events while a step ran: a
// precise timer ticks every few milliseconds, and a wait is the time
// between two ticks less the tick. What the step does before it returns to
// the event loop is one wait.
class EventWaits {
public:
    EventWaits() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longest_ = 0;
        clock_.start();
        timer_.start(tick_ms);
    }
    // The longest wait since start().
    double stop() {
        tick();
        timer_.stop();
        return longest_;
    }

private:
    static constexpr int tick_ms = 5;
    void tick() {
        longest_ = std::max(longest_, double(clock_.nsecsElapsed()) / 1e6 - tick_ms);
        clock_.restart();
    }
    QTimer timer_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

// The started program on such a document, whose Print dialog is opened as
// Ctrl+P opens it and worked as the user works it, each step timed until
// the program is at rest again: its preview drawn, its records laid out at
// rest.
class PrintSteps {
public:
    PrintSteps(int objects, bool mixed) : diagram_(bench::DocumentText{lower_level_document(objects, mixed)}) {
        diagram_.settle();
        at_rest();
    }
    struct Step {
        StepTime time;
        double wait_ms = 0;
    };
    template <class Act>
    Step step(Act act) {
        Step s;
        waits_.start();
        s.time = timed([&] {
            act();
            at_rest();
        });
        s.wait_ms = waits_.stop();
        return s;
    }
    void open() { app_send_menu_command(prog(), mid_print); }
    Dialog* dialog() {
        const std::vector<QWidget*> open = app_find_modeless_dialogs(prog(), dlg_print);
        return open.empty() ? nullptr : Dialog::of(open.front());
    }
    // The next scale of the scale box's list.
    void scale_step() {
        auto* box = qobject_cast<QComboBox*>(dialog()->control(print_scale_box));
        const int next = std::min(view_get_position(prog()).zoom_percent, box->count() - 1);
        box->setCurrentIndex(next);
        emit box->activated(next);
    }
    // Ctrl+drag from the top left of the view, over the empty paper, 80
    // pixels to the right and 50 down in ten moves.
    void ctrl_drag() {
        QWidget& client = diagram_.client();
        QPoint at(60, 60);
        send(client, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        for (int i = 0; i < 10; ++i) {
            at += QPoint(8, 5);
            send(client, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        }
        send(client, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void parts(int layout) {
        auto* list = qobject_cast<QComboBox*>(dialog()->control(print_parts_list));
        list->setCurrentIndex(layout);
        emit list->activated(layout);
    }
    void cancel() {
        if (auto* b = qobject_cast<QAbstractButton*>(dialog()->control(2))) b->click();
    }

private:
    Program& prog() { return diagram_.prog(); }
    static void send(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QCursor::setPos(w.mapToGlobal(at));
        QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::ControlModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    // Events until no paint, no turn of the preview and no turn of laying
    // out records at rest is left (ten seconds at most).
    void at_rest() {
        ViewWidget* view = dynamic_cast<ViewWidget*>(view_get_view_inst(prog()));
        const auto busy = [&] {
            return view->paint_pending() || prog().view.paint_turns.timer != 0 || prog().view.freshen_timer != 0;
        };
        QElapsedTimer clock;
        clock.start();
        do let_events_run(2);
        while (busy() && clock.elapsed() < 10000);
    }
    bench::StartedDiagram diagram_;
    EventWaits waits_;
};

// The steps of a round, in order: Ctrl+P, a step of the scale box, a
// Ctrl+drag, Parts 2x1, Cancel.
constexpr const char* print_step_names[] = {"open", "scale", "drag", "parts", "cancel"};
constexpr int print_step_count = int(std::size(print_step_names));
constexpr int print_rounds = 3;

// Each round starts the program on the document at 65,534 objects and at a
// tenth of that, and works the Print dialog's steps in each; per step the
// medians of the rounds: `<step>_cpu_ms` and `<step>_wait_ms` at 65,534
// objects (the processor time until the program is at rest, and the
// longest wait of its event loop), the same at a tenth (`<step>_tenth_...`),
// and `<step>_ratio`, the processor times' ratio.
void BM_PrintDialogLowerLevel(benchmark::State& state) {
    const int large = int(state.range(0));
    const bool mixed = state.range(1) != 0;
    std::vector<double> cpu[2][print_step_count], wait[2][print_step_count];
    for (auto _ : state) {
        for (int round = 0; round < print_rounds; ++round)
            for (int k = 0; k < 2; ++k) {
                PrintSteps steps(k == 0 ? large : large / 10, mixed);
                const auto take = [&](int i, const PrintSteps::Step& s) {
                    cpu[k][i].push_back(s.time.cpu_ms);
                    wait[k][i].push_back(s.wait_ms);
                };
                take(0, steps.step([&] { steps.open(); }));
                if (!steps.dialog()) {
                    state.SkipWithError("no Print dialog opened");
                    return;
                }
                take(1, steps.step([&] { steps.scale_step(); }));
                take(2, steps.step([&] { steps.ctrl_drag(); }));
                take(3, steps.step([&] { steps.parts(print_layout_2x1); }));
                take(4, steps.step([&] { steps.cancel(); }));
            }
        state.SetIterationTime(bench::median(cpu[0][0]) / 1e3);
    }
    for (int i = 0; i < print_step_count; ++i) {
        const std::string name = print_step_names[i];
        const double l = bench::median(cpu[0][i]), s = bench::median(cpu[1][i]);
        state.counters[name + "_cpu_ms"] = l;
        state.counters[name + "_wait_ms"] = bench::median(wait[0][i]);
        state.counters[name + "_tenth_cpu_ms"] = s;
        state.counters[name + "_tenth_wait_ms"] = bench::median(wait[1][i]);
        state.counters[name + "_ratio"] = s > 0 ? l / s : 0.0;
    }
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

// The large diagrams: 65,535 objects, and for the label commit 65,534, so
// that the new object is the 65,535th. Three rounds each.
BENCHMARK(vp::BM_WheelZoomStep)->Arg(65535)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_LabelCommit)->Arg(65534)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// 65,535 formula rows, the most a document holds; one run of five rounds.
BENCHMARK(vp::BM_RecomputeAndUndo)->Arg(65535)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FirstDragAtLowerLevels)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// The Print dialog at 65,534 objects, as the large documents of the hand's
// trials hold them, three rounds.
BENCHMARK(vp::BM_PrintDialogOpen)->Arg(65534)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
// The Print dialog with a lower level shown at 65,534 objects beside 6,553:
// the grid with an empty level behind it, and the mixed document.
BENCHMARK(vp::BM_PrintDialogLowerLevel)
    ->Args({65534, 0})
    ->Args({65534, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
