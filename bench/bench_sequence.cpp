// Building the sequence of a generated tree of labelled objects (each
// object linked to four children, on a grid of one level, the root as the
// start object) through the program's own builder, beside a baseline of the
// same walk done plainly in the same program: a QHash adjacency made from the
// document's links and a breadth-first walk from the root that numbers every
// object it reaches.
//
// Absolute times on a shared machine vary by half from run to run, so every
// benchmark times the builder and the baseline alternately in the same loop
// and reports both and their ratio (builder / baseline). The builder does
// more than the walk (the presort, the temporary links joining the chain
// ends, the filters, the numbered entries): the ratio says what that costs.
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "sequence/context.h"
#include "sequence/sequence_builder.h"
#include "store/params.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int children_per_object = 4;
constexpr int32_t spacing = 200;

uint16_t parent_of(int id) { return uint16_t((id - 2) / children_per_object + 1); }

// The generated tree: objects on a square grid, each linked from its parent.
void generate(Document& d, int objects) {
    const int side = int(std::ceil(std::sqrt(double(objects))));
    for (int i = 0; i < objects; ++i) {
        JRec j;
        j.id = uint16_t(i + 1);
        j.id_text = "Object " + std::to_string(i + 1);
        j.level = 1;
        j.x = (i % side - side / 2) * spacing;
        j.y = (i / side - side / 2) * spacing;
        j.colour = 14;
        j.shape = 161;
        j.size = 15;
        d.j.append(std::move(j));
    }
    for (int id = 2; id <= objects; ++id) d.b.append(BRec{parent_of(id), uint16_t(id), 0, 0, 0, 0, ""});
    doc_put_param(d, param_seq_start_object, 1);
}

// The baseline: the adjacency of the links and a breadth-first numbering
// from the root. Answers how many objects were numbered.
int walk(const Document& d, std::vector<int>& number) {
    QHash<uint16_t, QList<uint16_t>> out;
    for (const BRec& b : d.b.each()) out[b.from].append(b.to);
    std::fill(number.begin(), number.end(), 0);
    QList<uint16_t> queue{1};
    int next = 0;
    number[1] = ++next;
    for (qsizetype at = 0; at < queue.size(); ++at) {
        const auto it = out.constFind(queue[at]);
        if (it == out.constEnd()) continue;
        for (uint16_t to : *it)
            if (number[to] == 0) {
                number[to] = ++next;
                queue.append(to);
            }
    }
    return next;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_SequenceOfATree(benchmark::State& state) {
    const int objects = int(state.range(0));
    RunningContext<SequenceContext> scope;
    SequenceContext& p = scope.get();
    generate(p.doc, objects);
    std::vector<int> number(65536);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        seq_start(p);
        benchmark::DoNotOptimize(p.doc.obj_seq.size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(walk(p.doc, number));
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        baseline += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    // Every object numbered once (with the builder's seed entry).
    if (p.doc.obj_seq.size() != size_t(objects) + 1) state.SkipWithError("the builder left objects out");
    const double iterations = double(state.iterations());
    state.counters["builder_ms"] = ours / iterations * 1e3;
    state.counters["baseline_ms"] = baseline / iterations * 1e3;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0.0;
    state.counters["objects"] = double(objects);
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_SequenceOfATree)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(65535)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
