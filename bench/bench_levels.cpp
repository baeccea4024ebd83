// The frames of a diagram that shows many levels behind the current one, and
// of one with many plotted points off the screen, each beside the same work
// on a smaller view in the same loop (absolute times on a shared machine vary
// by half from run to run; the ratios do not).
//
// Levels: the current level (1) holds 21 labelled boxes, each level behind it
// 20 boxes linked in a row and one link to the level behind; the document
// holds 500 such levels. It is shown with 500 lower levels and with 5 (the
// Level dialog's "lower levels"), the same 21 objects on the current level
// in both:
// - `BM_LowerLevelsDrop`: the drop of one dragged object of the current
//   level (the move and its undo step) with the frame after it, and the
//   Undo of that move with its frame, at 500 lower levels beside the same
//   at 5 (`drop_ratio`, `undo_ratio`), and the frame that lays out all 500
//   levels once they are shown (`layout_ms`);
// - `BM_LowerLevelsScrollStep`: one step of the scroll bar's arrow (to the
//   right, then back) with its frame, at 500 lower levels (`ms`) beside the
//   same at 5 (`ratio`), the frame at rest at 500 (`rest_ms`) and the hit
//   test of the first move of the mouse after a step (`hit_ms`).
// Points: `BM_PointsOffScreen`, the frame at rest of 1,000 labelled boxes
// with 65,000 plotted points (of every symbol) beside the screen, over the
// same frame without them (`ratio`); with the argument 1 the points are
// labelled with their coordinates.
// Each figure carries the machine's one-minute load average (`load`).
#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "levels_diagram.h"
#include "marking/marked_items.h"
#include "platform/canvas.h"
#include "store/level_range.h"
#include "store/params.h"
#include "store/undo.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize canvas_size(1280, 800);
constexpr int32_t levels_held = 500;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One program showing the levels document on a canvas.
struct LevelsBench {
    test::FilledContext<InteractionContext> scope;
    DiagramRenderer renderer{scope.get()};
    Canvas canvas{canvas_size};
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    std::shared_ptr<void> range;

    LevelsBench() {
        InteractionContext& p = scope.get();
        bench::generate_levels(p.doc, levels_held);
        p.services.renderer = &renderer;
        // The level range follows every step, as in the program.
        range = level_range_follow(p);
        level_update_range(p);
    }
    InteractionContext& p() { return scope.get(); }
    // Shows that many lower levels and paints them once.
    void show(int32_t lower) {
        doc_set_param(p(), param_lower_levels_count, lower);
        paint();
    }
    [[gnu::noinline]] void paint() {
        view_paint(p(), target);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    // The drop of a drag of object 11 (the middle of the current level):
    // the move with its undo step, then the frame.
    [[gnu::noinline]] void drop(int32_t dx) {
        InteractionContext& q = p();
        q.registry.marked_obj.clear();
        q.registry.marked_obj.append(MarkedIdRec{11});
        {
            UndoStep step(q);
            mark_move_marked(q, dx, 0);
            step.commit(std::string(step_name_move_object));
        }
        paint();
    }
    [[gnu::noinline]] void undo() {
        doc_undo(p());
        paint();
    }
    [[gnu::noinline]] void scroll_step(int step) {
        view_scroll_command(p(), pos_field_x, (step % 2) ? scroll_line_back : scroll_line_forward, 0);
        paint();
    }
    // What lies under the pointer at the middle of the canvas, as the first
    // move of the mouse after a step asks.
    [[gnu::noinline]] void hit_test() {
        const QPoint device(canvas_size.width() / 2 + 7, canvas_size.height() / 2 + 5);
        const Pnt at = canvas.context().mapping().to_logical(Pnt{device.x(), device.y()});
        benchmark::DoNotOptimize(mouse_hit_test(p(), at.x, at.y, 1, device));
    }
};

void BM_LowerLevelsDrop(benchmark::State& state) {
    LevelsBench b;
    double drop[2] = {0, 0}, undo[2] = {0, 0}, layout = 0;
    const int32_t shown[2] = {levels_held, 5};
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const auto shown_at = Clock::now();
            b.show(shown[k]);
            if (k == 0) layout += seconds(shown_at, Clock::now());
            const auto t0 = Clock::now();
            b.drop(40);
            const auto t1 = Clock::now();
            b.undo();
            const auto t2 = Clock::now();
            drop[k] += seconds(t0, t1);
            undo[k] += seconds(t1, t2);
        }
    }
    const double n = double(state.iterations());
    state.counters["drop_ms"] = drop[0] / n * 1e3;
    state.counters["undo_ms"] = undo[0] / n * 1e3;
    state.counters["drop_5_ms"] = drop[1] / n * 1e3;
    state.counters["undo_5_ms"] = undo[1] / n * 1e3;
    state.counters["drop_ratio"] = drop[1] > 0 ? drop[0] / drop[1] : 0;
    // The frame that lays out all 500 levels (the first after they are shown).
    state.counters["layout_ms"] = layout / n * 1e3;
    state.counters["undo_ratio"] = undo[1] > 0 ? undo[0] / undo[1] : 0;
    state.counters["objects"] = double(b.p().doc.j.size());
    state.counters["load"] = bench::load_average();
    state.SetLabel("500 lower levels beside 5, each with its frame");
}

