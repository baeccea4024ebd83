// Scrolling, level changes and zoom steps of the view position.
#include <functional>

#include "store/changed_flag.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "view/context.h"
#include "view/view_fixture.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

// Fixture for the stored view position, a record of X, Y, level and zoom in hundredths of a
// percent. Tests send scroll commands and check the record together with what the window was asked
// to do: move pixels, repaint a strip or repaint whole.
class Position : public ViewTest {
protected:
    // Replaces the position, always on level 1. The table is cleared first because pos() reads the
    // first record, and an appended one would otherwise stand behind the old.
    void at(int32_t x, int32_t y, int32_t zoom_hundredths) {
        prog().view.pos.clear();
        prog().view.pos.append(PosRec{x, y, 1, zoom_hundredths});
    }
    // Returns a copy, so a value taken before a command can be compared with the one after it. The
    // table must hold a record, since first() is dereferenced unchecked.
    PosRec pos() const { return *const_cast<Position*>(this)->prog().view.pos.first(); }
};

TEST_F(Position, StartsAtTheOriginOnLevelOneAtFullSize) {
    EXPECT_EQ(pos(), (PosRec{0, 0, 1, 10000}));
    const ViewPosition v = view_get_position(prog());
    EXPECT_EQ(v.level, 1);
    EXPECT_EQ(v.zoom_percent, 100);
}

TEST_F(Position, ZoomStepsScaleTheZoomAndBothOffsets) {
    struct Case {
        PosRec before;
        int32_t code;
        bool ok;
        PosRec after;
    };
    const Case cases[] = {
        {{100, -50, 1, 10000}, scroll_zoom_out, true, {91, -45, 1, 9091}},
        {{100, -50, 1, 10000}, scroll_zoom_in, true, {110, -55, 1, 11000}},
        {{0, 0, 1, 27500}, scroll_zoom_in, true, {0, 0, 1, 27500}},  // beyond 275 %: nothing
        {{0, 0, 1, 100}, scroll_zoom_out, true, {0, 0, 1, 100}},      // below 1 %: nothing
        {{0, 0, 1, 65}, scroll_zoom_out, true, {0, 0, 1, 65}},        // a fit's 0.65 %: no further out
        {{20, 0, 1, 65}, scroll_zoom_in, true, {22, 0, 1, 72}},       // but in from there
        {{1900, 0, 1, 10000}, scroll_zoom_in, false, {1900, 0, 1, 10000}},
    };
    for (const Case& c : cases) {
        at(c.before.x, c.before.y, c.before.zoom);
        EXPECT_EQ(view_scroll_command(prog(), pos_field_zoom, c.code, 0), c.ok);
        EXPECT_EQ(pos(), c.after) << "from zoom " << c.before.zoom << " code " << c.code;
    }
}

TEST_F(Position, ZoomOutReachesOnePercentAfter48Steps) {
    int steps = 0;
    while (true) {
        const int32_t before = pos().zoom;
        view_scroll_command(prog(), pos_field_zoom, scroll_zoom_out, 0);
        // An unchanged zoom is the sign that the limit is reached, as the command reports success
        // there as well.
        if (pos().zoom == before) break;
        ++steps;
    }
    EXPECT_EQ(steps, 48);
    // Rounding at each step makes this 104 rather than the 103 of an exact division by 1.1 to the
    // 48th. One more step would give 95, below 1 %, and is refused.
    EXPECT_EQ(pos().zoom, 104);
    EXPECT_EQ(view_get_position(prog()).zoom_percent, 1);
}

TEST_F(Position, ZoomIsSeenAsTruncatedPercentAndAFitBelowOnePercentAsOne) {
    struct Case {
        int32_t stored, percent;
    };
    // 9999 becomes 99, not 100, and 65 would truncate to 0 but is raised to 1. The exact stored
    // value stays available beside the percentage.
    for (const Case& c : {Case{9091, 90}, {9999, 99}, {100, 1}, {65, 1}, {10, 1}}) {
        at(0, 0, c.stored);
        EXPECT_EQ(view_get_position(prog()).zoom_percent, c.percent) << c.stored;
        EXPECT_EQ(view_get_position(prog()).zoom, c.stored);
    }
}

