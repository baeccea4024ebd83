// Painting and hit testing a generated labelled diagram through the view's
// own pipeline, each beside a Qt Graphics View scene built in the same
// program: box objects (shape 161) with their labels, a link from every
// object to the next, and a rounded rectangle around every tenth object, on
// one level of a 1280 x 800 canvas; and the gallery document (every kind of
// object, link and shape) tiled to the same sizes.
//
// Two scenes stand beside each diagram:
// - the scene of what the program draws (`scene_ms`, `ratio`, and
//   antialiased `scene_aa_ms`, `ratio_aa`): the whole diagram painted once
//   through the program's own drawing code onto a recording device
//   (scene_recorder.h), every figure it draws becoming the Graphics View
//   item that draws it: a rectangle item per box and filled span, a polygon
//   item per arrowhead and polygon, a path item per polyline, curve, arc
//   and rounded rectangle, an ellipse item per ellipse, a pixmap item per
//   icon and picture at its drawn size, a text item per run of text in the
//   same pixel size and colour, each with the same pen and brush, in device
//   pixels, rendered at one pixel per pixel;
// - the scene of boxes only (`boxes_only_ms`, `ratio_boxes_only`, and
//   antialiased `boxes_only_aa_ms`, `ratio_boxes_only_aa`): for the grid a
//   rectangle with its label per object, a line per link and a rounded
//   rectangle per shape; for the gallery a rectangle with its label per
//   drawn object box, a straight line per link and a rectangle per free
//   shape. It leaves out what the program draws beyond those (arrowheads,
//   routed and curved links, ellipses, arcs, icons, pictures, link labels,
//   further label lines), so it flatters the gallery's figures.
// Labels in both are as many pixels high as the program's (the program's
// object font measured on the canvas after a first paint).
//
// Absolute times on a shared machine vary by half from run to run, so every
// benchmark times the diagram's work and the scene's work alternately in the
// same loop and reports both and their ratio (ours / scene): below 1 means
// faster than the scene. The sizes run from 1,000 to 65,535 objects, so the
// figures also show how each frame scales with the objects off the screen.
// Each figure carries the machine's one-minute load average (`load`) taken
// when it was reported.
//
// Besides repeats of an unchanged frame the benches time the frame after an
// edit (one object moved, then the move undone) and after a one-step scroll,
// each beside the frame at rest in the same loop (`*_over_rest`); opening
// reports the first (cold) open apart from the later (warm) ones.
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
#include <time.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench_main.h"
#include "fakes/stand_ins.h"
#include "scene_recorder.h"
#include "files/load.h"
#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "marking/marked_items.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "platform/canvas.h"
#include "formats/big_blocks.h"
#include "formats/codec.h"
#include "platform/draw_context.h"
#include "platform/message_box.h"
#include "formats/whole_file.h"
#include "store/level_range.h"
#include "store/undo.h"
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
// rounded rectangle (a path) for every shape. Labels are label_units high in
// diagram units (so as many pixels as the program's at the same zoom).
void generate_scene(QGraphicsScene& scene, int objects, int label_units) {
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
    font.setPixelSize(std::max(1, label_units));
    for (int i = 0; i < objects; ++i) {
        const Pnt at = object_place(i, side);
        auto* box = scene.addRect(at.x - 140, -at.y - 45, 280, 90, black, fill);
        auto* label = new QGraphicsSimpleTextItem(QString("Object %1").arg(i + 1), box);
        label->setFont(font);
        label->setPos(at.x - 125, -at.y - label_units / 2);
    }
}

// The program's object labels on a canvas painted at some zoom: their pixel
// height there, and that height in diagram units.
struct LabelSize {
    int pixels = 0;
    int units = 0;
};

LabelSize program_label_size(InteractionContext& p, DrawContext& dc) {
    dc.set_font(obj_font(p, font_kind_object));
    LabelSize s;
    s.pixels = dc.device_font_pixels();
    const Rct one = dc.mapping().to_logical(Rct{0, 0, 1000, 1000});
    const double units_per_pixel = std::abs(double(one.right) - one.left) / 1000.0;
    s.units = int(std::lround(s.pixels * units_per_pixel));
    return s;
}

