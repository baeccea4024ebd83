// Recompute over generated documents, each figure beside the same work at a
// tenth of the size and their ratio: work that grows with its size costs
// about ten times the time for ten times the size (at most twelve is
// asked).
//
//   SharedReferences   objects O1..On, each "=(O(k+1)+O(k+1))/2", the last
//                      "=1": every object named twice by the one before it
//   ReferenceChain     a running total: R1 "=R2+1", ..., Rn "=1"
//   InputAggregates    n formula objects on a grid, each summing, averaging
//                      or weighing the objects linked into it (two or
//                      three links each, all drawn)
//   CriticalPath       n events, each linked to the next three
//   SkipChain          n events in a row, each linked to the next and every
//                      fourth to the one after that, mostly at one height
//   LongFormula        "=1+1+...+1" of n bytes, refused as nested too deeply
//
// and Recompute in the running program beside the computation alone:
//
//   RecomputeInProgram F10 on a document of n formula rows (formula_rows.h:
//                      the running total of ReferenceChain on a grid, each
//                      value shown below its object), in the started
//                      program, with the repaint and the events that follow,
//                      in processor time of the process: the first F10
//                      after the document was opened (`first_ms`) and the
//                      median of five later ones (`later_ms`), beside
//                      ReferenceChain of n rows in the same run (`chain_ms`,
//                      the median of five rounds); `later_ratio` is
//                      later_ms / chain_ms, `first_ratio` first_ms /
//                      later_ms. It is the first row of the program, so that
//                      its first F10 is the first of the process, as a
//                      user's first F10 is the first of the session (alone:
//                      --benchmark_filter=RecomputeInProgram).
//
// Modes 1 and 2 run as Recompute runs them, through pert_compute, with the
// view's time axis on level 2; the critical path writes its report beside
// a document named *.vrn in a temporary folder.
//
// Each round builds the document afresh (not timed) and times the
// computation in processor time of this thread, at both sizes; a figure is
// the median of five rounds (`ms`, `tenth_ms`, `ratio`), with the machine's
// one-minute load average (`load`).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <stdlib.h>
#include <time.h>

#include <functional>
#include <string>
#include <vector>

#include "bench_main.h"
#include "formula_rows.h"
#include "object_builder.h"
#include "started_diagram.h"
#include "commands/context.h"
#include "compute/critical_path.h"
#include "compute/formula_eval.h"
#include "compute/formula_evaluator.h"
#include "fakes/stand_ins.h"
#include "formats/command_ids.h"
#include "formats/codec.h"
#include "interaction/view_command_handlers.h"
#include "platform/message_box.h"
#include "store/current_document.h"
#include "store/params.h"
#include "util/paths.h"
#include "view/view_services.h"
#include "view/window_readers.h"

