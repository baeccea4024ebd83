// Every way of making or moving an item takes it as far as the diagram's
// reach and refuses a place one unit beyond it, with the report and with
// nothing changed; an item already beyond the reach may come inward.
#include <gtest/gtest.h>

#include <functional>

#include "interaction/freehand_points.h"
#include "interaction/hit_test.h"
#include "interaction/level_shift.h"
#include "interaction/mark_operations.h"
#include "mouse_harness.h"
#include "platform/clipboard.h"
#include "store/diagram_reach.h"
#include "store/lookups.h"
#include "store/paste.h"
#include "store/undo_state.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

class DiagramReach : public MouseHarness {
protected:
    bool object_at(int32_t x, int32_t y) {
        for (const JRec& j : prog().doc.j.each())
            if (j.x == x && j.y == y) return true;
        return false;
    }
    bool point_at(int32_t x, int32_t y) {
        for (const XYRec& pt : prog().doc.xy.each())
            if (pt.x == x && pt.y == y) return true;
        return false;
    }
    bool reported() {
        for (const std::string& t : boxes().texts())
            if (t.find(diagram_reach_message) != std::string::npos) return true;
        return false;
    }
};

// One way of putting an item at (x, y): it answers whether the item is
// there afterwards.
struct Path {
    const char* name;
    std::function<bool(int32_t x, int32_t y)> put;
};

TEST_F(DiagramReach, EachWayOfMakingOrMovingAnItemStopsAtTheReach) {
    const Path paths[] = {
        {"an object made at a spot",
         [this](int32_t x, int32_t y) {
             mark_create_object_at(prog(), "A", x, y, "", 0);
             return object_at(x, y);
         }},
        {"a point drawn by the pen",
         [this](int32_t x, int32_t y) {
             mouse_add_points(prog(), 20, 1, x, y, 0, 0);
             return point_at(x, y);
         }},
        {"a level shifted right",
         [this](int32_t x, int32_t y) {
             object(1, x < 0 ? x + 50 : x - 50, y);
             level_shift_command(prog(), x < 0 ? shift_left : shift_right, 50);
             return object_at(x, y);
         }},
        {"a level shifted up",
         [this](int32_t x, int32_t y) {
             object(1, y, x < 0 ? x + 50 : x - 50);
             level_shift_command(prog(), x < 0 ? shift_down : shift_up, 50);
             return object_at(y, x);
         }},
        {"copied items pasted",
         [this](int32_t x, int32_t y) {
             clip_clear();
             JRec j;
             j.id = 7;
             j.level = 1;
             j.x = x;
             j.y = y;
             prog().undo.clipbd.append(j);
             doc_paste(prog());
             return object_at(x, y);
         }},
    };
    for (const Path& path : paths) {
        for (const int32_t sign : {1, -1}) {
            SCOPED_TRACE(std::string(path.name) + (sign > 0 ? " +" : " -"));
            for (const int32_t x : {sign * diagram_reach, sign * (diagram_reach + 1)}) {
                prog().doc.j.clear();
                prog().doc.xy.clear();
                prog().undo.clipbd.clear();
                boxes().shown.clear();
                const bool inside = x == sign * diagram_reach;
                EXPECT_EQ(path.put(x, 0), inside) << x;
                EXPECT_EQ(reported(), !inside && std::string(path.name) != "a point drawn by the pen") << x;
            }
        }
    }
}

TEST_F(DiagramReach, ALevelShiftBeyondTheReachMovesNothingAndOneFromBeyondMayComeBack) {
    object(1, 0, 0);
    object(2, diagram_reach - 10, 0);
    level_shift_command(prog(), shift_right, 20);
    EXPECT_TRUE(object_at(0, 0));
    EXPECT_TRUE(object_at(diagram_reach - 10, 0));
    EXPECT_TRUE(reported());
    // From a file that holds it beyond the reach: inward it goes.
    prog().doc.j.clear();
    object(1, 2 * diagram_reach, 0);
    level_shift_command(prog(), shift_left, 20);
    EXPECT_TRUE(object_at(2 * diagram_reach - 20, 0));
}

TEST_F(DiagramReach, ADragOfMarkedItemsPastTheReachMovesNoneOfThem) {
    object(1, diagram_reach - 200, 0);
    object(2, 0, 0);
    show();
    // At 2 % one pixel spans about 115 units: four take the object beyond.
    view_pos_store(prog(), pos_field_zoom, 2 * pos_zoom_min);
    // The scroll offset that centres the object: S * 250 * W / (H * z) units.
    const int64_t h = client()->height(), w = view->screen_width();
    view_pos_store(prog(), pos_field_x, int32_t(int64_t(diagram_reach - 200) * h * 2 / (250 * w)));
    paint();
    prog().registry.marked_obj.append(MarkedIdRec{2});
    const QPoint from = grab(1);
    const auto drag = [&](int dx) {
        press(from);
        drag_to(QPoint(from.x() + dx / 2, from.y()));
        drag_to(QPoint(from.x() + dx, from.y()));
        release(QPoint(from.x() + dx, from.y()));
    };
    drag(4);
    EXPECT_TRUE(object_at(diagram_reach - 200, 0));
    EXPECT_TRUE(object_at(0, 0));
    EXPECT_TRUE(reported());
    boxes().shown.clear();
    paint();
    prog().registry.marked_obj.append(MarkedIdRec{2});
    drag(-4);
    EXPECT_FALSE(object_at(diagram_reach - 200, 0));
    EXPECT_FALSE(object_at(0, 0));
    EXPECT_FALSE(reported());
}

}  // namespace
}  // namespace vp::test