// The document text tiled until it holds about `objects` objects: each tile
// is the text's objects, links and shapes with their ids moved on by the
// tile's number times the largest id, placed on a grid of tiles.
void generate_tiled(Document& d, const std::string& text, int objects) {
    Document one;
    one.read_text(text);
    uint16_t top_object = 0, top_shape = 0;
    int32_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
    for (const JRec& j : one.j.each()) {
        top_object = std::max(top_object, j.id);
        left = std::min(left, j.x), right = std::max(right, j.x);
        bottom = std::min(bottom, j.y), top = std::max(top, j.y);
    }
    for (const SRec& s : one.s.each()) top_shape = std::max(top_shape, s.id);
    for (const PRec& r : one.p.each()) d.p.append(r);
    for (const QRec& r : one.q.each()) d.q.append(r);
    const int per_tile = std::max<int>(1, int(one.j.size()));
    const int tiles = std::min(std::max(1, (objects + per_tile - 1) / per_tile), 65535 / std::max<int>(top_object, 1));
    const int across = int(std::ceil(std::sqrt(double(tiles))));
    const int32_t w = right - left + 600, h = top - bottom + 600;
    for (int t = 0; t < tiles; ++t) {
        const int32_t dx = (t % across - across / 2) * w, dy = (t / across - across / 2) * h;
        const uint16_t oj = uint16_t(t * top_object), os = uint16_t(std::min(t * int(top_shape), 65535 - int(top_shape)));
        for (JRec j : one.j.each()) {
            j.id = uint16_t(j.id + oj), j.x += dx, j.y += dy;
            d.j.append(std::move(j));
        }
        for (BRec b : one.b.each()) {
            b.from = uint16_t(b.from + oj), b.to = uint16_t(b.to + oj);
            d.b.append(std::move(b));
        }
        for (SRec s : one.s.each()) {
            if (s.id != 0) s.id = uint16_t(s.id + os);
            s.left += dx, s.right += dx, s.top += dy, s.bottom += dy;
            d.s.append(std::move(s));
        }
    }
}

// The boxes-only scene of a document the program drew: a rectangle with its
// label for every recorded object box, a line between the boxes of every
// link and a rectangle for every free shape.
void boxes_of_drawn(QGraphicsScene& scene, InteractionContext& p, int label_units) {
    const QPen black(Qt::black, 0);
    const QBrush fill(QColor(255, 255, 0));
    auto centre = [&](uint16_t id) -> std::optional<QPointF> {
        const std::optional<Rct> r = obj_get_rect(p, id);
        if (!r) return std::nullopt;
        return QPointF((r->left + r->right) / 2.0, -(r->top + r->bottom) / 2.0);
    };
    for (const BRec& b : p.doc.b.each()) {
        const auto a = centre(b.from), z = centre(b.to);
        if (a && z) scene.addLine(QLineF(*a, *z), black);
    }
    for (const SRec& s : p.doc.s.each())
        scene.addRect(QRectF(QPointF(s.left, -s.top), QPointF(s.right, -s.bottom)).normalized(), QPen(Qt::blue, 0));
    QFont font;
    font.setPixelSize(std::max(1, label_units));
    for (const JRec& j : p.doc.j.each()) {
        const std::optional<Rct> r = obj_get_rect(p, j.id);
        if (!r) continue;
        const QRectF box = QRectF(QPointF(r->left, -r->top), QPointF(r->right, -r->bottom)).normalized();
        auto* item = scene.addRect(box, black, fill);
        auto* label = new QGraphicsSimpleTextItem(QString::fromLatin1(j.id_text.data(), qsizetype(j.id_text.size())), item);
        label->setFont(font);
        label->setPos(box.left() + 10, box.center().y() - label_units / 2.0);
    }
}

std::string gallery_text() {
    return read_whole_file(std::string(VORNPAD_FIXTURES) + "/gallery/gallery.vrn");
}

// One diagram with its program, its canvas and its two scenes.
struct Bench {
    vp::test::FilledContext<InteractionContext> scope;
    DiagramRenderer renderer{scope.get()};
    Canvas canvas{canvas_size};
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    // The scene of what the program draws, in the device pixels of the
    // mapping it was recorded with (viewport origin recorded_origin), and
    // the scene of boxes only, in diagram units (Y down).
    QGraphicsScene drawn;
    Pnt recorded_origin;
    int drawn_items = 0;
    QGraphicsScene boxes;
    QImage scene_image{canvas_size, QImage::Format_RGB32};
    // The diagram's background, which the scenes' frames are filled with as
    // the program's is.
    QColor background = Qt::white;
    int objects;

