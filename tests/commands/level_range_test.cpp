// The lowest and highest level in use follow every change that can move
// them: the item dialogs moving an item to another level, Paste on another
// level, deleting, clearing and creating items, and Undo and Redo of each.
#include <functional>

#include "commands_fixture.h"
#include "interaction/item_dialogs_service.h"
#include "interaction/mark_operations.h"
#include "store/level_range.h"
#include "properties/object_form.h"
#include "properties/shape_form.h"
#include "store/access.h"
#include "view/view_events.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

class LevelRangeTest : public CommandsTest {
protected:
    // The range as the document's parameters hold it once the event that
    // changed the items is over.
    LevelRange range() {
        QCoreApplication::processEvents();
        return {doc_get_param(prog().doc, param_lowest_level), doc_get_param(prog().doc, param_highest_level)};
    }
    int32_t level_of(uint16_t id) { return doc_first_object(prog().doc, id)->level; }
    // A box object, as the Object dialog shows it.
    void box(uint16_t id, int32_t x, int32_t level) {
        put_object(id, x, 0, level);
        JRec o = *doc_first_object(prog().doc, id);
        o.shape = 161;
        doc_set_object(prog(), o);
    }
    // The item dialog opened on the marked item, as a double click opens it,
    // with the level chosen in its list and OK pressed.
    void choose_level_in(int control, int32_t level, void (ItemDialogsService::*open)()) {
        ItemDialogsService* dialogs = prog().services.item_dialogs;
        ASSERT_NE(dialogs, nullptr);
        const bool acted = while_modal(
            [&](Dialog& d) {
                choose_text(d, control, std::to_string(level));
                click(d, 1);
            },
            [&] {
                (dialogs->*open)();
                return true;
            });
        EXPECT_TRUE(acted);
    }
};

TEST_F(LevelRangeTest, TheObjectDialogMovingAnObjectToAnotherLevelMovesTheRange) {
    box(1, 0, 1);
    box(2, 50, 3);
    level_update_range(prog());
    ASSERT_EQ(range(), (LevelRange{1, 3}));
    struct Case {
        int32_t to;
        LevelRange range;
    };
    for (const Case c : {Case{7, {1, 7}}, Case{-2, {-2, 1}}, Case{1, {1, 1}}}) {
        SCOPED_TRACE(c.to);
        mark(2);
        choose_level_in(obj_ctl_level, c.to, &ItemDialogsService::obj_open_properties);
        EXPECT_EQ(level_of(2), c.to);
        EXPECT_EQ(range(), c.range);
        send(mid_undo);
        EXPECT_EQ(level_of(2), 3);
        EXPECT_EQ(range(), (LevelRange{1, 3}));
        send(mid_redo);
        EXPECT_EQ(range(), c.range);
        send(mid_undo);
    }
}

TEST_F(LevelRangeTest, TheShapeDialogMovingAShapeToAnotherLevelMovesTheRange) {
    put_object(1, 0, 0, 1);
    add_shape(5, 1, 0, 40, 40, 0);
    prog().registry.marked_shape.append(MarkedIdRec{5});
    choose_level_in(shape_ctl_level, 9, &ItemDialogsService::shape_open_properties);
    EXPECT_EQ(doc_first_shape(prog().doc, 5)->level, 9);
    EXPECT_EQ(range(), (LevelRange{1, 9}));
}

TEST_F(LevelRangeTest, PasteOnAnotherLevelWidensTheRangeAndUndoNarrowsItAgain) {
    put_object(1, 0, 0, 1);
    add_shape(5, 1, 0, 40, 40, 0);
    mark(1);
    prog().registry.marked_shape.append(MarkedIdRec{5});
    send(mid_copy);
    ASSERT_TRUE(view_set_position(prog(), 5, 0, 0));
    send(mid_paste);
    ASSERT_EQ(prog().doc.j.size(), 2u);
    EXPECT_EQ(range(), (LevelRange{1, 5}));
    send(mid_undo);
    EXPECT_EQ(prog().doc.j.size(), 1u);
    EXPECT_EQ(range(), (LevelRange{1, 1}));
    send(mid_redo);
    EXPECT_EQ(range(), (LevelRange{1, 5}));
    // Pasted below level 1 the range reaches down instead.
    ASSERT_TRUE(view_set_position(prog(), -3, 0, 0));
    send(mid_paste);
    EXPECT_EQ(range(), (LevelRange{-3, 5}));
}

TEST_F(LevelRangeTest, DeletingClearingAndCreatingItemsMoveTheRange) {
    struct Case {
        const char* what;
        std::function<void()> change;
        LevelRange range;
    };
    const Case cases[] = {
        {"Delete the object of level 4",
         [&] {
             mark(2);
             send(mid_delete);
         },
         {-2, 1}},
        {"Cut the shape of level -2",
         [&] {
             prog().registry.marked_shape.append(MarkedIdRec{7});
             send(mid_cut);
         },
         {1, 4}},
        {"Clear Level 4", [&] { view_send(prog(), vev_clear_level, 4); }, {-2, 1}},
        {"an object made on level 6",
         [&] {
             ASSERT_TRUE(view_set_position(prog(), 6, 0, 0));
             mark_create_object_at(prog(), "New", 100, 100, "", 0);
         },
         {-2, 6}},
        {"an object made on level -5",
         [&] {
             ASSERT_TRUE(view_set_position(prog(), -5, 0, 0));
             mark_create_object_at(prog(), "New", 100, 100, "", 0);
         },
         {-5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prog().doc.clear();
        put_object(1, 0, 0, 1);
        put_object(2, 50, 0, 4);
        add_shape(7, -2, 0, 40, 40, 0);
        level_update_range(prog());
        ASSERT_EQ(range(), (LevelRange{-2, 4}));
        c.change();
        EXPECT_EQ(range(), c.range);
        // Undo brings the items back, and the range with them.
        send(mid_undo);
        EXPECT_EQ(range(), (LevelRange{-2, 4}));
    }
}

TEST_F(LevelRangeTest, TheTimeAxisTakesInItsLevel) {
    put_object(1, 0, 0, 1);
    level_update_range(prog());
    view_send(prog(), vev_pert_time_axis, 0);
    EXPECT_EQ(range(), (LevelRange{1, 2}));
}

}  // namespace
}  // namespace vp::test
