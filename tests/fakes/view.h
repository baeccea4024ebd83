// Stand-ins for the diagram view as the store asks for it: its position and
// mapping (RecordingView), its user events (RecordingViewEdit) and its window
// (RecordingViewWindow). Each keeps what it is told and records what it is
// asked.
#pragma once

#include <QPoint>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "store/context.h"
#include "store/drawing_service.h"
#include "store/notifier.h"
#include "store/view_edit_service.h"
#include "store/view_service.h"
#include "store/view_window_service.h"

namespace vp::test {

class RecordingView : public ViewService, public DrawingService {
public:
    ViewPosition view_get_position() override { return pos; }
    void view_set_position(int32_t level, int32_t x, int32_t y) override {
        pos.level = level;
        pos.x = x;
        pos.y = y;
        ++sets;
    }
    // Records and applies the commands that set a field (scroll_set), and
    // the stored zoom set as it is (scroll_thumb_position).
    void view_scroll_command(int32_t field, int32_t code, int32_t value) override {
        const bool stored_zoom = code == scroll_thumb_position && field == pos_field_zoom;
        if (code != scroll_set && !stored_zoom) return;
        scroll_commands.emplace_back(field, value);
        if (field == pos_field_level) pos.level = value;
        if (field == pos_field_zoom) {
            pos.zoom = stored_zoom ? value : value * 100;
            pos.zoom_percent = zoom_whole_percent(pos.zoom);
        }
    }
    bool view_set_focus() override { return true; }
    // Counts the whole-view repaints the store's announcements ask for, as
    // the view does.
    void follow(StoreContext& p) {
        follow_ = StoreSubscription(p.notifier, change_drawing, [this](uint32_t, int32_t) { ++invalidated; });
    }
    QPoint draw_point_to_device(QPoint diagram_point) override {
        return to_device ? to_device(diagram_point) : diagram_point;
    }

    ViewPosition pos{0, 0, 0, 100, 10000};
    int sets = 0;                                              // calls of view_set_position
    std::vector<std::pair<int32_t, int32_t>> scroll_commands;  // (field, value) of every command applied
    int invalidated = 0;  // repaints of the whole view (announcements of change_drawing)
    std::function<QPoint(QPoint)> to_device;  // the mapping; none maps a point to itself

private:
    StoreSubscription follow_;
};

class RecordingViewEdit : public ViewEditService {
public:
    int32_t view_send(int32_t code, int32_t param) override {
        sent.emplace_back(code, param);
        return 0;
    }
    bool view_capture_with_cursor(int32_t cursor_no) override {
        cursors.push_back(cursor_no);
        return true;
    }

    std::vector<std::pair<int32_t, int32_t>> sent;  // (code, param) of every user event
    std::vector<int32_t> cursors;
};

class RecordingViewWindow : public ViewWindowService {
public:
    bool view_has_slideshow_effects() override { return false; }
    int32_t view_start_timer(int32_t period_ms) override {
        periods.push_back(period_ms);
        return ++last_id;
    }
    void view_kill_timer(int32_t id) override { killed.push_back(id); }

    std::vector<int32_t> periods, killed;  // the periods of the started timers; the stopped ids
    int32_t last_id = 0;
};

}  // namespace vp::test
