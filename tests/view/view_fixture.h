// A view window that records what the view asks of it, a renderer that
// records the order of its calls, and a fixture that registers the window.
#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/draw_context.h"
#include "test_support.h"
#include "view/context.h"
#include "view/level_renderer.h"
#include "view/view_events.h"
#include "view/view_services.h"
#include "view/view_window.h"

namespace vp::test {

// Each request of the view ends in a public field: a count, a list entry or the last value set. A
// test drives the view and then compares the fields. A list keeps the order within its own kind of
// request, but the order between kinds, such as a scroll before a repaint, is not recorded.
class RecordingWindow : public ViewWindow {
public:
    // The canvas is made from the same size that client_size() reports. A test that assigns size_
    // later changes only the report and leaves canvas_ as it was constructed.
    explicit RecordingWindow(QSize size = {800, 600}, int32_t screen = 1024) : size_(size), screen_(screen), canvas_(size) {}

    QSize client_size() const override { return size_; }
    int32_t screen_width() const override { return screen_; }
    DrawContext& draw_context() override { return canvas_.context(); }
    void invalidate() override { ++whole; }
    void invalidate_rect(const QRect& r) override { rects.push_back(r); }
    void show_area(const QRect& r) override { shown.push_back(r); }
    void show_feedback() override { ++feedback_shown; }
    void scroll_pixels(int32_t dx, int32_t dy) override { scrolls.push_back({dx, dy}); }
    void set_scroll_range(bool vertical, int32_t min, int32_t max) override {
        // The direction is stored first as 1 or 0, so a vertical range from 0 to 100 is recorded
        // as {1, 0, 100}.
        ranges.push_back({int(vertical), min, max});
    }
    // Index 1 is the vertical bar and index 0 the horizontal one; a new position replaces the one
    // before.
    void set_scroll_thumb(bool vertical, int32_t pos) override { thumb[vertical ? 1 : 0] = pos; }
    void capture_mouse() override { captured = true; }
    void release_mouse() override { captured = false; }
    QPoint pointer_position() const override { return {}; }
    // Client and screen coordinates are the same here, so a test needs no offset between them.
    QPoint client_to_screen(QPoint client) const override { return client; }
    void set_pointer(int32_t n) override { pointer = n; }
    void synthetic_mouse(int32_t flag, int32_t dx, int32_t dy) override { synthetic.push_back({flag, dx, dy}); }
    // The ids count up from 1, whatever the interval. No clock runs behind them, so a test has to
    // deliver a timer's tick itself.
    int32_t start_timer(int32_t) override { return ++next_timer; }
    void kill_timer(int32_t id) override { killed.push_back(id); }
    std::vector<std::string> dropped_files() const override { return {}; }
    void set_focus() override {}

    Canvas& canvas() { return canvas_; }

    QSize size_;
    int32_t screen_;
    Canvas canvas_;
    int whole = 0;
    int feedback_shown = 0;
    std::vector<QRect> rects;
    std::vector<QRect> shown;
    std::vector<std::pair<int, int>> scrolls;
    std::vector<std::vector<int>> ranges;
    std::vector<std::vector<int>> synthetic;
    int thumb[2] = {0, 0};
    bool captured = false;
    int pointer = 0;
    int next_timer = 0;
    std::vector<int> killed;
};

// Records each call with the level and the window extent in force (the
// diagram units that span the client height: larger for a smaller picture).
class RecordingRenderer : public LevelRenderer {
public:
    void clear_caches() override { calls.push_back("clear"); }
    void draw_background(DrawContext& dc, int32_t pattern, int32_t kind) override {
        log(dc, "background " + std::to_string(pattern) + " " + std::to_string(kind));
    }
    void draw_overlay(DrawContext& dc, int32_t pattern) override { log(dc, "overlay " + std::to_string(pattern)); }
    void select_diagram_font(DrawContext&) override { calls.push_back("font"); }
    void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t) override {
        log(dc, "objects " + std::to_string(level));
        // The hook runs after the call is logged, so anything it causes to be logged stands after
        // the "objects" entry.
        if (items) items(dc, level);
    }
    void draw_shapes(DrawContext& dc, int32_t level) override { log(dc, "shapes " + std::to_string(level)); }
    void draw_points(DrawContext& dc, int32_t level) override { log(dc, "points " + std::to_string(level)); }
    void draw_frames(DrawContext&) override { calls.push_back("frames"); }
    DrawnReach drawn_object_reach(uint16_t id) const override {
        // A linear search in which the first entry with the id wins. An id the test has not listed
        // gets a default DrawnReach.
        for (auto& [i, r] : object_reach)
            if (i == id) return DrawnReach{DrawnReach::Kind::within, r};
        return DrawnReach{};
    }
    DrawnReach drawn_link_reach(uint16_t, uint16_t) const override { return DrawnReach{}; }
    DrawnReach drawn_shape_reach(uint16_t id) const override {
        for (auto& [i, r] : shape_reach)
            if (i == id) return DrawnReach{DrawnReach::Kind::within, r};
        return DrawnReach{};
    }

    // What it draws as a level's links and objects, when set.
    std::function<void(DrawContext&, int32_t level)> items;

    // Only the drawing calls that pass through here have an extent. "clear", "font" and "frames"
    // go to calls alone, so the two lists do not share indices and extent_at("font") gives -1.
    void log(DrawContext& dc, const std::string& what) {
        calls.push_back(what);
        extents.push_back({what, dc.mapping().window_ext.y});
    }
    // The window extent in force at the first call named what.
    int32_t extent_at(const std::string& what) const {
        // The earliest entry wins: after two paints with the same call, the extent is that of the
        // first, unless the test clears extents between them.
        for (auto& [w, e] : extents)
            if (w == what) return e;
        return -1;
    }

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, int32_t>> extents;
    // Where the last paint's drawing of an object and a shape reached.
    std::vector<std::pair<uint16_t, Rct>> object_reach;
    std::vector<std::pair<uint16_t, Rct>> shape_reach;
};

// The base depends on Context, so its members are reached through this->; without it the names
// would not be looked up there.
template <class Context>
class ViewTestOn : public ContextTest<Context> {
protected:
    ViewTestOn() {
        view_install_services(this->prog());
        view_register(this->prog(), &window);
        // Set after view_install_services, so the recorder is what stays in the slot whatever that
        // call puts there.
        this->prog().services.renderer = &renderer;
    }
    // The body runs before the members are destroyed, so the view is unregistered while the window
    // whose address it was given still exists.
    ~ViewTestOn() override { view_unregister(this->prog()); }

    RecordingWindow window;
    RecordingRenderer renderer;
};

using ViewTest = ViewTestOn<ViewContext>;

}  // namespace vp::test
