// A started main window whose tool tips run on recorded timers and a
// pointer the test places: a test fires the tip delay by hand.
#pragma once

#include <QApplication>

#include <map>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "furniture/context.h"
#include "furniture/tool_tip.h"

namespace vp::test {

class RecordingTipPorts : public TipPorts {
public:
    int32_t start_timer(int32_t ms) override {
        if (refuse_timers) return 0;
        live[next_id] = ms;
        return next_id++;
    }
    void kill_timer(int32_t id) override { live.erase(id); }
    QPoint pointer() override { return at; }
    QSize screen_size() override { return screen; }
    // Six pixels a character, 13 high.
    QSize text_extent(const std::string& text) override { return QSize(6 * int(text.size()), 13); }
    QWidget* open_window(const QRect& rect, const std::string& text, bool object_tip) override {
        opened.push_back({rect, text, object_tip});
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    }

    struct Opened {
        QRect rect;
        std::string text;
        bool object_tip;
    };
    std::map<int32_t, int32_t> live;
    std::vector<Opened> opened;
    QPoint at{100, 100};
    QSize screen{1280, 900};
    bool refuse_timers = false;
    int32_t next_id = 1;
};

class ToolsTest : public ShellTest {
protected:
    void SetUp() override {
        prog().services.tip_ports = &ports;
        window_ = start();
        ASSERT_TRUE(window_);
        window_->show();
        window_->resize(900, 600);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        prog().services.tip_ports = nullptr;
    }
    // The one pending tip timer; 0 when none runs.
    int32_t tip_timer() const { return ports.live.size() == 1 ? ports.live.begin()->first : 0; }
    static Event mouse_at(EventKind kind, QPoint at, int buttons = mouse_left) {
        Event e = Event::of(kind);
        e.point = at;
        e.buttons = buttons;
        return e;
    }

    RecordingTipPorts ports;
    std::unique_ptr<MainWindow> window_;
};

}  // namespace vp::test
