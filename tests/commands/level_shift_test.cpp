// The Shift dialog of the View menu: its buttons shift the current level's
// items, insert and delete levels, each as one undo step, run through the
// command dispatch with the dialog driven as the user would.
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

#include "commands_fixture.h"
#include "dialogs/shift_dialog.h"
#include "files/save.h"
#include "interaction/level_shift.h"
#include "store/level_range.h"
#include "store/params.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

class LevelShiftTest : public CommandsTest {
protected:
    void object(uint16_t id, int32_t level, int32_t x = 0, int32_t y = 0) { put_object(id, x, y, level); }
    void point(int32_t level, int32_t x, int32_t y) {
        XYRec r;
        r.shape = 1;
        r.level = level;
        r.x = x;
        r.y = y;
        prog().doc.xy.append(r);
    }
    // The range as the document's parameters hold it once the event that
    // changed the items is over.
    LevelRange range() {
        QCoreApplication::processEvents();
        return {doc_get_param(prog().doc, param_lowest_level), doc_get_param(prog().doc, param_highest_level)};
    }
    int32_t level_of(uint16_t id) { return doc_first_object(prog().doc, id)->level; }
    std::vector<uint16_t> object_order() {
        std::vector<uint16_t> out;
        for (const JRec& o : prog().doc.j.each()) out.push_back(o.id);
        return out;
    }
    std::vector<std::string> records() { return record_lines(); }
    // Opens the Shift dialog from the View menu; while it is up, picks the
    // step's two list positions, presses the buttons in turn and closes it.
    void shift_dialog(int tens, int units, std::vector<int32_t> buttons,
                      std::function<void(int32_t)> after_each = {}) {
        QTimer::singleShot(0, [=, this] {
            auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            shown_tens = d->selected_index(shift_tens_list).value_or(-1);
            shown_units = d->selected_index(shift_units_list).value_or(-1);
            d->select(shift_tens_list, tens);
            d->select(shift_units_list, units);
            for (int32_t b : buttons) {
                d->notify(b, ControlNotify::clicked);
                if (after_each) after_each(b);
            }
            d->notify(2, ControlNotify::clicked);
        });
        send(mid_shift);
    }
    int shown_tens = -1, shown_units = -1;
};

TEST_F(LevelShiftTest, DirectionButtonsMoveOnlyTheCurrentLevelByTheStepAndKeepTheOrder) {
    object(1, 1, 0, 0);
    object(2, 2, 0, 0);
    object(3, 1, 10, 20);
    add_shape(9, 1, 0, 100, 50, 60);
    point(1, 5, 5);
    point(2, 5, 5);
    view_set_position(prog(), 1, 0, 0);
    struct Case {
        int32_t button;
        Pnt moved;
        int32_t level;
    };
    // Tens "120" and units "5": a step of 125.
    const Case cases[] = {
        {shift_left, {-125, 0}, 1},  {shift_right, {125, 0}, 1}, {shift_up, {0, 125}, 1},
        {shift_down, {0, -125}, 1},  {shift_in, {0, 0}, 126},    {shift_out, {0, 0}, -124},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> before = records();
        shift_dialog(12, 5, {c.button});
        const JRec* o = doc_first_object(prog().doc, 3);
        EXPECT_EQ((Pnt{o->x, o->y}), (Pnt{10 + c.moved.x, 20 + c.moved.y})) << c.button;
        EXPECT_EQ(o->level, c.level) << c.button;
        EXPECT_EQ(prog().doc.s.first()->left, c.moved.x) << c.button;
        EXPECT_EQ(prog().doc.s.first()->level, c.level) << c.button;
        EXPECT_EQ(prog().doc.xy.first()->x, 5 + c.moved.x) << c.button;
        EXPECT_EQ(prog().doc.xy.last()->x, 5) << c.button;  // level 2 stays
        EXPECT_EQ(level_of(2), 2);
        EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 3})) << c.button;
        EXPECT_EQ(undo_name(), "Shift") << c.button;
        send(mid_undo);
        EXPECT_EQ(records(), before) << c.button;
        prog().doc.j.clear();
        object(1, 1, 0, 0);
        object(2, 2, 0, 0);
        object(3, 1, 10, 20);
    }
}