// A fit sets the stored zoom itself, down to 0.1 %.
TEST_F(Position, TheStoredZoomIsSetDownToATenthOfAPercent) {
    struct Case {
        int32_t value, zoom;
    };
    // A thumb position gives the zoom in hundredths, unlike scroll_set, which takes whole
    // percents. The accepted range is 10 to 27500; 9 and 27501 leave the 10000 set before each
    // case.
    for (const Case& c : {Case{65, 65}, {10, 10}, {9, 10000}, {27501, 10000}, {12345, 12345}}) {
        at(0, 0, 10000);
        view_scroll_command(prog(), pos_field_zoom, scroll_thumb_position, c.value);
        EXPECT_EQ(pos().zoom, c.zoom) << c.value;
    }
}

// The zoom is kept in the document as a save records it: a zoom that
// changes marks the document, one refused (outside 1 to 275 %) does not.
TEST_F(Position, SettingTheZoomInPercentRepaintsAndMarksTheDocumentWhenItChanges) {
    struct Case {
        int32_t value, zoom;
        bool changed;
    };
    // The cases build on one another: the position is not reset, so the refused 0 and 276 must
    // still show the 15000 of the first case.
    const Case cases[] = {{150, 15000, true}, {0, 15000, false}, {276, 15000, false}, {1, 100, true}, {275, 27500, true}};
    for (const Case& c : cases) {
        // Cleared for each case, so that the flag tells of this command and not of an earlier
        // change.
        file_clear_document_changed(prog());
        const int whole = window.whole;
        EXPECT_TRUE(view_scroll_command(prog(), pos_field_zoom, scroll_set, c.value));
        EXPECT_EQ(pos().zoom, c.zoom) << c.value;
        // The repaint comes even when the value is refused; the changed flag and the stored
        // parameter are what tell the two apart.
        EXPECT_EQ(window.whole, whole + 1);
        EXPECT_EQ(file_document_changed(prog()), c.changed) << c.value;
        EXPECT_EQ(doc_get_param(prog().doc, param_zoom_percent), c.zoom / 100) << c.value;
    }
}

TEST_F(Position, LineStepsMoveThePixelsAndRepaintHalfTheDistanceAtTheEdge) {
    // On a screen 1024 pixels wide 80 units are 128 pixels.
    ASSERT_TRUE(view_scroll_command(prog(), pos_field_x, scroll_line_back, 0));
    EXPECT_EQ(pos().x, -80);
    ASSERT_EQ(window.scrolls.size(), 1u);
    // Going back moves the picture right by 128 pixels, and the strip asked for at the left edge
    // is 64 wide, half of that.
    EXPECT_EQ(window.scrolls[0], (std::pair<int, int>{128, 0}));
    EXPECT_EQ(window.rects.back(), QRect(0, 0, 64, 600));
    EXPECT_EQ(window.thumb[0], -80);

    ASSERT_TRUE(view_scroll_command(prog(), pos_field_y, scroll_line_forward, 0));
    EXPECT_EQ(pos().y, 80);
    EXPECT_EQ(window.scrolls[1], (std::pair<int, int>{0, -128}));
    // Going forward in Y moves the picture up, so the strip lies at the bottom: 600 - 64 = 536.
    EXPECT_EQ(window.rects.back(), QRect(0, 536, 800, 64));
    EXPECT_EQ(window.thumb[1], 80);
    EXPECT_EQ(window.whole, 0);
}

// Each setting here paints something that does not move with the diagram or would be torn by
// shifting pixels, so the scroll has to end in one whole repaint and no pixel move.
TEST_F(Position, ScrollingRepaintsWholeWhenThePixelsCannotBeMoved) {
    struct Case {
        const char* what;
        std::function<void(ViewContext&)> set;
    };
    const Case cases[] = {
        {"linear blend", [](ViewContext& p) { doc_set_param(p, param_background_pattern, 1); }},
        {"user bitmap", [](ViewContext& p) { doc_set_param(p, param_background_pattern, 8); }},
        {"lower levels", [](ViewContext& p) { doc_set_param(p, param_lower_levels_count, 1); }},
        {"toolbox", [](ViewContext& p) { menu_check(p, mid_toolbox, 1); }},
        {"gosub", [](ViewContext& p) { p.registry.gosub.append(GosubRec{}); }},
        {"print dialog", [](ViewContext& p) { p.registry.modelessdlg_inst.append(DialogInstRec{nullptr, dlg_print}); }},
    };
    for (const Case& c : cases) {
        // A new context for each case keeps one setting from hiding the effect of the next. The
        // fixture's window is shared and registered anew, hence the cleared scroll list and the
        // count taken before the command.
        vp::test::FilledContext<ViewContext> scope;
        ViewContext& p = scope.get();
        view_register(p, &window);
        c.set(p);
        window.scrolls.clear();
        const int whole = window.whole;
        ASSERT_TRUE(view_scroll_command(p, pos_field_x, scroll_page_forward, 0));
        // A page step is 300 units, against 80 for a line step.
        EXPECT_EQ(p.view.pos.first()->x, 300) << c.what;
        EXPECT_TRUE(window.scrolls.empty()) << c.what;
        EXPECT_EQ(window.whole, whole + 1) << c.what;
        EXPECT_EQ(window.thumb[0], 300) << c.what;
    }
}

