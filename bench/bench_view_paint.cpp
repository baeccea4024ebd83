// Painting and hit testing a generated labelled diagram through the view's
// own pipeline, each beside a Qt Graphics View scene of the same items built
// in the same program: box objects (shape 161) with their labels, a link from
// every object to the next, and a rounded rectangle around every tenth
// object, on one level of a 1280 x 800 canvas.
//
// Absolute times on a shared machine vary by half from run to run, so every
// benchmark times the diagram's work and the scene's work alternately in the
// same loop and reports both and their ratio (ours / scene): below 1 means
// faster than the scene. The sizes run from 1,000 to 65,535 objects, so the
// figures also show how each frame scales with the objects off the screen.
#include <QApplication>
#include <QEventLoop>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "files/load.h"
#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "platform/canvas.h"
#include "platform/codec.h"
#include "platform/draw_context.h"
#include "platform/message_box.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize canvas_size(1280, 800);
constexpr int32_t spacing = 200;

int grid_side(int objects) { return int(std::ceil(std::sqrt(double(objects)))); }

Pnt object_place(int i, int side) { return {(i % side - side / 2) * spacing, (i / side - side / 2) * spacing}; }

// The generated document: objects on a square grid around the origin, each
// linked to the next, and shapes framing every tenth object.
void generate(Document& d, int objects) {
    const int side = grid_side(objects);
    for (int i = 0; i < objects; ++i) {
        JRec j;
        j.id = uint16_t(i + 1);
        j.id_text = "Object " + std::to_string(i + 1);
        j.level = 1;
        const Pnt at = object_place(i, side);
        j.x = at.x;
        j.y = at.y;
        j.colour = 14;
        j.shape = 161;
        j.size = 15;
        d.j.append(std::move(j));
    }
    for (int i = 0; i < objects; ++i)
        d.b.append(BRec{uint16_t(i + 1), uint16_t((i + 1) % objects + 1), 0, 0, 0, 0, ""});
    for (int i = 0; i < objects / 10; ++i) {
        const Pnt at = object_place(i * 10, side);
        d.s.append(SRec{uint16_t(i + 1), 2, 1, 0, 0, at.x - 110, at.y + 60, at.x + 110, at.y - 60});
    }
}

// The same items as a Graphics View scene, in scene coordinates (Y down):
// a rectangle with its label for every object, a line for every link and a
// rounded rectangle (a path) for every shape.
void generate_scene(QGraphicsScene& scene, int objects) {
    const int side = grid_side(objects);
    const QPen black(Qt::black, 0);
    const QBrush fill(QColor(255, 255, 0));
    for (int i = 0; i < objects; ++i) {
        const Pnt at = object_place((i + 1) % objects, side), from = object_place(i, side);
        scene.addLine(from.x, -from.y, at.x, -at.y, black);
    }
    for (int i = 0; i < objects / 10; ++i) {
        const Pnt at = object_place(i * 10, side);
        QPainterPath path;
        path.addRoundedRect(QRectF(at.x - 110, -at.y - 60, 220, 120), 20, 20);
        scene.addPath(path, QPen(Qt::blue, 0));
    }
    QFont font;
    font.setPixelSize(75);
    for (int i = 0; i < objects; ++i) {
        const Pnt at = object_place(i, side);
        auto* box = scene.addRect(at.x - 140, -at.y - 45, 280, 90, black, fill);
        auto* label = new QGraphicsSimpleTextItem(QString("Object %1").arg(i + 1), box);
        label->setFont(font);
        label->setPos(at.x - 125, -at.y - 40);
    }
}

// One diagram with its program, its canvas and its scene.
struct Bench {
    RunningContext<InteractionContext> scope;
    DiagramRenderer renderer{scope.get()};
    Canvas canvas{canvas_size};
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    QGraphicsScene scene;
    QImage scene_image{canvas_size, QImage::Format_RGB32};
    int objects;

