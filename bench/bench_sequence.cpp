// Building the sequence of a generated tree of labelled objects (each
// object linked to four children, on a grid of one level, the root as the
// start object) through the program's own builder, beside a baseline of the
// same walk done plainly in the same program: a QHash adjacency made from the
// document's links and a breadth-first walk from the root that numbers every
// object it reaches.
//
// A second document is drawn as a user draws one: topics of 36 labelled
// objects in blocks of 6 x 6 grid places, each a root with six children
// under each other and chains of points running right from them, loose notes
// in the free places, some topics linked from the start object, some loops
// and dashed links. Chain ends lie near the next topic's root and notes, so
// the builder joins them by temporary links. Its baseline numbers every
// object by breadth-first walks over a QHash adjacency of the same links.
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

#include "bench_main.h"
#include "fakes/stand_ins.h"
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

using Adjacency = QHash<uint16_t, QList<uint16_t>>;

Adjacency adjacency_of(const Document& d) {
    Adjacency out;
    for (const BRec& b : d.b.each()) out[b.from].append(b.to);
    return out;
}

// Numbers the root and, breadth-first, every object not yet numbered that
// the links reach from it.
void number_from(const Adjacency& out, uint16_t root, std::vector<int>& number, int& next) {
    QList<uint16_t> queue{root};
    number[root] = ++next;
    for (qsizetype at = 0; at < queue.size(); ++at) {
        const auto it = out.constFind(queue[at]);
        if (it == out.constEnd()) continue;
        for (uint16_t to : *it)
            if (number[to] == 0) {
                number[to] = ++next;
                queue.append(to);
            }
    }
}

// The baseline: the adjacency of the links and a breadth-first numbering
// from the root. Answers how many objects were numbered.
int walk(const Document& d, std::vector<int>& number) {
    const Adjacency out = adjacency_of(d);
    std::fill(number.begin(), number.end(), 0);
    int next = 0;
    number_from(out, 1, number, next);
    return next;
}

// The drawn document (see the head of the file).
void generate_drawn(Document& d, int objects) {
    constexpr int block = 6;
    const int topics = (objects + block * block - 1) / (block * block);
    const int per_side = int(std::ceil(std::sqrt(double(topics))));
    const int side = per_side * block;
    // Chain lengths right of each child, by row: rows 1 and 3 end at the
    // child itself, next to the root.
    constexpr int chain_length[block] = {4, 0, 4, 0, 3, 2};
    int next_id = 1;
    std::vector<uint16_t> roots;
    for (int t = 0; t < topics && next_id <= objects; ++t) {
        const int bx = (t % per_side) * block, by = (t / per_side) * block;
        uint16_t at[block][block] = {};
        for (int c = 0; c < block; ++c)
            for (int r = 0; r < block && next_id <= objects; ++r) {
                JRec j;
                j.id = uint16_t(next_id++);
                const bool root = c == 0 && r == 2, linked = c == 1 || (c >= 2 && c - 1 <= chain_length[r]);
                j.id_text = root ? "Topic " + std::to_string(t + 1)
                                 : (linked ? "Point " : "Note ") + std::to_string(t + 1) + "." + std::to_string(c * block + r);
                j.level = 1;
                j.x = (bx + c - side / 2) * spacing;
                j.y = (side / 2 - by - r) * spacing;
                j.colour = 14;
                j.shape = 161;
                j.size = 15;
                at[c][r] = j.id;
                d.j.append(std::move(j));
            }
        const uint16_t root = at[0][2];
        if (!root) break;
        roots.push_back(root);
        for (int r = 0; r < block; ++r) {
            if (!at[1][r]) continue;
            // Every fifth topic's first child hangs on a dashed link.
            d.b.append(BRec{root, at[1][r], 0, (r == 0 && t % 5 == 4) ? 1 : 0, 0, 0, ""});
            for (int c = 2; c - 1 <= chain_length[r] && c < block && at[c][r]; ++c)
                d.b.append(BRec{at[c - 1][r], at[c][r], 0, 0, 0, 0, ""});
        }
        // Every seventh topic loops back from its first chain's end.
        if (t % 7 == 6 && at[5][0]) d.b.append(BRec{at[5][0], root, 0, 0, 0, 0, ""});
    }
    // The start object leads to every fourth topic.
    for (size_t i = 4; i < roots.size(); i += 4) d.b.append(BRec{roots[0], roots[i], 0, 0, 0, 0, ""});
    doc_put_param(d, param_seq_start_object, roots.empty() ? 1 : roots[0]);
}

// The baseline of the drawn document: the adjacency of its links and
// breadth-first walks that number every object, from each one not yet
// numbered in table order. Answers how many objects were numbered.
int walk_all(const Document& d, std::vector<int>& number) {
    const Adjacency out = adjacency_of(d);
    std::fill(number.begin(), number.end(), 0);
    int next = 0;
    for (const JRec& o : d.j.each())
        if (number[o.id] == 0) number_from(out, o.id, number, next);
    return next;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Times the builder and the baseline alternately over the generated
// document and reports both and their ratio.
void time_against(benchmark::State& state, SequenceContext& p, int (*baseline_walk)(const Document&, std::vector<int>&)) {
    std::vector<int> number(65536);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        seq_start(p);
        benchmark::DoNotOptimize(p.doc.obj_seq.size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(baseline_walk(p.doc, number));
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        baseline += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    const double iterations = double(state.iterations());
    state.counters["builder_ms"] = ours / iterations * 1e3;
    state.counters["baseline_ms"] = baseline / iterations * 1e3;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0.0;
    state.counters["objects"] = double(state.range(0));
}

void BM_SequenceOfATree(benchmark::State& state) {
    vp::test::FilledContext<SequenceContext> scope;
    SequenceContext& p = scope.get();
    generate(p.doc, int(state.range(0)));
    time_against(state, p, walk);
    // Every object numbered once (with the builder's seed entry).
    if (p.doc.obj_seq.size() != size_t(state.range(0)) + 1) state.SkipWithError("the builder left objects out");
}

void BM_SequenceOfADrawnDocument(benchmark::State& state) {
    vp::test::FilledContext<SequenceContext> scope;
    SequenceContext& p = scope.get();
    generate_drawn(p.doc, int(state.range(0)));
    time_against(state, p, walk_all);
    size_t temporary = 0;
    for (const BRec& b : p.doc.b.each()) temporary += b.is_sequence_link() ? 1 : 0;
    if (temporary == 0) state.SkipWithError("the drawn document needed no temporary link");
    state.counters["numbered"] = double(p.doc.obj_seq.size() - 1);
    state.counters["temporary"] = double(temporary);
}

}  // namespace
}  // namespace vp

// The three sizes, five timed builds each.
static void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(65535)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
}

BENCHMARK(vp::BM_SequenceOfATree)->Apply(sizes);
BENCHMARK(vp::BM_SequenceOfADrawnDocument)->Apply(sizes);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QCoreApplication>(argc, argv); }
