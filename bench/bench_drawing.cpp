// Drawing through the drawing context into the view's canvas, 1600 x 1000
// pixels at 100 % zoom: 20,000 small labelled rectangles, 20,000 lines, and
// the inverted rubber band that dragging draws twice per mouse move.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <string>
#include <vector>

#include "bench_main.h"
#include "platform/canvas.h"
#include "platform/draw_context.h"
#include "platform/mapping.h"

namespace {

using namespace vp;

constexpr int canvas_width = 1600;
constexpr int canvas_height = 1000;

// A zoom of 10000 stands for 100 %, so the setting counts hundredths of a percent.
Mapping view_mapping() {
    ScreenMappingInput in;
    in.client_width = canvas_width;
    in.client_height = canvas_height;
    in.zoom = 10000;
    return screen_mapping(in);
}

// Grid positions covering the visible diagram (about 2560 x 1600 units).
std::vector<Pnt> grid(int count) {
    std::vector<Pnt> pts;
    pts.reserve(size_t(count));
    const int columns = 200;
    // Fills rows of 200 from the corner (-1300, -800): i = 201 is column 1 of row 1, at (-1287,
    // -784). 20,000 points make 100 rows, the last at y = 784; a larger count would go on beyond
    // that.
    for (int i = 0; i < count; ++i) pts.push_back({(i % columns) * 13 - 1300, (i / columns) * 16 - 800});
    return pts;
}

void BM_LabelledRectangles(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Pnt> at = grid(count);
    std::vector<std::string> labels;
    labels.reserve(size_t(count));
    // The labels are built before the timed loop, so that string formatting stays out of the
    // figures.
    for (int i = 0; i < count; ++i) labels.push_back("Obj " + std::to_string(i));
    Canvas canvas(QSize(canvas_width, canvas_height));
    DrawContext& dc = canvas.context();
    dc.set_mapping(view_mapping());
    dc.set_font({.height = -40, .face = "Arial"});
    dc.set_background_mode(BackgroundMode::transparent);
    const uint32_t format = text_format::single_line | text_format::vcenter | text_format::center |
                            text_format::no_prefix | text_format::no_clip;
    for (auto _ : state) {
        canvas.fill(colour_white);
        for (int i = 0; i < count; ++i) {
            const Pnt p = at[size_t(i)];
            // 12 by 14 units on a 13 by 16 grid, so neighbours never overlap. The larger y comes
            // first, as y grows upwards in this mapping.
            const Rct r{p.x - 6, p.y + 7, p.x + 6, p.y - 7};
            // Pen, brush and text colour are set anew for each object, so their cost is part of
            // every item.
            dc.set_pen({PenStyle::solid, 0, colour_black});
            dc.set_brush(Brush::solid(default_palette[size_t(i % 32)]));
            dc.rectangle(r);
            dc.set_text_colour(colour_black);
            dc.draw_text(r, labels[size_t(i)], format);
        }
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Lines(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::vector<Pnt> at = grid(count);
    Canvas canvas(QSize(canvas_width, canvas_height));
    DrawContext& dc = canvas.context();
    dc.set_mapping(view_mapping());
    for (auto _ : state) {
        canvas.fill(colour_white);
        for (int i = 0; i < count; ++i) {
            const Pnt a = at[size_t(i)];
            // Scatters the ends: i = 3 goes to point 22. As 7 and 20,000 share no factor, each
            // point ends exactly one line, and none ends where it starts.
            const Pnt b = at[size_t((i * 7 + 1) % count)];
            // Styles repeat every 3 lines and widths every 4, so within 12 lines each style comes
            // both 8 wide and 0 wide.
            dc.set_pen({PenStyle(i % 3), i % 4 == 0 ? 8 : 0, default_palette[size_t(i % 32)]});
            dc.line(a.x, a.y, b.x, b.y);
        }
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_InvertedRubberBand(benchmark::State& state) {
    Canvas canvas(QSize(canvas_width, canvas_height));
    DrawContext& dc = canvas.context();
    dc.set_mapping(view_mapping());
    dc.set_pen({PenStyle::dot, 0, colour_black});
    dc.set_brush(Brush::hollow());
    dc.set_raster_op(RasterOp::invert);
    int step = 0;
    for (auto _ : state) {
        // The left edge runs through 100 positions and the bottom through 50: step 120 gives -980
        // and -620.
        const Rct r{-1000 + step % 100, 700, 900, -600 - step % 50};
        // Inverting the same outline twice restores the pixels, so no fill is needed between
        // iterations.
        dc.rectangle(r);  // remove the old outline...
        dc.rectangle(r);  // ...and draw the new one
        ++step;
    }
    benchmark::DoNotOptimize(canvas.image().constBits());
}

BENCHMARK(BM_LabelledRectangles)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines)->Arg(20000)->Unit(benchmark::kMillisecond);
// One iteration is a whole mouse move, both outlines included.
BENCHMARK(BM_InvertedRubberBand)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QGuiApplication>(argc, argv); }
