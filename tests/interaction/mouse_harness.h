// Drives the real view widget offscreen with Qt mouse events and records
// what the mouse handling asks of its neighbours: the commands it sends,
// the menus it opens, the status texts, the object actions. The view is
// placed so that the diagram origin lies in the client's centre; at() turns
// a diagram point into the client point that the view maps onto it.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "compute/context.h"
#include "fakes/current_tools.h"
#include "fakes/status_follower.h"
#include "files/furniture_service.h"
#include "interaction/context.h"
#include "interaction/mouse_handler.h"
#include "interaction/mouse_ports.h"
#include "objects/object_cache.h"
#include "platform/cursors.h"
#include "platform/draw_context.h"
#include "store/shell_service.h"
#include "object_builder.h"
#include "object_points.h"
#include "test_support.h"
#include "view/view_factory.h"
#include "view/view_widget.h"

namespace vp::test {

class RecordingShell : public ShellService {
public:
    bool app_send_menu_command(int32_t id) override {
        commands.push_back(id);
        return true;
    }
    bool act_perform_object_action(int32_t code, uint16_t id, const std::string& arg) override {
        actions.push_back({code, id, arg});
        return true;
    }
    struct Action {
        int32_t code;
        uint16_t id;
        std::string arg;
    };
    std::vector<int32_t> commands;
    std::vector<Action> actions;
};

class RecordingFurniture : public FurnitureService {
public:
    void follow(StoreContext& p) {
        follow_.follow(p, [this](int32_t area, int32_t value) { refreshed.emplace_back(area, value); });
    }
    void status_show_text(const std::string& text) override { texts.push_back(text); }
    void toolbox_select(int32_t, int32_t) override {}
    void tbar_take_document_colour() override {}
    void textbox_take_text() override {}
    std::optional<std::string> textbox_pending_text() override { return std::nullopt; }

    std::vector<std::pair<int32_t, int32_t>> refreshed;
    std::vector<std::string> texts;

private:
    test::StatusFollower follow_;
};

// Records each menu shown and answers the command scripted for it (0: the
// menu was closed without a choice).
class RecordingMenus : public MenuPresenter {
public:
    int32_t popup_menu(int32_t menu_id, QPoint at) override {
        shown.push_back({menu_id, at});
        return answer;
    }
    struct Shown {
        int32_t menu;
        QPoint at;
    };
    std::vector<Shown> shown;
    int32_t answer = 0;
};

// Records each list offered and answers the position scripted for it
// (nothing: Cancel).
class RecordingLists : public ListPrompter {
public:
    std::optional<int32_t> choose_from_list(const std::string& title, const std::vector<std::string>& items,
                                            int32_t selected) override {
        shown.push_back({title, items, selected});
        return answer;
    }
    struct Shown {
        std::string title;
        std::vector<std::string> items;
        int32_t selected;
    };
    std::vector<Shown> shown;
    std::optional<int32_t> answer;
};

// A clock whose waits only advance its own time.
class FakeClock : public MouseClock {
public:
    int64_t now_ms() override { return now; }
    void wait_centiseconds(int32_t n) override {
        waits.push_back(n);
        now += 10 * n;
    }
    void process_events() override { QCoreApplication::processEvents(); }
    int64_t now = 1000;
    std::vector<int32_t> waits;
};

// The interaction's context with the computation's beside it, as the
// program holds them, so that a test can run Recompute where a gesture asks
// for it.
struct MouseServices : virtual InteractionServices, virtual ComputeServices {
    VP_EACH_SLOT(InteractionServices::each_slot(f); ComputeServices::each_slot(f);)
};

struct MouseContext : virtual InteractionContext, virtual ComputeContext {
    VP_BOUND_SERVICES(MouseContext, MouseServices)
};

class MouseHarness : public ContextTest<MouseContext> {
protected:
    MouseHarness() {
        prog().services.shell = &shell;
        prog().services.furniture = &furniture;
        furniture.follow(prog());
        prog().services.menu_presenter = &menus;
        prog().services.mouse_clock = &clock;
        prog().services.list_prompter = &lists;
        mouse_install(prog());
        // The document the test builds stays: the view does not load one.
        prog().registry.suspend_consult.append(ViewFlagRec{});
        main.resize(900, 700);
    }
    ~MouseHarness() override { view_destroy(prog()); }