TEST_F(LevelShiftTest, InsertAndDeleteMoveTheLevelsAboveWithLinksAcrossThem) {
    // Items on levels 1, 2, 4 and 5; links from 1 to 4, 2 to 5 and 4 to 5.
    object(1, 1);
    object(2, 2);
    object(4, 4);
    object(5, 5);
    add_shape(9, 5, 0, 10, 10, 0);
    point(4, 1, 1);
    // A point on the deleted level like the one above it: Undo must keep
    // both.
    point(3, 1, 1);
    put_link(1, 4);
    put_link(2, 5);
    put_link(4, 5);
    view_set_position(prog(), 3, 0, 0);
    const std::vector<std::string> start = records();
    // Delete on the empty level 3: levels 4 and 5 come to 3 and 4.
    shift_dialog(5, 0, {shift_delete_level});
    EXPECT_EQ(level_of(1), 1);
    EXPECT_EQ(level_of(2), 2);
    EXPECT_EQ(level_of(4), 3);
    EXPECT_EQ(level_of(5), 4);
    EXPECT_EQ(prog().doc.s.first()->level, 4);
    EXPECT_EQ(prog().doc.xy.first()->level, 3);
    EXPECT_EQ(prog().doc.b.size(), 3u);
    EXPECT_EQ(undo_name(), "Delete Level");
    send(mid_undo);
    EXPECT_EQ(records(), start);
    // Insert below level 2: everything above 2 goes one on, level 3 is free.
    view_set_position(prog(), 2, 0, 0);
    shift_dialog(5, 0, {shift_insert_level});
    EXPECT_EQ(level_of(1), 1);
    EXPECT_EQ(level_of(2), 2);
    EXPECT_EQ(level_of(4), 5);
    EXPECT_EQ(level_of(5), 6);
    EXPECT_EQ(undo_name(), "Insert Level");
    // The level range follows the items at once, and again after Undo.
    EXPECT_EQ(range(), (LevelRange{1, 6}));
    send(mid_undo);
    EXPECT_EQ(records(), start);
    EXPECT_EQ(range(), (LevelRange{1, 5}));
}

TEST_F(LevelShiftTest, UndoPutsTheShiftedItemsBackInTheirDrawingOrder) {
    // Each level's objects and shapes in table order, which is the order
    // they are drawn in.
    auto drawing_order = [&] {
        std::map<int32_t, std::vector<std::string>> out;
        for (const JRec& o : prog().doc.j.each()) out[o.level].push_back("j" + std::to_string(o.id));
        for (const SRec& s : prog().doc.s.each()) out[s.level].push_back("s" + std::to_string(s.id));
        return out;
    };
    struct Case {
        int32_t button;
        const char* step;
    };
    for (const Case& c : {Case{shift_right, "Shift"}, Case{shift_in, "Shift"}, Case{shift_insert_level, "Insert Level"}}) {
        prog().doc.j.clear();
        prog().doc.s.clear();
        for (uint16_t id : {1, 2, 3, 4}) object(id, id == 2 ? 3 : 2, 10 * id, 0);
        object(5, 1);
        for (uint16_t id : {7, 8, 9}) add_shape(id, 2, 10 * id, 100, 10 * id + 50, 60);
        view_set_position(prog(), c.button == shift_insert_level ? 1 : 2, 0, 0);
        const auto before = drawing_order();
        shift_dialog(5, 0, {c.button});
        EXPECT_EQ(undo_name(), c.step) << c.button;
        send(mid_undo);
        EXPECT_EQ(drawing_order(), before) << c.button;
    }
}

TEST_F(LevelShiftTest, DeletingALevelThatHoldsAnItemIsRefused) {
    object(1, 1);
    object(2, 2);
    add_shape(9, 3, 0, 10, 10, 0);
    point(4, 1, 1);
    object(5, 5);
    struct Case {
        int32_t level;
        bool refused;
    };
    // A shape alone keeps its level; points alone do not.
    const Case cases[] = {{1, true}, {3, true}, {4, false}};
    for (const Case& c : cases) {
        view_set_position(prog(), c.level, 0, 0);
        const std::vector<std::string> before = records();
        boxes().shown.clear();
        file_clear_document_changed(prog());
        shift_dialog(5, 0, {shift_delete_level});
        if (c.refused) {
            EXPECT_EQ(boxes().texts(), std::vector<std::string>{"Curr Level is not empty"}) << c.level;
            EXPECT_EQ(records(), before) << c.level;
        } else {
            EXPECT_TRUE(boxes().shown.empty());
            // The points stay on level 4, where level 5's object now lies.
            EXPECT_EQ(prog().doc.xy.first()->level, 4);
            EXPECT_EQ(level_of(5), 4);
        }
        // A refused shift changes nothing, so the document stays unchanged.
        EXPECT_EQ(file_document_changed(prog()), !c.refused) << c.level;
    }
}