namespace vp {
namespace {

// Processor time of this thread: on a shared machine the wall clock counts
// the other programs' turns too.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A program of the commands' context (Recompute's) with the evaluator, the view's
// services and its commands (the time axis) installed, the boxes recorded.
struct ComputeProgram {
    ComputeProgram() {
        install_recording_message_boxes();
        p.program_dir = path_from_qstring(dir.path());
        view_install_services(p);
        keep_evaluator = compute_install(p);
        keep_commands = view_install_commands(p);
    }
    vp::test::FilledContext<CommandsContext> scope;
    CommandsContext& p = scope.get();
    QTemporaryDir dir;
    std::shared_ptr<void> keep_evaluator, keep_commands;
};

void object(Document& d, int id, const std::string& label, int32_t x, int32_t y, const std::string& text) {
    test::object(uint16_t(id)).label(label).at(x, y).colour(14).shape(161).size(15).flags(1).text(text).add_to(d);
}

void link(CommandsContext& p, int from, int to, const std::string& label = "") {
    p.doc.b.append(BRec{uint16_t(from), uint16_t(to), 1, 0, 15, 0, label});
    // Drawn by the last paint, as the inputs of formulas must be.
    LabelPtRec r;
    r.from = uint16_t(from);
    r.to = uint16_t(to);
    p.links.label_pt.append(r);
}

// Builds the document of the size and answers the work to time.
using Setup = std::function<std::function<void()>(CommandsContext&, int)>;

// Each round at both sizes takes a fresh program and document, built
// without the clock.
void growth(benchmark::State& state, const Setup& setup) {
    bench::against_a_tenth(state, [&](size_t size) {
        ComputeProgram program;
        const std::function<void()> work = setup(program.p, int(size));
        const double t0 = thread_seconds();
        work();
        const double t = thread_seconds() - t0;
        state.SetIterationTime(t);
        return t;
    });
}

std::function<void()> compute_mode(CommandsContext& p, int32_t mode) {
    return [&p, mode] { pert_compute(p, mode); };
}

void BM_SharedReferences(benchmark::State& state) {
    growth(state, [](CommandsContext& p, int n) {
        for (int k = 1; k < n; ++k)
            object(p.doc, k, "O" + std::to_string(k), 100 * (k % 200), 100 * (k / 200),
                   "=(O" + std::to_string(k + 1) + "+O" + std::to_string(k + 1) + ")/2");
        object(p.doc, n, "O" + std::to_string(n), 0, -200, "=1");
        return compute_mode(p, 1);
    });
}

std::function<void()> reference_chain(CommandsContext& p, int n) {
    for (int k = 1; k < n; ++k)
        object(p.doc, k, "R" + std::to_string(k), 100 * (k % 200), 100 * (k / 200), "=R" + std::to_string(k + 1) + "+1");
    object(p.doc, n, "R" + std::to_string(n), 0, -200, "=1");
    return compute_mode(p, 1);
}

void BM_ReferenceChain(benchmark::State& state) { growth(state, reference_chain); }

constexpr int later_recomputes = 5;

void BM_RecomputeInProgram(benchmark::State& state) {
    const int rows = int(state.range(0));
    double first = 0;
    std::vector<double> later, chain;
    for (auto _ : state) {
        {
            bench::StartedDiagram diagram(bench::DocumentText{bench::formula_rows_document(rows)});
            diagram.settle();
            const auto f10 = [&] {
                const double c0 = bench::process_cpu_seconds();
                app_send_menu_command(diagram.prog(), mid_recompute);
                diagram.settle();
                return bench::process_cpu_seconds() - c0;
            };
            first = f10();
            for (int i = 0; i < later_recomputes; ++i) later.push_back(f10());
        }
        for (int round = 0; round < 5; ++round) {
            ComputeProgram program;
            const std::function<void()> work = reference_chain(program.p, rows);
            const double t0 = thread_seconds();
            work();
            chain.push_back(thread_seconds() - t0);
        }
        state.SetIterationTime(bench::median(later));
    }
    const double l = bench::median(later), c = bench::median(chain);
    state.counters["first_ms"] = first * 1e3;
    state.counters["later_ms"] = l * 1e3;
    state.counters["chain_ms"] = c * 1e3;
    state.counters["later_ratio"] = c > 0 ? l / c : 0;
    state.counters["first_ratio"] = l > 0 ? first / l : 0;
    state.counters["load"] = bench::load_average();
}

void BM_InputAggregates(benchmark::State& state) {
    growth(state, [](CommandsContext& p, int n) {
        const int side = 100;
        const char* formulas[] = {"=sum() + 1", "=ave()", "=wtsum() / sumwt()", "=max() - min()", "=count()"};
        for (int k = 1; k <= n; ++k) {
            const bool first_row = k <= side;
            object(p.doc, k, "C" + std::to_string(k), 100 * (k % side), 100 * (k / side),
                   first_row ? std::to_string(k) : formulas[k % 5]);
        }
        for (int k = side + 1; k <= n; ++k) {
            link(p, k - side, k, "2");
            link(p, k - side + (k % side == 0 ? -1 : 1), k, "");
            if (k % 3 == 0) link(p, k - 1, k, "=1+1");
        }
        return compute_mode(p, 1);
    });
}

// A document named *.vrn in the program's folder, in critical-path mode.
void name_network(CommandsContext& p) {
    file_make_current(p, 1, p.program_dir + "/network.vrn");
    doc_put_param(p.doc, param_compute_mode, 2);
}

void BM_CriticalPath(benchmark::State& state) {
    growth(state, [](CommandsContext& p, int n) {
        for (int k = 1; k <= n; ++k) object(p.doc, k, "Event " + std::to_string(k), 100 * (k % 100), 60 * (k / 100), "E");
        for (int k = 1; k < n; ++k)
            for (int step = 1; step <= 3 && k + step <= n; ++step)
                link(p, k, k + step, std::to_string(1 + (k * 7 + step * 3) % 11));
        name_network(p);
        return compute_mode(p, 2);
    });
}

void BM_SkipChain(benchmark::State& state) {
    growth(state, [](CommandsContext& p, int n) {
        for (int k = 1; k <= n; ++k) object(p.doc, k, "Step " + std::to_string(k), 100 * k, k % 50 == 0 ? 300 : 0, "");
        for (int k = 1; k < n; ++k) {
            link(p, k, k + 1, std::to_string(1 + k % 5));
            if (k % 4 == 0 && k + 2 <= n) link(p, k, k + 2, "3");
        }
        name_network(p);
        return compute_mode(p, 2);
    });
}

void BM_LongFormula(benchmark::State& state) {
    growth(state, [](CommandsContext& p, int n) {
        std::string formula = "=1";
        while (int(formula.size()) < n) formula += "+1";
        object(p.doc, 1, "Long", 0, 0, formula);
        return compute_mode(p, 1);
    });
}

BENCHMARK(BM_RecomputeInProgram)->Arg(65535)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedReferences)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceChain)->Arg(65535)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputAggregates)->Arg(10000)->Arg(60000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriticalPath)->Arg(5000)->Arg(15000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkipChain)->Arg(8000)->Arg(25000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongFormula)->Arg(2000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