void BM_LowerLevelsScrollStep(benchmark::State& state) {
    LevelsBench b;
    double stepped[2] = {0, 0}, rest = 0, hit = 0;
    const int32_t shown[2] = {levels_held, 5};
    int step = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            b.show(shown[k]);
            b.hit_test();
            for (int s = 0; s < 2; ++s) {
                const auto t0 = Clock::now();
                b.scroll_step(step++);
                const auto t1 = Clock::now();
                b.hit_test();
                stepped[k] += seconds(t0, t1) / 2;
                if (k == 0) hit += seconds(t1, Clock::now()) / 2;
            }
            if (k == 0) {
                const auto t0 = Clock::now();
                b.paint();
                rest += seconds(t0, Clock::now());
            }
        }
    }
    const double n = double(state.iterations());
    state.counters["ms"] = stepped[0] / n * 1e3;
    state.counters["at_5_ms"] = stepped[1] / n * 1e3;
    state.counters["ratio"] = stepped[1] > 0 ? stepped[0] / stepped[1] : 0;
    state.counters["rest_ms"] = rest / n * 1e3;
    state.counters["hit_ms"] = hit / n * 1e3;
    state.counters["load"] = bench::load_average();
    state.SetLabel("a scroll step with its frame at 500 lower levels, beside 5");
}

// 1,000 labelled boxes on a grid around the origin.
void generate_grid(Document& d) {
    for (int i = 0; i < 1000; ++i) d.j.append(bench::level_box(uint16_t(i + 1), 1, (i % 32 - 16) * 200, (i / 32 - 16) * 200));
}

// 65,000 points of every symbol along curves to the right of what the
// canvas shows at 100 %.
std::vector<XYRec> points_off_screen() {
    std::vector<XYRec> v;
    for (int i = 0; i < 65000; ++i) {
        const int32_t x = 3000 + i;
        const int32_t y = int32_t(std::lround(2000 * std::sin(i / 500.0))) + (i % 3) * 40;
        v.push_back(XYRec{i % 7 + 1, 1, x, y, int32_t(0x0000FF + (i % 200) * 0x100)});
    }
    return v;
}

void BM_PointsOffScreen(benchmark::State& state) {
    test::FilledContext<InteractionContext> scope;
    InteractionContext& p = scope.get();
    generate_grid(p.doc);
    DiagramRenderer renderer(p);
    p.services.renderer = &renderer;
    Canvas canvas(canvas_size);
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    const std::vector<XYRec> points = points_off_screen();
    doc_set_param(p, param_points_show_xy, int32_t(state.range(0)));
    const auto paint = [&] {
        view_paint(p, target);
        benchmark::DoNotOptimize(canvas.image().constBits());
    };
    paint();
    double with = 0, without = 0;
    constexpr int frames = 20;
    for (auto _ : state) {
        p.doc.xy.clear();
        paint();
        auto t0 = Clock::now();
        for (int f = 0; f < frames; ++f) paint();
        without += seconds(t0, Clock::now()) / frames;
        for (const XYRec& pt : points) p.doc.xy.append(pt);
        paint();
        t0 = Clock::now();
        for (int f = 0; f < frames; ++f) paint();
        with += seconds(t0, Clock::now()) / frames;
    }
    const double n = double(state.iterations());
    state.counters["ms"] = with / n * 1e3;
    state.counters["no_points_ms"] = without / n * 1e3;
    state.counters["ratio"] = without > 0 ? with / without : 0;
    state.counters["points"] = double(points.size());
    state.counters["load"] = bench::load_average();
    state.SetLabel(state.range(0) ? "frame at rest with 65,000 labelled points off the screen, over none"
                                   : "frame at rest with 65,000 points off the screen, over none");
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_LowerLevelsDrop)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_LowerLevelsScrollStep)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_PointsOffScreen)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
