// A started main window whose status window runs on recorded timers and
// menus: a test fires the ticker's ticks by hand and chooses the context
// menu's command.
#pragma once

#include <QApplication>

#include <map>
#include <vector>

#include "app/shell_fixture.h"
#include "furniture/context.h"
#include "furniture/status_ports.h"
#include "furniture/status_table.h"
#include "furniture/status_window.h"
#include "object_builder.h"

namespace vp::test {

class RecordingStatusPorts : public StatusPorts {
public:
    int32_t start_timer(int32_t ms) override {
        live[next_id] = ms;
        started.push_back(ms);
        return next_id++;
    }
    void kill_timer(int32_t id) override { live.erase(id); }
    int32_t popup_menu(int32_t menu_id, QPoint) override {
        menus.push_back(menu_id);
        if (during_menu) during_menu();
        return choice;
    }

    std::map<int32_t, int32_t> live;  // timer id -> period
    std::vector<int32_t> started;     // the periods, in order
    std::vector<int32_t> menus;
    int32_t choice = 0;
    std::function<void()> during_menu;
    int32_t next_id = 1;
};

// Puts an object of the level into the document, 30 units apart by id.
inline void add_object(Program& p, uint16_t id, int32_t level) {
    object(id).label("o" + std::to_string(id)).level(level).at(30 * id, 0).size(15).flags(1).add_to(p.doc);
}

class StatusTest : public ShellTest {
protected:
    void SetUp() override {
        prog().services.status_ports = &ports;
        window_ = start();
        ASSERT_TRUE(window_);
        window_->show();
        window_->resize(800, 600);
        QCoreApplication::processEvents();
        status = status_window(prog());
        ASSERT_TRUE(status);
        boxes().shown.clear();
    }
    void TearDown() override {
        window_.reset();
        prog().services.status_ports = nullptr;
    }
    // The one ticker timer that runs; 0 when none does.
    int32_t ticker_timer() const { return ports.live.size() == 1 ? ports.live.begin()->first : 0; }
    bool tick() { return status->deliver(Event::timer(ticker_timer())); }
    int32_t period() const { return ports.live.size() == 1 ? ports.live.begin()->second : 0; }
    // A click of the left button on the area id: press and release on it.
    void click_area(int32_t id) {
        const StatusButtonRec* row = status_area(prog().status, id);
        ASSERT_TRUE(row);
        const QPoint at = status_area_rect(*row, status->width()).center();
        Event down = Event::of(e_mousedown);
        down.point = at;
        down.buttons = mouse_left;
        ASSERT_TRUE(status->deliver(down));
        Event up = Event::of(e_mouseup);
        up.point = at;
        up.buttons = mouse_left;
        ASSERT_TRUE(status->deliver(up));
    }
    Event right_click(QPoint at) {
        Event e = Event::of(e_mousedown);
        e.point = at;
        e.buttons = mouse_right;
        return e;
    }

    RecordingStatusPorts ports;
    std::unique_ptr<MainWindow> window_;
    StatusWindow* status = nullptr;
};

}  // namespace vp::test