    LabelSize label;

    // The generated diagram, or (with a document text) that text tiled.
    explicit Bench(int n, int zoom_percent, const std::string& tiled = {}) : objects(n) {
        InteractionContext& p = scope.get();
        if (tiled.empty()) generate(p.doc, n);
        else generate_tiled(p.doc, tiled, n);
        p.services.renderer = &renderer;
        view_scroll_command(p, pos_field_zoom, scroll_set, zoom_percent);
        view_paint(p, target);
        label = program_label_size(p, canvas.context());
        background = to_qcolor(obj_palette_color(p, view_background_colour(p)).value_or(colour_white));
        if (tiled.empty()) generate_scene(boxes, n, label.units);
        else boxes_of_drawn(boxes, p, label.units);
        record_drawn();
        for (QGraphicsScene* s : {&drawn, &boxes}) {
            s->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
            // The scene lays out its index from a timer once items stop
            // coming: let it, as a shown scene would have, before anything
            // is timed.
            s->itemsBoundingRect();
        }
        QEventLoop settle;
        QTimer::singleShot(2500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    InteractionContext& p() { return scope.get(); }

    // Paints the base level whole, with the canvas's mapping and nothing
    // left out for lying off the canvas, onto the device that turns it into
    // the scene of what is drawn. The renderer's records are made afresh
    // for it and dropped after, so the next paint of the canvas lays out
    // everything as a first paint does.
    void record_drawn() {
        InteractionContext& p = scope.get();
        bench::SceneRecordingDevice device(drawn, canvas.image());
        {
            DrawContext dc(&device);
            PaintTarget whole{dc, paint_window, canvas_size};
            const Mapping m = canvas.context().mapping();
            renderer.clear_caches();
            dc.set_mapping(m);
            renderer.select_diagram_font(dc);
            view_draw_level(p, whole, view_base_level(p));
            dc.end();
            recorded_origin = m.viewport_org;
        }
        drawn_items = device.items();
        // The canvas's records again, as the first paint left them.
        renderer.clear_caches();
        view_paint(p, target);
    }

    // Kept apart (not inlined), so that a profile can be limited to the
    // frames timed: the program's and the scenes'.
    [[gnu::noinline]] void paint() {
        view_paint(p(), target);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    // The frames after an edit, each apart, so that a profile can tell them
    // from the frame at rest.
    [[gnu::noinline]] void paint_moved() { paint(); }
    [[gnu::noinline]] void paint_undone() { paint(); }
    [[gnu::noinline]] void paint_rest() { paint(); }
    // The diagram rectangle the canvas shows, in the boxes-only scene's
    // coordinates.
    QRectF shown() {
        const Rct r = canvas.context().mapping().to_logical(Rct{0, 0, canvas_size.width(), canvas_size.height()});
        return QRectF(QPointF(r.left, -r.top), QPointF(r.right, -r.bottom));
    }
    // The canvas in the drawn scene's coordinates.
    QRectF shown_drawn() {
        const Pnt org = canvas.context().mapping().viewport_org;
        return QRectF(QPointF(recorded_origin.x - org.x, recorded_origin.y - org.y), QSizeF(canvas_size));
    }
    [[gnu::noinline]] void render(QGraphicsScene& scene, const QRectF& source, bool antialiased) {
        scene_image.fill(background);
        QPainter painter(&scene_image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(canvas_size)), source, Qt::IgnoreAspectRatio);
        painter.end();
        benchmark::DoNotOptimize(scene_image.constBits());
    }
    // The scene of what is drawn, over what the canvas shows now.
    [[gnu::noinline]] void paint_scene() { render(drawn, shown_drawn(), false); }
    [[gnu::noinline]] void paint_scene_smooth() { render(drawn, shown_drawn(), true); }
    void paint_boxes(bool antialiased = false) { render(boxes, shown(), antialiased); }
};

// The zoom that shows the whole diagram, at least the view's smallest (5 %).
int fit_all_zoom(int objects) {
    const int span = grid_side(objects) * spacing + 600;
    return std::max(5, 160000 / span);
}

void report(benchmark::State& state, double ours, double scene, int64_t n, double scene_aa = 0) {
    state.counters["load"] = bench::load_average();
    const double iterations = double(state.iterations());
    state.counters["ours_ms"] = ours / iterations * 1e3;
    state.counters["scene_ms"] = scene / iterations * 1e3;
    state.counters["ratio"] = scene > 0 ? ours / scene : 0.0;
    if (scene_aa > 0) {
        state.counters["scene_aa_ms"] = scene_aa / iterations * 1e3;
        state.counters["ratio_aa"] = ours / scene_aa;
    }
    state.counters["objects"] = double(n);
}

// The boxes-only scene's figures beside the same time of ours.
void report_boxes(benchmark::State& state, double ours, double boxes, double boxes_aa) {
    const double iterations = double(state.iterations());
    state.counters["boxes_only_ms"] = boxes / iterations * 1e3;
    state.counters["boxes_only_aa_ms"] = boxes_aa / iterations * 1e3;
    state.counters["ratio_boxes_only"] = boxes > 0 ? ours / boxes : 0.0;
    state.counters["ratio_boxes_only_aa"] = boxes_aa > 0 ? ours / boxes_aa : 0.0;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The processor time the calling thread has used.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void frame(benchmark::State& state, int zoom, const std::string& tiled = {}) {
    Bench b(int(state.range(0)), zoom, tiled);
    b.paint();
    b.paint_scene();
    b.paint_boxes();
    double ours = 0, scene = 0, scene_aa = 0, boxes = 0, boxes_aa = 0, ours_cpu = 0, scene_cpu = 0;
    for (auto _ : state) {
        const double c0 = thread_seconds();
        const auto t0 = Clock::now();
        b.paint();
        const auto t1 = Clock::now();
        const double c1 = thread_seconds();
        b.paint_scene();
        const auto t2 = Clock::now();
        const double c2 = thread_seconds();
        ours_cpu += c1 - c0;
        scene_cpu += c2 - c1;
        b.paint_scene_smooth();
        const auto t3 = Clock::now();
        b.paint_boxes();
        const auto t4 = Clock::now();
        b.paint_boxes(true);
        const auto t5 = Clock::now();
        ours += seconds(t0, t1);
        scene += seconds(t1, t2);
        scene_aa += seconds(t2, t3);
        boxes += seconds(t3, t4);
        boxes_aa += seconds(t4, t5);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, ours, scene, int64_t(b.p().doc.j.size()), scene_aa);
    report_boxes(state, ours, boxes, boxes_aa);
    // The time the painting thread itself ran: below the frame's time when
    // the paint waited for other threads (the painter's pool for large
    // fills).
    state.counters["ours_cpu_ms"] = ours_cpu / double(state.iterations()) * 1e3;
    state.counters["scene_cpu_ms"] = scene_cpu / double(state.iterations()) * 1e3;
    // With VORNPAD_BENCH_SHOTS naming a folder, the program's frame and the
    // two scenes' frames of the same part go there as pictures, to be looked
    // at side by side.
    if (const char* shots = getenv("VORNPAD_BENCH_SHOTS")) {
        const QString name = QString("%1/%2-%3-").arg(shots, tiled.empty() ? "grid" : "gallery").arg(state.range(0));
        b.paint();
        b.canvas.image().save(name + "program.png");
        b.paint_scene_smooth();
        b.scene_image.save(name + "scene.png");
        b.paint_boxes(true);
        b.scene_image.save(name + "boxes_only.png");
    }
    state.counters["scene_items"] = b.drawn_items;
    state.counters["label_px"] = b.label.pixels;
    state.SetLabel(std::to_string(view_get_position(b.p()).zoom_percent) + " % zoom");
}

// A frame at 100 % (about a hundred objects on the canvas).
void BM_Frame100(benchmark::State& state) { frame(state, 100); }

// The gallery document (every kind of object, link and shape) tiled to about
// that many objects, a frame at 100 %.
void BM_GalleryFrame100(benchmark::State& state) { frame(state, 100, gallery_text()); }

// The object nearest the middle of the canvas.
uint16_t middle_object(Bench& b) {
    const Rct shown = b.canvas.context().mapping().to_logical(Rct{0, 0, canvas_size.width(), canvas_size.height()});
    const int64_t cx = (int64_t(shown.left) + shown.right) / 2, cy = (int64_t(shown.top) + shown.bottom) / 2;
    uint16_t best = 0;
    int64_t best_d = INT64_MAX;
    for (const JRec& j : b.p().doc.j.each()) {
        const int64_t d = std::llabs(j.x - cx) + std::llabs(j.y - cy);
        if (d < best_d) best = j.id, best_d = d;
    }
    return best;
}

// The frame after one object on the canvas is moved (as a drag moves it,
// with its undo step) and the frame after that move is undone, each beside
// the frame at rest painted in the same loop.
void edit_frames(benchmark::State& state, const std::string& tiled) {
    Bench b(int(state.range(0)), 100, tiled);
    b.paint();
    InteractionContext& p = b.p();
    const uint16_t id = middle_object(b);
    // The level range follows every step, as in the program.
    const std::shared_ptr<void> range = level_range_follow(p);
    level_update_range(p);
    double moved = 0, undone = 0, rest = 0, scene = 0, scene_aa = 0, edit = 0;
    for (auto _ : state) {
        const auto e0 = Clock::now();
        p.registry.marked_obj.clear();
        p.registry.marked_obj.append(MarkedIdRec{id});
        {
            UndoStep step(p);
            mark_move_marked(p, 40, 0);
            step.commit(std::string(step_name_move_object));
        }
        p.registry.marked_obj.clear();
        edit += seconds(e0, Clock::now());
        const auto t0 = Clock::now();
        b.paint_moved();
        const auto t1 = Clock::now();
        doc_undo(p);
        const auto t2 = Clock::now();
        b.paint_undone();
        const auto t3 = Clock::now();
        b.paint_rest();
        const auto t4 = Clock::now();
        b.paint_scene();
        const auto t5 = Clock::now();
        b.paint_scene_smooth();
        const auto t6 = Clock::now();
        moved += seconds(t0, t1);
        undone += seconds(t2, t3);
        rest += seconds(t3, t4);
        scene += seconds(t4, t5);
        scene_aa += seconds(t5, t6);
        state.SetIterationTime(seconds(t0, t1) + seconds(t2, t3));
    }
    report(state, moved, scene, int64_t(p.doc.j.size()), scene_aa);
    const double n = double(state.iterations());
    state.counters["undo_ms"] = undone / n * 1e3;
    state.counters["rest_ms"] = rest / n * 1e3;
    // The move itself with its undo step, before its frame.
    state.counters["edit_ms"] = edit / n * 1e3;
    state.counters["moved_over_rest"] = rest > 0 ? moved / rest : 0;
    state.counters["undo_over_rest"] = rest > 0 ? undone / rest : 0;
    state.SetLabel("ours_ms: frame after the move");
}

void BM_FrameAfterEdit(benchmark::State& state) { edit_frames(state, {}); }
void BM_GalleryFrameAfterEdit(benchmark::State& state) { edit_frames(state, gallery_text()); }

// The frame after one step of the scroll bar's arrow (to the right, then
// back), beside the frame at rest in the same loop.
void step_frames(benchmark::State& state, const std::string& tiled) {
    Bench b(int(state.range(0)), 100, tiled);
    b.paint();
    double stepped = 0, rest = 0, scene = 0, scene_aa = 0;
    int step = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view_scroll_command(b.p(), pos_field_x, (step++ % 2) ? 1 : 2, 0);
        b.paint();
        const auto t1 = Clock::now();
        b.paint();
        const auto t2 = Clock::now();
        const auto t3 = Clock::now();
        b.paint_scene();
        const auto t4 = Clock::now();
        b.paint_scene_smooth();
        const auto t5 = Clock::now();
        stepped += seconds(t0, t1);
        rest += seconds(t1, t2);
        scene += seconds(t3, t4);
        scene_aa += seconds(t4, t5);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, stepped, scene, int64_t(b.p().doc.j.size()), scene_aa);
    state.counters["rest_ms"] = rest / double(state.iterations()) * 1e3;
    state.counters["step_over_rest"] = rest > 0 ? stepped / rest : 0;
    state.SetLabel("ours_ms: frame after a one-step scroll");
}

void BM_FrameScrollStep(benchmark::State& state) { step_frames(state, {}); }
void BM_GalleryFrameScrollStep(benchmark::State& state) { step_frames(state, gallery_text()); }

// A frame at 100 % after each scroll by a few objects' widths, forth and
// back: what scrolling the diagram costs, beside the scene painting the
// same part.
void BM_FrameScrolled(benchmark::State& state) {
    Bench b(int(state.range(0)), 100);
    b.paint();
    double ours = 0, scene = 0, scene_aa = 0;
    int step = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view_scroll_command(b.p(), pos_field_x, scroll_set, (step++ % 2) * 3 * spacing + 77);
        b.paint();
        const auto t1 = Clock::now();
        b.paint_scene();
        const auto t2 = Clock::now();
        b.paint_scene_smooth();
        const auto t3 = Clock::now();
        ours += seconds(t0, t1);
        scene += seconds(t1, t2);
        scene_aa += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
    }
    report(state, ours, scene, state.range(0), scene_aa);
}

// A frame zoomed to show the whole diagram.
void BM_FrameFitAll(benchmark::State& state) { frame(state, fit_all_zoom(int(state.range(0)))); }

// What lies under the pointer after a frame at 100 %: the view's hit test
// and the scene's topmost item at the same points, spread over the canvas.
// With `after_edit`, one object on the canvas is moved (with its undo step)
// and the frame painted before each batch, so that the first test of the
// batch brings the grids up to date with the edit.
void hit_tests(benchmark::State& state, bool after_edit) {
    Bench b(int(state.range(0)), 100);
    b.paint();
    const Mapping m = b.canvas.context().mapping();
    const QTransform identity;
    InteractionContext& p = b.p();
    const uint16_t id = middle_object(b);
    // The grids are built once per change of the painted records, as the
    // scene lays out its index once items stop coming: a first test where
    // nothing lies, which passes every step, builds them all before anything
    // is timed.
    benchmark::DoNotOptimize(mouse_hit_test(p, INT32_MAX / 2, INT32_MAX / 2, 1, QPoint(640, 400)));
    double ours = 0, scene = 0, boxes = 0, first = 0;
    int i = 0, step = 0;
    constexpr int batch = 64;
    const QPointF to_drawn = b.shown_drawn().topLeft();
    for (auto _ : state) {
        if (after_edit) {
            p.registry.marked_obj.clear();
            p.registry.marked_obj.append(MarkedIdRec{id});
            {
                UndoStep undo(p);
                mark_move_marked(p, (step++ % 2) ? -40 : 40, 0);
                undo.commit(std::string(step_name_move_object));
            }
            p.registry.marked_obj.clear();
            b.paint();
        }
        const auto t0 = Clock::now();
        Clock::time_point first_done = t0;
        for (int k = 0; k < batch; ++k) {
            const QPoint device(20 + ((i + k) * 37) % 1240, 20 + ((i + k) * 53) % 760);
            const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
            benchmark::DoNotOptimize(mouse_hit_test(p, at.x, at.y, 1, device));
            if (k == 0) first_done = Clock::now();
        }
        const auto t1 = Clock::now();
        first += seconds(t0, first_done);
        for (int k = 0; k < batch; ++k) {
            const QPoint device(20 + ((i + k) * 37) % 1240, 20 + ((i + k) * 53) % 760);
            const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
            benchmark::DoNotOptimize(b.drawn.itemAt(QPointF(device) + to_drawn, identity));
        }
        const auto t2 = Clock::now();
        for (int k = 0; k < batch; ++k) {
            const QPoint device(20 + ((i + k) * 37) % 1240, 20 + ((i + k) * 53) % 760);
            const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
            benchmark::DoNotOptimize(b.boxes.itemAt(QPointF(at.x, -at.y), identity));
        }
        const auto t3 = Clock::now();
        i += batch;
        ours += seconds(t0, t1) / batch;
        scene += seconds(t1, t2) / batch;
        boxes += seconds(t2, t3) / batch;
        state.SetIterationTime(seconds(t0, t1) / batch);
    }
    report(state, ours, scene, state.range(0));
    state.counters["ours_ms"] *= 1e3;  // microseconds: one test is short
    state.counters["scene_ms"] *= 1e3;
    state.counters["boxes_only_us"] = boxes / double(state.iterations()) * 1e6;
    state.counters["ratio_boxes_only"] = boxes > 0 ? ours / boxes : 0.0;
    // The first test of each batch alone (after an edit, the one that brings
    // the grids up to date), beside one itemAt of each scene.
    state.counters["first_us"] = first / double(state.iterations()) * 1e6;
    state.counters["first_over_scene"] = scene > 0 ? first / scene : 0.0;
    state.counters["first_over_boxes_only"] = boxes > 0 ? first / boxes : 0.0;
    state.SetLabel(after_edit ? "us per test, the first after an edit among them" : "us per test");
}

void BM_HitTest(benchmark::State& state) { hit_tests(state, false); }
void BM_HitTestAfterEdit(benchmark::State& state) { hit_tests(state, true); }

// Opening a saved document of that size and painting it for the first time
// (at 100 %); the figure is the time itself, beside reading the same file
// into the scene's items as the baseline.
void BM_OpenAndFirstPaint(benchmark::State& state) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    vp::test::FilledContext<InteractionContext> scope;
    InteractionContext& p = scope.get();
    install_recording_message_boxes();
    p.program_dir = path_from_qstring(dir.path());
    const std::string path = p.program_dir + "/big.vrn";
    generate(p.doc, n);
    p.doc.save(path);
    DiagramRenderer renderer(p);
    p.services.renderer = &renderer;
    Canvas canvas(canvas_size);
    PaintTarget target{canvas.context(), paint_window, canvas_size};
    double ours = 0, scene = 0, cold = -1, warm = 0, cold_open = 0, warm_open = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        doc_open_document(p, path);
        const auto opened = Clock::now();
        view_paint(p, target);
        benchmark::DoNotOptimize(canvas.image().constBits());
        const auto t1 = Clock::now();
        if (cold < 0) cold = seconds(t0, t1), cold_open = seconds(t0, opened);
        else warm += seconds(t0, t1), warm_open += seconds(t0, opened);
        {
            QGraphicsScene s;
            generate_scene(s, n, 30);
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
    // The first open of the run touches its memory for the first time; the
    // later ones reuse what the earlier left.
    state.counters["cold_ms"] = cold * 1e3;
    state.counters["cold_open_ms"] = cold_open * 1e3;
    if (state.iterations() > 1) {
        state.counters["warm_ms"] = warm / double(state.iterations() - 1) * 1e3;
        state.counters["warm_open_ms"] = warm_open / double(state.iterations() - 1) * 1e3;
    }
}

// The heap a diagram of that size holds once painted, beside the heap of the
// scene of the same items (megabytes; the iteration time means nothing).
void BM_Memory(benchmark::State& state) {
    const int n = int(state.range(0));
    double ours = 0, scene = 0;
    for (auto _ : state) {
        // The heap and the big blocks that large tables take beside it.
        const size_t before = mallinfo2().uordblks + big_blocks_in_use();
        {
            auto b = std::make_unique<vp::test::FilledContext<InteractionContext>>();
            InteractionContext& p = b->get();
            generate(p.doc, n);
            DiagramRenderer renderer(p);
            p.services.renderer = &renderer;
            Canvas canvas(canvas_size);
            PaintTarget target{canvas.context(), paint_window, canvas_size};
            view_paint(p, target);
            ours = double(mallinfo2().uordblks + big_blocks_in_use() - before) / 1e6;
        }
        const size_t middle = mallinfo2().uordblks;
        {
            QGraphicsScene s;
            generate_scene(s, n, 30);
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
    state.counters["load"] = bench::load_average();
}

}  // namespace
}  // namespace vp

// The iteration time is the diagram's alone, so the counts are fixed: a time
// budget would run the slower scene for as long again many times over.
#define SIZES ->Arg(1000)->Arg(5000)->Arg(20000)->Arg(65535)->UseManualTime()
#define EDIT_SIZES ->Arg(1000)->Arg(20000)->Arg(65535)->UseManualTime()
BENCHMARK(vp::BM_Frame100) SIZES->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_GalleryFrame100) EDIT_SIZES->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameAfterEdit) EDIT_SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_GalleryFrameAfterEdit) EDIT_SIZES->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameScrollStep) EDIT_SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_GalleryFrameScrollStep) EDIT_SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameScrolled) SIZES->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_FrameFitAll) SIZES->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_HitTest) SIZES->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(vp::BM_HitTestAfterEdit) EDIT_SIZES->Iterations(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(vp::BM_OpenAndFirstPaint)->Arg(65535)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(vp::BM_Memory)->Arg(65535)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) { return vp::bench::run_benchmarks<QApplication>(argc, argv); }
