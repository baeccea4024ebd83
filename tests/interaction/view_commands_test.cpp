/*
 * Sends commands to the view by number and argument, or calls its functions directly, and checks
 * what became of the document, the marks and the view position. The fixture installs the command
 * handlers before each test body runs, and the tests write objects, marks and points straight into
 * the tables. A command that needs more input finds it in those marks or in the mailbox filled by
 * util_throw, so both must be set before view_send.
 */
#include <gtest/gtest.h>

#include "interaction/context.h"
#include "interaction/freehand_points.h"
#include "interaction/view_command_handlers.h"
#include "objects/object_cache.h"
#include "store/access.h"
#include "store/params.h"
#include "util/mailbox.h"
#include "view/view_fixture.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "object_builder.h"
#include "platform/screen.h"

namespace vp {
namespace {

// The base class is built first, so prog() is ready when the handlers are installed. The returned
// handle is held as a member and therefore lives as long as the test.
class ViewCommandsTest : public test::ViewTestOn<InteractionContext> {
protected:
    // The view's commands, as the program installs them.
    std::shared_ptr<void> commands_ = view_install_commands(prog());

    void object(uint16_t id, int32_t level = 1, int32_t x = 0, int32_t y = 0) {
        test::object(id).level(level).at(x, y).add_to(prog().doc);
    }
    // Reads the ids in table order, which is what the behind and in-front commands change.
    std::vector<uint16_t> object_order() {
        std::vector<uint16_t> ids;
        for (const JRec& j : prog().doc.j.each()) ids.push_back(j.id);
        return ids;
    }
};

// Objects 3 and 4 are marked, but just 3 moves: to the head of the table for behind, giving 3 1 2
// 4, then to its end for in front, giving 1 2 4 3.
TEST_F(ViewCommandsTest, BehindAndInFrontMoveOnlyTheFirstMarkedObject) {
    for (uint16_t id : {1, 2, 3, 4}) object(id);
    for (uint16_t id : {3, 4}) prog().registry.marked_obj.append(MarkedIdRec{id});
    EXPECT_EQ(view_send(prog(), 9, 1), 0);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{3, 1, 2, 4}));
    EXPECT_EQ(view_send(prog(), 10, 1), 0);
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 2, 4, 3}));
}

TEST_F(ViewCommandsTest, DroppedFilesBecomeObjectsLabelledByTheirBaseNamesThatOpenTheFileAsNamed) {
    // Dropped files get action 39, and this value shows at the end that the default for other new
    // objects has not changed with it.
    const int32_t before = obj_get_defaults(prog()).action;
    view_drop_files(prog(), {"/Home/Plans/Budget.TXT", "/tmp/notes.md", "/tmp/readme"}, QPoint(100, 100));
    const std::vector<JRec> made = prog().doc.j.to_vector();
    ASSERT_EQ(made.size(), 3u);
    // The label drops the folder and the extension and is put in lower case. A name without an
    // extension, such as readme, is kept whole.
    EXPECT_EQ(made[0].id_text, "budget");
    // The object opens the file it was made from: its name keeps its case.
    EXPECT_EQ(made[0].ext, "/Home/Plans/Budget.TXT");
    EXPECT_EQ(made[1].id_text, "notes");
    EXPECT_EQ(made[2].id_text, "readme");
    for (const JRec& j : made) EXPECT_EQ(j.action, 39);
    // One drop point: each further object stands at the next free spot.
    EXPECT_EQ(made[1].x, made[0].x + 30);
    EXPECT_EQ(made[1].y, made[0].y - 30);
    // The third object stands two steps of 30 from the first, because the second already has the
    // spot one step away.
    EXPECT_EQ(made[2].x, made[0].x + 60);
    EXPECT_EQ(obj_get_defaults(prog()).action, before);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
}

TEST_F(ViewCommandsTest, ShiftMovesTheCurrentLevelAndInsertsALevel) {
    object(1, 1, 100, 50);
    object(2, 2, 100, 50);
    prog().doc.xy.append(XYRec{1, 1, 30, 30, 0});
    util_throw(12, "");
    // The distance 12 is taken from the mailbox. Level 1 moves from x = 100 to 88 and its plotted
    // point from 30 to 18, while level 2 stays at 100.
    EXPECT_EQ(view_send(prog(), 13, 10359), 0);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->x, 88);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->x, 100);
    EXPECT_EQ(prog().doc.xy.first()->x, 18);
    util_throw(0, "");
    // Inserting a level after level 1 pushes level 2 up to 3 and leaves level 1 where it is.
    EXPECT_EQ(view_send(prog(), 13, 10365), 0);
    EXPECT_EQ(doc_first_object(prog().doc, 1)->level, 1);
    EXPECT_EQ(doc_first_object(prog().doc, 2)->level, 3);
}