    explicit Bench(int n, int zoom_percent) : objects(n) {
        InteractionContext& p = scope.get();
        generate(p.doc, n);
        p.services.renderer = &renderer;
        view_scroll_command(p, pos_field_zoom, scroll_set, zoom_percent);
        generate_scene(scene, n);
        scene.setItemIndexMethod(QGraphicsScene::BspTreeIndex);
        // The scene lays out its index from a timer once items stop coming:
        // let it, as a shown scene would have, before anything is timed.
        scene.itemsBoundingRect();
        QEventLoop settle;
        QTimer::singleShot(2500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    InteractionContext& p() { return scope.get(); }

    void paint() {
        view_paint(p(), target);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    // The diagram rectangle the canvas shows, in scene coordinates.
    QRectF shown() {
        const Rct r = canvas.context().mapping().to_logical(Rct{0, 0, canvas_size.width(), canvas_size.height()});
        return QRectF(QPointF(r.left, -r.top), QPointF(r.right, -r.bottom));
    }
    void paint_scene(const QRectF& source) {
        scene_image.fill(Qt::white);
        QPainter painter(&scene_image);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(canvas_size)), source, Qt::IgnoreAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(scene_image.constBits());
    }
};

// The zoom that shows the whole diagram, at least the view's smallest (5 %).
int fit_all_zoom(int objects) {
    const int span = grid_side(objects) * spacing + 600;
    return std::max(5, 160000 / span);
}

void report(benchmark::State& state, double ours, double scene, int64_t n) {
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours / iterations * 1e3;
    state.counters["scene_ms"] = scene / iterations * 1e3;
    state.counters["ratio"] = scene > 0 ? ours / scene : 0.0;
    state.counters["objects"] = double(n);
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void frame(benchmark::State& state, int zoom) {
    Bench b(int(state.range(0)), zoom);
    b.paint();
    const QRectF source = b.shown();
    b.paint_scene(source);
    double ours = 0, scene = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.paint();
        const auto t1 = Clock::now();
        b.paint_scene(source);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        scene += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, ours, scene, state.range(0));
    state.SetLabel(std::to_string(view_get_position(b.p()).zoom_percent) + " % zoom");
}

// A frame at 100 % (about a hundred objects on the canvas).
void BM_Frame100(benchmark::State& state) { frame(state, 100); }

// A frame at 100 % after each scroll by a few objects' widths, forth and
// back: what scrolling the diagram costs, beside the scene painting the
// same part.
void BM_FrameScrolled(benchmark::State& state) {
    Bench b(int(state.range(0)), 100);
    b.paint();
    double ours = 0, scene = 0;
    int step = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view_scroll_command(b.p(), pos_field_x, scroll_set, (step++ % 2) * 3 * spacing + 77);
        b.paint();
        const auto t1 = Clock::now();
        b.paint_scene(b.shown());
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        scene += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, ours, scene, state.range(0));
}

// A frame zoomed to show the whole diagram.
void BM_FrameFitAll(benchmark::State& state) { frame(state, fit_all_zoom(int(state.range(0)))); }

// What lies under the pointer after a frame at 100 %: the view's hit test
// and the scene's topmost item at the same points, spread over the canvas.
void BM_HitTest(benchmark::State& state) {
    Bench b(int(state.range(0)), 100);
    b.paint();
    const Mapping m = b.canvas.context().mapping();
    const QTransform identity;
    // The grids are built once per change of the painted records, as the
    // scene lays out its index once items stop coming: the first test builds
    // them before anything is timed.
    benchmark::DoNotOptimize(mouse_hit_test(b.p(), 0, 0, 1, QPoint(640, 400)));
    double ours = 0, scene = 0;
    int i = 0;
    constexpr int batch = 64;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < batch; ++k) {
            const QPoint device(20 + ((i + k) * 37) % 1240, 20 + ((i + k) * 53) % 760);
            const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
            benchmark::DoNotOptimize(mouse_hit_test(b.p(), at.x, at.y, 1, device));
        }
        const auto t1 = Clock::now();
        for (int k = 0; k < batch; ++k) {
            const QPoint device(20 + ((i + k) * 37) % 1240, 20 + ((i + k) * 53) % 760);
            const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
            benchmark::DoNotOptimize(b.scene.itemAt(QPointF(at.x, -at.y), identity));
        }
        const auto t2 = Clock::now();
        i += batch;
        ours += seconds(t0, t1) / batch;
        scene += seconds(t1, t2) / batch;
        state.SetIterationTime(seconds(t0, t1) / batch);
    }
    report(state, ours, scene, state.range(0));
    state.counters["ours_ms"] *= 1e3;  // microseconds: one test is short
    state.counters["scene_ms"] *= 1e3;
    state.SetLabel("us per test");
}