TEST_F(LevelShiftTest, NoShiftTakesAnItemBeyondTheLevelsAllowed) {
    object(1, 200);
    object(2, 250, 0, 0);
    struct Case {
        int32_t current, button, tens, units;
    };
    const Case cases[] = {
        {200, shift_in, 5, 1},       // 200 + 51
        {200, shift_out, 45, 1},     // 200 - 451
        {249, shift_insert_level, 0, 0},  // 250 would become 251
    };
    for (const Case& c : cases) {
        view_set_position(prog(), c.current, 0, 0);
        boxes().shown.clear();
        const std::vector<std::string> before = records();
        shift_dialog(c.tens, c.units, {c.button});
        EXPECT_EQ(boxes().texts(), std::vector<std::string>{level_shift_range_message}) << c.button;
        EXPECT_EQ(records(), before) << c.button;
    }
    // Up to the edge is allowed.
    view_set_position(prog(), 200, 0, 0);
    boxes().shown.clear();
    shift_dialog(5, 0, {shift_in});
    EXPECT_TRUE(boxes().shown.empty());
    EXPECT_EQ(level_of(1), 250);
}

TEST_F(LevelShiftTest, TheDialogReopensWithTheStepOfTheLastButtonPressed) {
    object(1, 1);
    view_set_position(prog(), 1, 0, 0);
    shift_dialog(12, 5, {});
    EXPECT_EQ(shown_tens, 5);  // 50 at first
    EXPECT_EQ(shown_units, 0);
    // Close alone remembers nothing.
    shift_dialog(3, 4, {shift_left});
    EXPECT_EQ(shown_tens, 5);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, -34);
    shift_dialog(0, 0, {});
    EXPECT_EQ(shown_tens, 3);
    EXPECT_EQ(shown_units, 4);
}

TEST_F(LevelShiftTest, TheStepOfEachDirectionButton) {
    EXPECT_EQ(level_shift_step(shift_left, 20), (ShiftOffsets{-20, 0, 0}));
    EXPECT_EQ(level_shift_step(shift_down, 20), (ShiftOffsets{0, -20, 0}));
    EXPECT_EQ(level_shift_step(shift_in, 20), (ShiftOffsets{0, 0, 20}));
    EXPECT_EQ(level_shift_step(shift_insert_level, 20), std::nullopt);
    EXPECT_EQ(level_shift_step_of(12, 5), 125);
}

TEST_F(LevelShiftTest, TheLevelRangeTakesInLevelOneAndOnlyObjectsAndShapes) {
    struct Case {
        const char* what;
        std::vector<int32_t> objects, shapes, points;
        LevelRange range;
    };
    const Case cases[] = {
        {"an empty document", {}, {}, {}, {1, 1}},
        {"objects on 3, 5 and 7 and a shape on 2", {3, 5, 7}, {2}, {}, {1, 7}},
        {"a shape on -4 and objects on 2", {2, 2}, {-4}, {}, {-4, 2}},
        {"points alone do not count", {}, {}, {12}, {1, 1}},
    };
    for (const Case& c : cases) {
        prog().doc.clear();
        uint16_t id = 1;
        for (int32_t l : c.objects) object(id++, l);
        for (int32_t l : c.shapes) add_shape(id++, l, 0, 10, 10, 0);
        for (int32_t l : c.points) point(l, 0, 0);
        EXPECT_EQ(level_range_of(prog().doc), c.range) << c.what;
        EXPECT_EQ(level_update_range(prog()), c.range) << c.what;
        EXPECT_EQ(range(), c.range) << c.what;
        // A bound of 1 is the default and is not stored.
        EXPECT_EQ(prog().doc.p.first([](const PRec& r) { return r.key == param_lowest_level; }) != nullptr,
                  c.range.lowest != 1)
            << c.what;
    }
}

TEST_F(LevelShiftTest, SavingStoresTheLevelRangeOfTheItems) {
    object(1, 9);
    add_shape(2, -3, 0, 10, 10, 0);
    ASSERT_EQ(doc_save(prog(), path("range.vrn")), SaveResult::written);
    EXPECT_EQ(range(), (LevelRange{-3, 9}));
}

}  // namespace
}  // namespace vp::test