    // Creates the view and paints it once, so that the hit test finds what
    // the document holds.
    void show() {
        view = dynamic_cast<ViewWidget*>(view_create(prog(), &main));
        ASSERT_NE(view, nullptr);
        paint();
    }
    void paint() {
        view->invalidate();
        view->client()->grab();
    }
    QWidget* client() const { return view->client(); }
    // The drawing tool a toolbox would have recorded (0 the plain pointer).
    void drawing_tool(int32_t tool) { set_current_tools(prog(), {{1, tool}}); }

    // A point of an object's grab band (the left part of its box, clear of
    // its handles) and of its action area (its middle).
    QPoint grab(uint16_t id) { return grab_point(prog(), *view, id); }
    QPoint middle(uint16_t id) { return middle_point(prog(), *view, id); }

    QPoint at(int32_t x, int32_t y) const { return view_point(*view, x, y); }

    void send(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m) {
        QMouseEvent e(t, QPointF(p), QPointF(client()->mapToGlobal(p)), b, held, m);
        QCoreApplication::sendEvent(client(), &e);
    }
    // Puts the pointer over a client point (what the handling reads as the
    // pointer's position now).
    void point_at(QPoint p) { QCursor::setPos(client()->mapToGlobal(p)); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        send(QEvent::MouseButtonPress, p, b, b, m);
    }
    void drag_to(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        send(QEvent::MouseMove, p, Qt::NoButton, held, m);
    }
    void hover(QPoint p, Qt::KeyboardModifiers m = {}) { send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, m); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        send(QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
    }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        press(p, b, m);
        release(p, b, m);
    }

    uint16_t object(uint16_t id, int32_t x, int32_t y, int32_t action = 0, int32_t level = 1) {
        return test::object(id).level(level).at(x, y).colour(3).shape(shape_box).size(25).action(action).add_to(
            prog().doc);
    }
    void link(uint16_t from, uint16_t to, const std::string& label = "") {
        BRec b;
        b.from = from;
        b.to = to;
        b.label = label;
        prog().doc.b.append(b);
    }
    void shape(uint16_t id, int32_t kind, const Rct& r, int32_t fill_pen = 0) {
        SRec s;
        s.id = id;
        s.kind = kind;
        s.level = 1;
        s.curve_colour = 4;
        s.fill_pen = fill_pen;
        s.left = r.left, s.top = r.top, s.right = r.right, s.bottom = r.bottom;
        prog().doc.s.append(s);
    }

    std::vector<uint16_t> marked_objects() {
        std::vector<uint16_t> ids;
        for (const MarkedIdRec& m : prog().registry.marked_obj.each()) ids.push_back(m.id);
        return ids;
    }
    std::vector<uint16_t> marked_shapes() {
        std::vector<uint16_t> ids;
        for (const MarkedIdRec& m : prog().registry.marked_shape.each()) ids.push_back(m.id);
        return ids;
    }
    std::vector<std::pair<uint16_t, uint16_t>> marked_links() {
        std::vector<std::pair<uint16_t, uint16_t>> ids;
        for (const MarkedLinkRec& m : prog().registry.marked_link.each()) ids.push_back({m.from, m.to});
        return ids;
    }
    int32_t cursor() const { return platform_cursor_of(client()); }

    QMainWindow main;
    RecordingShell shell;
    RecordingFurniture furniture;
    RecordingMenus menus;
    RecordingLists lists;
    FakeClock clock;
    ViewWidget* view = nullptr;
};

}  // namespace vp::test