// Opening a saved document of that size and painting it for the first time
// (at 100 %); the figure is the time itself, beside reading the same file
// into the scene's items as the baseline.
void BM_OpenAndFirstPaint(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    RunningContext<InteractionContext> scope;
    InteractionContext& p = scope.get();
    install_recording_message_boxes();
    p.program_dir = from_qstring(dir.path());
    const std::string path = p.program_dir + "/big.vrn";
    generate(p.doc, n);
    p.doc.save(path);
    DiagramRenderer renderer(p);
    p.services.renderer = &renderer;
    Canvas canvas(canvas_size);
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    double ours = 0, scene = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        doc_open_document(p, path);
        view_paint(p, target);
        benchmark::DoNotOptimize(canvas.image().constBits());
        const auto t1 = Clock::now();
        {
            QGraphicsScene s;
            generate_scene(s, n);
            QImage image(canvas_size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            s.render(&painter, QRectF(QPointF(0, 0), QSizeF(canvas_size)), QRectF(-1280, -800, 2560, 1600));
        }
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        scene += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, ours, scene, n);
}

// The heap a diagram of that size holds once painted, beside the heap of the
// scene of the same items (megabytes; the iteration time means nothing).
void BM_Memory(benchmark::State& state) {
    const int n = int(state.range(0));
    double ours = 0, scene = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        {
            auto b = std::make_unique<RunningContext<InteractionContext>>();
            InteractionContext& p = b->get();
            generate(p.doc, n);
            DiagramRenderer renderer(p);
            p.services.renderer = &renderer;
            Canvas canvas(canvas_size);
            PaintTarget target{canvas.context(), paint_window, canvas_size};
            view_paint(p, target);
            ours = double(mallinfo2().uordblks - before) / 1e6;
        }
        const size_t middle = mallinfo2().uordblks;
        {
            QGraphicsScene s;
            generate_scene(s, n);
            s.itemsBoundingRect();
            QImage image(canvas_size, QImage::Format_RGB32);
            QPainter painter(&image);
            s.render(&painter, QRectF(QPointF(0, 0), QSizeF(canvas_size)), QRectF(-1280, -800, 2560, 1600));
            painter.end();
            scene = double(mallinfo2().uordblks - middle) / 1e6;
        }
        state.SetIterationTime(1.0);
    }
    state.counters["ours_MB"] = ours;
    state.counters["scene_MB"] = scene;
    state.counters["ratio"] = scene > 0 ? ours / scene : 0.0;
}

}  // namespace
}  // namespace vp

// The iteration time is the diagram's alone, so the counts are fixed: a time
// budget would run the slower scene for as long again many times over.
#define SIZES ->Arg(1000)->Arg(5000)->Arg(20000)->Arg(65535)->UseManualTime()
BENCHMARK(vp::BM_Frame100) SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameScrolled) SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameFitAll) SIZES->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_HitTest) SIZES->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(vp::BM_OpenAndFirstPaint)->Arg(65535)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_Memory)->Arg(65535)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
