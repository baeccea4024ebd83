// Painting a generated diagram through the view's paint pipeline into the
// view's canvas: 20,000 objects, 20,000 links and 2,000 shapes on one
// level, at 100 % and at 10 % zoom, once with plain boxes and lines (the
// pipeline and the drawing context alone) and once with the view's own
// renderer; and the hit test under the pointer after such a paint.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "platform/canvas.h"
#include "platform/draw_context.h"
#include "view/diagram_renderer.h"
#include "view/level_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

class BoxRenderer : public LevelRenderer {
public:
    explicit BoxRenderer(InteractionContext& p) : p_(p) {}
    void clear_caches() override { centres_.clear(); }
    void draw_background(DrawContext& dc, int32_t, int32_t) override {
        const QSize s = dc.device_size();
        const Mapping& m = dc.mapping();
        dc.fill_rect(m.to_logical(Rct{0, 0, s.width(), s.height()}), Brush::solid(colour_white));
    }
    void draw_overlay(DrawContext&, int32_t) override {}
    void select_diagram_font(DrawContext&) override {}
    void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t) override {
        dc.set_pen(Pen{PenStyle::solid, 0, colour_black});
        for (const JRec& j : p_.doc.j.each())
            if (j.level == level) centres_[j.id] = Pnt{j.x, j.y};
        for (const BRec& b : p_.doc.b.each()) {
            auto from = centres_.find(b.from), to = centres_.find(b.to);
            if (from == centres_.end() || to == centres_.end()) continue;
            dc.line(from->second.x, from->second.y, to->second.x, to->second.y);
        }
        dc.set_brush(Brush::solid(rgb_value(255, 255, 200)));
        for (const JRec& j : p_.doc.j.each())
            if (j.level == level) dc.rectangle(Rct{j.x - 60, j.y + 30, j.x + 60, j.y - 30});
    }
    void draw_shapes(DrawContext& dc, int32_t level) override {
        dc.set_pen(Pen{PenStyle::solid, 0, rgb_value(0, 0, 255)});
        dc.set_brush(Brush::hollow());
        for (const SRec& s : p_.doc.s.each())
            if (s.level == level) dc.rectangle(Rct{s.left, s.top, s.right, s.bottom});
    }
    void draw_points(DrawContext&, int32_t) override {}
    void draw_frames(DrawContext&) override {}
    std::optional<Rct> drawn_object_rect(uint16_t) const override { return std::nullopt; }
    std::optional<Pnt> drawn_object_device_centre(uint16_t) const override { return std::nullopt; }
    std::optional<Rct> drawn_link_ends(uint16_t, uint16_t) const override { return std::nullopt; }

private:
    InteractionContext& p_;
    std::unordered_map<uint16_t, Pnt> centres_;
};

// Objects on a square grid 200 units apart around the origin, each linked
// to the next, and shapes framing every tenth object.
void generate(InteractionContext& p, int objects, int links, int shapes) {
    const int side = 142;
    for (int i = 0; i < objects; ++i) {
        JRec j;
        j.id = uint16_t(i + 1);
        j.id_text = "object " + std::to_string(i + 1);
        j.level = 1;
        j.x = (i % side - side / 2) * 200;
        j.y = (i / side - side / 2) * 200;
        j.size = 15;
        p.doc.j.append(std::move(j));
    }
    for (int i = 0; i < links; ++i)
        p.doc.b.append(BRec{uint16_t(i % objects + 1), uint16_t((i + 1) % objects + 1), 0, 0, 0, 0, ""});
    for (int i = 0; i < shapes; ++i) {
        const JRec* j = p.doc.j.first_with_key(uint16_t(i * 10 % objects + 1));
        p.doc.s.append(SRec{uint16_t(i + 1), 2, 1, 0, 0, j->x - 90, j->y + 50, j->x + 90, j->y - 50});
    }
}

// Paints the generated document with renderer R at the zoom of the
// benchmark's argument.
template <class R>
void paint_with(benchmark::State& state) {
    RunningContext<InteractionContext> scope;
    InteractionContext& p = scope.get();
    generate(p, 20000, 20000, 2000);
    R renderer(p);
    p.services.renderer = &renderer;
    view_scroll_command(p, pos_field_zoom, scroll_set, int32_t(state.range(0)));
    Canvas canvas(QSize(1280, 800));
    PaintTarget target{canvas.context(), paint_window, canvas.size()};
    for (auto _ : state) {
        view_paint(p, target);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetLabel(std::to_string(state.range(0)) + " % zoom");
}

// The pipeline with plain boxes and lines.
void BM_ViewPaint(benchmark::State& state) { paint_with<BoxRenderer>(state); }

// The view's own renderer: objects, links and shapes drawn as the program
// draws them.
void BM_ViewPaintDiagram(benchmark::State& state) { paint_with<DiagramRenderer>(state); }

// What lies under the pointer, after a paint of the same document at
// 100 %: one hit test per iteration, at points spread over the canvas.
void BM_HitTest(benchmark::State& state) {
    RunningContext<InteractionContext> scope;
    InteractionContext& p = scope.get();
    generate(p, 20000, 20000, 2000);
    DiagramRenderer renderer(p);
    p.services.renderer = &renderer;
    Canvas canvas(QSize(1280, 800));
    PaintTarget target{canvas.context(), paint_window, canvas.size()};
    view_paint(p, target);
    const Mapping m = canvas.context().mapping();
    int i = 0;
    for (auto _ : state) {
        const QPoint device((i * 37) % 1280, (i * 53) % 800);
        const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
        benchmark::DoNotOptimize(mouse_hit_test(p, at.x, at.y, 1, device));
        ++i;
    }
}

}  // namespace
}  // namespace vp

BENCHMARK(vp::BM_ViewPaint)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_ViewPaintDiagram)->Arg(100)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_HitTest)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
