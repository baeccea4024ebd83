// Operations on many marked objects: 20,000 marked objects moved (with the
// undo step a drag records), the move undone and redone, copied to the
// clipboard, deleted and the delete undone and redone, and the copy pasted
// back, in a document of 20,000 or 65,535 objects
// with a link from every object to the next. A paste takes only ids no
// object holds and none of the copied objects' own, so in a document of
// 65,535 it has no id to give and pastes nothing; the row of 64,535
// objects times a paste of 1,000 into a document that is nearly full
// (`pasted` counts the objects a paste added). Beside them, as the baseline,
// a loop that copies the same marked objects' records once through the id
// index: an operation that visits each marked item a fixed number of times
// stays a small multiple of it however many items there are, one that scans
// a table per marked item grows with their product.
//
// Each figure is printed as ms of the thread's processor time and as its
// ratio to the baseline (`*_x`), with the machine's one-minute load average
// (`load`).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <stdlib.h>
#include <time.h>

#include <vector>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "interaction/context.h"
#include "marking/marked_items.h"
#include "platform/message_box.h"
#include "store/edit.h"
#include "store/undo.h"

namespace vp {
namespace {

// Processor time of this thread: on a shared machine the wall clock counts
// the other programs' turns too, and they come and go within a run.
struct Clock {
    using time_point = double;
    static double now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

double seconds(double a, double b) { return b - a; }

void generate(Document& d, int objects) {
    for (int i = 0; i < objects; ++i) {
        JRec j;
        j.id = uint16_t(i + 1);
        j.id_text = "Object " + std::to_string(i + 1);
        j.level = 1;
        j.x = (i % 256) * 200;
        j.y = (i / 256) * 200;
        j.colour = 14;
        j.shape = 161;
        j.size = 15;
        d.j.append(std::move(j));
    }
    for (int i = 0; i < objects; ++i) d.b.append(BRec{uint16_t(i + 1), uint16_t((i + 1) % objects + 1), 0, 0, 0, 0, ""});
}

// Marks `marked` objects spread evenly over the document.
void mark(InteractionContext& p, int objects, int marked) {
    p.registry.marked_obj.clear();
    for (int i = 0; i < marked; ++i) p.registry.marked_obj.append(MarkedIdRec{uint16_t(int64_t(i) * objects / marked + 1)});
}

void BM_MarkedOperations(benchmark::State& state) {
    const int objects = int(state.range(0)), marked = int(state.range(1));
    double move = 0, undo_move = 0, redo_move = 0, copy = 0, del = 0, undo_del = 0, redo_del = 0, paste = 0, base = 0;
    size_t pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scope = std::make_unique<vp::test::FilledContext<InteractionContext>>();
        InteractionContext& p = scope->get();
        install_recording_message_boxes();
        generate(p.doc, objects);
        mark(p, objects, marked);
        const auto t0 = Clock::now();
        {
            std::vector<JRec> copies;
            copies.reserve(size_t(marked));
            for (const MarkedIdRec& m : p.registry.marked_obj.each())
                if (const JRec* j = p.doc.j.first_with_key(m.id)) copies.push_back(*j);
            benchmark::DoNotOptimize(copies.data());
        }
        const auto t1 = Clock::now();
        {
            UndoStep step(p);
            mark_move_marked(p, 40, 0);
            step.commit(std::string(step_name_move_object));
        }
        const auto t2 = Clock::now();
        doc_undo(p);
        const auto t3 = Clock::now();
        doc_redo(p);
        const auto t3r = Clock::now();
        doc_edit_op(p, edit_copy);
        const auto t4 = Clock::now();
        doc_edit_op(p, edit_delete);
        const auto t5 = Clock::now();
        doc_undo(p);
        const auto t6 = Clock::now();
        doc_redo(p);
        const size_t before_paste = p.doc.j.size();
        const auto t7 = Clock::now();
        doc_edit_op(p, edit_paste);
        const auto t8 = Clock::now();
        pasted += p.doc.j.size() - before_paste;
        base += seconds(t0, t1);
        move += seconds(t1, t2);
        undo_move += seconds(t2, t3);
        redo_move += seconds(t3, t3r);
        copy += seconds(t3r, t4);
        del += seconds(t4, t5);
        undo_del += seconds(t5, t6);
        redo_del += seconds(t6, t7);
        paste += seconds(t7, t8);
        state.SetIterationTime(seconds(t1, t8));
        scope.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    auto put = [&](const char* name, double total) {
        state.counters[std::string(name) + "_ms"] = total / n * 1e3;
        state.counters[std::string(name) + "_x"] = base > 0 ? total / base : 0;
    };
    state.counters["baseline_ms"] = base / n * 1e3;
    put("move", move);
    put("undo_move", undo_move);
    put("redo_move", redo_move);
    put("copy", copy);
    put("delete", del);
    put("undo_delete", undo_del);
    put("redo_delete", redo_del);
    put("paste", paste);
    state.counters["pasted"] = double(pasted) / n;
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_MarkedOperations)
    ->Args({1000, 1000})
    ->Args({20000, 20000})
    ->Args({65535, 20000})
    ->Args({65535, 1000})
    ->Args({64535, 1000})
    ->UseManualTime()
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