// 1950 + 80 = 2030 lies beyond 2000. The step is dropped whole, not shortened to reach 2000, and
// the command still succeeds without any repaint.
TEST_F(Position, FixedStepsNeverStopAtTheBound) {
    at(1950, 0, 10000);
    EXPECT_TRUE(view_scroll_command(prog(), pos_field_x, scroll_line_forward, 0));
    EXPECT_EQ(pos().x, 1950);
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_TRUE(window.rects.empty());
}

// Unlike a fixed step, a position given outright fails when it is out of range. Tracking to 40
// moves the pixels by 40 * 1.6 = 64 to the left.
TEST_F(Position, ThumbPositionsOutsideTheRangeFailTheCommand) {
    EXPECT_FALSE(view_scroll_command(prog(), pos_field_x, scroll_thumb_position, 2500));
    EXPECT_EQ(pos().x, 0);
    EXPECT_TRUE(view_scroll_command(prog(), pos_field_x, scroll_thumb_track, 40));
    EXPECT_EQ(pos().x, 40);
    EXPECT_EQ(window.scrolls.back(), (std::pair<int, int>{-64, 0}));
    // A field number without a meaning fails for a thumb position, whereas a line step on the same
    // field succeeds and does nothing.
    EXPECT_FALSE(view_scroll_command(prog(), 3, scroll_thumb_position, 0));
}

TEST_F(Position, LevelChangesRepaintTheWholeClientArea) {
    EXPECT_TRUE(view_scroll_command(prog(), pos_field_level, scroll_step_forward, 0));
    EXPECT_EQ(pos().level, 2);
    EXPECT_EQ(window.rects.back(), QRect(0, 0, 800, 600));
    EXPECT_TRUE(window.scrolls.empty());
    prog().view.pos.clear();
    // Written by hand because at() puts the view on level 1. From the last level, 250, a step
    // forward succeeds and stays, while setting 251 outright fails.
    prog().view.pos.append(PosRec{0, 0, 250, 10000});
    EXPECT_TRUE(view_scroll_command(prog(), pos_field_level, scroll_step_forward, 0));
    EXPECT_EQ(pos().level, 250);
    EXPECT_FALSE(view_scroll_command(prog(), pos_field_level, scroll_set, 251));
}

TEST_F(Position, CodesWithoutARuleDoNothing) {
    for (int32_t code : {0, 7, 8, 99}) {
        EXPECT_TRUE(view_scroll_command(prog(), pos_field_x, code, 0)) << code;
        EXPECT_EQ(pos(), (PosRec{0, 0, 1, 10000}));
    }
    EXPECT_TRUE(view_scroll_command(prog(), 3, scroll_line_back, 0));
}

// The arguments run level, X, Y, whereas the record holds X, Y, level. A refused call leaves the
// position as it was, and an accepted one keeps the zoom.
TEST_F(Position, SetPositionRefusesValuesOutsideTheRanges) {
    EXPECT_FALSE(view_set_position(prog(), 1, 2001, 0));
    EXPECT_FALSE(view_set_position(prog(), 251, 0, 0));
    EXPECT_TRUE(view_set_position(prog(), 3, 100, -200));
    EXPECT_EQ(pos(), (PosRec{100, -200, 3, 10000}));
    EXPECT_TRUE(window.scrolls.empty());
}

// Without the menu check the set-up leaves the window's ranges alone. With it, both bars get the
// limits of the offsets, -2000 to 2000, and their thumbs are placed at the current position.
TEST_F(Position, ScrollBarsGetTheirRangeOnlyWhenSwitchedOn) {
    view_setup_scrollbars(prog(), window);
    EXPECT_TRUE(window.ranges.empty());
    menu_check(prog(), mid_scrollbars, 1);
    at(30, -40, 10000);
    view_setup_scrollbars(prog(), window);
    EXPECT_EQ(window.ranges, (std::vector<std::vector<int>>{{0, -2000, 2000}, {1, -2000, 2000}}));
    EXPECT_EQ(window.thumb[0], 30);
    EXPECT_EQ(window.thumb[1], -40);
}

}  // namespace
}  // namespace vp::test