TEST_F(ViewCommandsTest, TimeAxisReplacesLevelTwoWithItsRowOfObjects) {
    object(1, 2);
    object(2, 1);
    EXPECT_EQ(view_send(prog(), 27, 0), 0);
    std::vector<JRec> axis;
    for (const JRec& j : prog().doc.j.each())
        if (j.level == 2) axis.push_back(j);
    // The 21 objects have 20 gaps of 200 units, which puts the last at x = 4000. Their labels run
    // from 0 to 400. Object 1 was on level 2 and is replaced, while object 2 on level 1 survives.
    ASSERT_EQ(axis.size(), 21u);
    EXPECT_EQ(axis.front().id_text, "0");
    EXPECT_EQ(axis.back().id_text, "400");
    EXPECT_EQ(axis.back().x, 4000);
    EXPECT_EQ(axis[1].x, 200);
    for (const JRec& j : axis) {
        EXPECT_EQ(j.y, -20);
        EXPECT_EQ(j.shape, 170);
        EXPECT_EQ(j.size, 10);
        EXPECT_EQ(j.action, 12);
    }
    EXPECT_TRUE(doc_first_object(prog().doc, 2));
    EXPECT_EQ(doc_get_param(prog().doc, 10002), 15);
}

// The fit fits what the level draws: here a box from (1000, 3000) to
// (3000, 2000) on level 1, and a text far to its right on level 2, which
// it leaves out.
TEST_F(ViewCommandsTest, ZoomToFitCentresWhatTheLevelDrawsAndLeavesNothingMarked) {
    // The window on the screen the scroll offsets count in.
    window.screen_ = screen_width();
    // Marked beforehand, so that the empty marking after the fit proves something.
    object(1);
    prog().registry.marked_obj.append(MarkedIdRec{1});
    renderer.items = [](DrawContext& dc, int32_t level) {
        if (level == 1) dc.rectangle(Rct{1000, 3000, 3000, 2000});
        else dc.text_out(90000, 2500, "elsewhere");
    };
    EXPECT_EQ(view_send(prog(), 36, 0), 0);
    EXPECT_TRUE(prog().registry.marked_obj.empty());
    const ViewPosition pos = view_get_position(prog());
    EXPECT_NE(pos.zoom_percent, 100);
    EXPECT_EQ(pos.level, 1);
    // The view shows the box's centre in its middle, and the whole box.
    QImage pixel(1, 1, QImage::Format_RGB32);
    // The one-pixel image is never looked at. It merely gives the context something to stand on
    // while the mapping is set up for the real window size.
    DrawContext measure(&pixel);
    PaintTarget target{measure, paint_window, window.client_size()};
    ASSERT_TRUE(view_setup_mapping(prog(), target, LevelShift{}, PagePlacement{}));
    const Rct box = measure.mapping().to_device(Rct{1000, 3000, 3000, 2000});
    EXPECT_NEAR((box.left + box.right) / 2, window.client_size().width() / 2, 2);
    EXPECT_NEAR((box.top + box.bottom) / 2, window.client_size().height() / 2, 2);
    // Taking the smaller and the larger side keeps the check valid even if the mapping swaps left
    // and right.
    EXPECT_GE(std::min(box.left, box.right), 0);
    EXPECT_LE(std::max(box.left, box.right), window.client_size().width());
    EXPECT_GT(box.right - box.left, window.client_size().width() / 2) << "the box fills the view across";
}

// The distance is passed in by the caller, not worked out from the coordinates. At 10 the old
// point comes back and nothing is stored, and at 11 the new point is taken.
TEST_F(ViewCommandsTest, FreehandPointsNeedMoreThanTenUnits) {
    doc_set_param(prog(), param_snap_points, 20);
    FreehandPoint last = mouse_add_points(prog(), 10, 1, 31, 9, 0, 0);
    EXPECT_EQ(last.x, 0);
    EXPECT_TRUE(prog().doc.xy.empty());
    last = mouse_add_points(prog(), 11, 1, 31, 9, 0, 0);
    EXPECT_EQ(last.x, 31);
    EXPECT_EQ(last.y, 9);
    ASSERT_EQ(prog().doc.xy.size(), 1u);
    // The stored point is rounded to the grid of 20, so 31 becomes 40 and 9 becomes 0, while the
    // returned point stays unrounded for the next measurement.
    EXPECT_EQ(prog().doc.xy.first()->x, 40);
    EXPECT_EQ(prog().doc.xy.first()->y, 0);
    // Far enough by its distance, but (38, 2) also rounds to (40, 0), the point stored last, so no
    // second record is added.
    mouse_add_points(prog(), 1000, 1, 38, 2, 31, 9);
    EXPECT_EQ(prog().doc.xy.size(), 1u);
    EXPECT_EQ(view_manhattan(-3, 4), 7);
}

}  // namespace
}  // namespace vp
