// Plot Points, Point Properties and Clear Points in the started program,
// driven through their dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands_fixture.h"
#include "computewin/point_dialogs.h"
#include "dialog_driver.h"
#include "fakes/current_tools.h"
#include "fakes/furniture.h"
#include "files/settings.h"
#include "store/access.h"
#include "store/changed_flag.h"
#include "store/diagram_reach.h"

namespace vp::test {
namespace {

// Dialogs are opened by menu command or by their own function, filled in by a driver while they
// run, and judged by what they leave behind: points, frame, plot settings, message boxes, undo
// steps and the changed flag. Formula objects have to exist before Plot Points opens, because its
// variable lists are built from them. The marker set at the start is the shape that plotted points
// get and that Clear Points can be limited to. Stored points are read back in their order, newest
// first.
class PointDialogsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        prog().services.furniture = &furniture_;
        set_current_tools(prog(), {{3, 2}});  // the point marker "Cross(+)"
    }
    // The service points at a member of this fixture, so the pointer is taken back before that
    // member is destroyed.
    void TearDown() override { prog().services.furniture = nullptr; }

    void formula(uint16_t id, const std::string& label, const std::string& text) {
        add_object(id, label);
        // The record is copied before its original is removed, then appended with the new text, so
        // the object moves to the end of the list.
        JRec o = *doc_first_object(prog().doc, id);
        prog().doc.j.remove_this(doc_first_object(prog().doc, id));
        o.ext = text;
        prog().doc.j.append(o);
    }
    struct Plot {
        // Positions in the sorted variable list, not object ids: with Xf and Yf as the only
        // formulas, 0 and 1 pick them.
        int x_item = 0, y_item = 1;
        std::string n = "10", x_from = "-600", x_to = "600", y_from = "-600", y_to = "600";
        bool frame = false;
    };
    // Opens Plot Points from the menu, fills it in and clicks Plot.
    void plot(const Plot& in) {
        // The first function works on the dialog that the second one opens. The button is clicked
        // last, since it ends the dialog.
        while_modal(
            [&](Dialog& d) {
                choose(d, point_ctl_x_var, in.x_item);
                choose(d, point_ctl_y_var, in.y_item);
                d.set_text(point_ctl_count, in.n);
                d.set_text(point_ctl_x_from, in.x_from);
                d.set_text(point_ctl_x_to, in.x_to);
                d.set_text(point_ctl_y_from, in.y_from);
                d.set_text(point_ctl_y_to, in.y_to);
                d.check(point_ctl_frame, in.frame);
                click(d, 1);
            },
            [&] {
                send(mid_plot_points);
                return 0;
            });
    }
    // Clear Points from the menu, for the current shape or all, OK.
    void clear_points(bool current_shape) {
        while_modal(
            [&](Dialog& d) {
                if (current_shape) click(d, point_ctl_current_shape);
                click(d, 1);
            },
            [&] {
                send(mid_clear_points);
                return 0;
            });
    }
    std::vector<std::array<int32_t, 5>> points() {
        std::vector<std::array<int32_t, 5>> out;
        // Shape comes before level here, while doc_add_point takes the level first and the shape
        // after the place.
        for (const XYRec& p : prog().doc.xy.each()) out.push_back({p.shape, p.level, p.x, p.y, p.colour});
        return out;
    }
    std::vector<std::pair<int32_t, int32_t>> places() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const XYRec& p : prog().doc.xy.each()) out.emplace_back(p.x, p.y);
        return out;
    }

    RecordingFurniture furniture_;
};

TEST_F(PointDialogsTest, TheVariableListNamesEveryFormulaObjectSorted) {
    formula(17, "price", "=J");
    // Labels are cut or padded so that the id starts at the 21st character, from where it can be
    // read back; a text too short for that gives no object. Plain has no formula and is left out.
    formula(3, "Amount of something longer", "=2");
    add_object(5, "Plain");
    EXPECT_EQ(point_variable_items(prog().doc),
              (std::vector<std::string>{"Amount of something 3", "price               17"}));
    EXPECT_EQ(point_item_object("price               17"), 17);
    EXPECT_EQ(point_item_object("short"), std::nullopt);
}

// J counts up from 1. 10/(J-5) gives -2.5, -3.33, -5 and -10 for the first four, stored as -3, -3,
// -5 and -10; J = 5 divides by zero and ends the plot.
TEST_F(PointDialogsTest, ADivisionByZeroIsShownOnceAndOnlyThePointsBeforeItStay) {
    formula(1, "Xf", "=10/(J-5)");
    formula(2, "Yf", "=J");
    file_clear_document_changed(prog());
    plot(Plot{});
    ASSERT_EQ(boxes().shown.size(), 1u);
    EXPECT_NE(boxes().shown[0].text.find("div by zero"), std::string::npos);
    // Points are added at the front: the last J comes first.
    EXPECT_EQ(places(), (std::vector<std::pair<int32_t, int32_t>>{{-10, 4}, {-5, 3}, {-3, 2}, {-3, 1}}));
    EXPECT_EQ(points().front()[0], 2);
    EXPECT_EQ(points().front()[1], 1);
    // The entries are kept although the plot broke off: two list positions, the count, then the x
    // and y ranges.
    EXPECT_EQ(file_get_setting_list(prog(), "Plot", {}), (std::vector<int32_t>{0, 1, 10, -600, 600, -600, 600}));
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(PointDialogsTest, HalvesRoundAwayFromZeroAndAnEmptyRangeStillFramesAndStores) {
    formula(1, "Xf", "=J+1.5");
    formula(2, "Yf", "=0-J-1.5");
    Plot one;
    one.n = "1";
    plot(one);
    // J is 1, so the values are 2.5 and -2.5. Rounding to even would store 2 and -2, and adding a
    // half before rounding down 3 and -2.
    EXPECT_EQ(places(), (std::vector<std::pair<int32_t, int32_t>>{{3, -3}}));

    prog().doc.xy.clear();
    file_clear_document_changed(prog());
    Plot reversed;
    reversed.x_from = "100";
    reversed.x_to = "-100";
    reversed.frame = true;
    plot(reversed);
    EXPECT_TRUE(points().empty());
    ASSERT_EQ(prog().doc.s.size(), 1u);
    // The frame takes its corners as typed, unsorted: left is 100 and right -100. No x lies in
    // such a range, hence no points.
    const SRec frame = *prog().doc.s.first();
    EXPECT_EQ((std::array<int32_t, 4>{frame.left, frame.top, frame.right, frame.bottom}),
              (std::array<int32_t, 4>{100, 600, -100, -600}));
    EXPECT_EQ(file_get_setting_list(prog(), "Plot", {}), (std::vector<int32_t>{0, 1, 10, 100, -100, -600, 600}));
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(PointDialogsTest, AnErrorOfAnEarlierComputePassDoesNotStopAPlot) {
    formula(1, "Xf", "=J");
    formula(2, "Yf", "=J*J");
    formula(3, "Bad", "=1/0");
    // This pass fails at Bad and shows its box. Were that error still standing during the plot,
    // its formulas would have no values and the ten points would be missing.
    doc_rebuild_formulas(prog());
    ASSERT_EQ(boxes().shown.size(), 1u);
    // The list reads Bad, Xf, Yf.
    Plot p;
    p.x_item = 1;
    p.y_item = 2;
    plot(p);
    EXPECT_EQ(boxes().shown.size(), 1u);
    EXPECT_EQ(points().size(), 10u);
    EXPECT_EQ(places().front(), (std::pair<int32_t, int32_t>{10, 100}));
}

TEST_F(PointDialogsTest, APlotSettingThatIsNotSevenIntegersKeepsTheDialogClosed) {
    formula(1, "Xf", "=J");
    file_set_setting_list(prog(), "Plot", {1, 2, 3});
    // Called without a driver, since no dialog may open: three stored numbers are too few to fill
    // the fields.
    EXPECT_FALSE(point_plot_dialog(prog(), nullptr));
    EXPECT_EQ(running_modal(), nullptr);
}

TEST_F(PointDialogsTest, PointPropertiesOpensOnTheShapeAndCancelOnlyBringsThePointToTheFront) {
    doc_add_point(prog().doc, 1, 10, 20, 7, 255);
    doc_add_point(prog().doc, 1, 30, 40, 1, 0);
    std::string shown;
    while_modal(
        [&](Dialog& d) {
            const std::optional<int> at = d.selected_index(point_ctl_shape);
            if (at) shown = d.items(point_ctl_shape)[size_t(*at)];
            click(d, 2);
        },
        [&] {
            point_properties_dialog(prog(), nullptr, 10, 20);
            return 0;
        });
    EXPECT_EQ(shown, "Dot (\xB7)");
    // The point added last stood in front; Cancel has moved the one at 10, 20 ahead of it and
    // changed nothing else.
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{7, 1, 10, 20, 255}, {1, 1, 30, 40, 0}}));
    // The new order is an undo step: Undo gives back the order before.
    EXPECT_EQ(undo_name(), "Point Properties");
    send(mid_undo);
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{1, 1, 30, 40, 0}, {7, 1, 10, 20, 255}}));
    send(mid_redo);

    file_clear_document_changed(prog());
    while_modal(
        [&](Dialog& d) {
            // List positions count from 0 and shapes from 1, so position 4 stores shape 5.
            choose(d, point_ctl_shape, 4);
            d.set_text(point_ctl_x, "-5");
            click(d, 1);
        },
        [&] {
            point_properties_dialog(prog(), nullptr, 10, 20);
            return 0;
        });
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{5, 1, -5, 20, 255}, {1, 1, 30, 40, 0}}));
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(PointDialogsTest, PointPropertiesTakesAPlaceUpToTheDiagramsReachAndKeepsOneBeyondItOpen) {
    doc_add_point(prog().doc, 1, 10, 20, 7, 255);
    doc_add_point(prog().doc, 1, 3 * diagram_reach, 40, 1, 0);
    std::vector<std::string> refused;
    while_modal(
        [&](Dialog& d) {
            d.set_text(point_ctl_x, std::to_string(diagram_reach + 1));
            click(d, 1);
            // A refused entry leaves the dialog open, so the same one takes the second value. The
            // texts are copied in between to hold the first refusal alone.
            refused = boxes().texts();
            d.set_text(point_ctl_x, std::to_string(diagram_reach));
            click(d, 1);
        },
        [&] {
            point_properties_dialog(prog(), nullptr, 10, 20);
            return 0;
        });
    EXPECT_EQ(refused, std::vector<std::string>{"X: please enter an integer from -250000 to 250000."});
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{7, 1, diagram_reach, 20, 255}, {1, 1, 3 * diagram_reach, 40, 0}}));
    // A point beyond the reach keeps its place when only its shape changes.
    while_modal(
        [&](Dialog& d) {
            // x stays at 750000, three times the reach: a place left untouched is not held to the
            // limit.
            choose(d, point_ctl_shape, 4);
            click(d, 1);
        },
        [&] {
            point_properties_dialog(prog(), nullptr, 3 * diagram_reach, 40);
            return 0;
        });
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{5, 1, 3 * diagram_reach, 40, 0}, {7, 1, diagram_reach, 20, 255}}));
}

TEST_F(PointDialogsTest, ClearPointsWithAllShapesAndColoursEmptiesEveryLevel) {
    doc_add_point(prog().doc, 1, 10, 20, 7, 255);
    doc_add_point(prog().doc, -3, 30, 40, 1, 0);
    doc_add_point(prog().doc, 9, 0, 0, 2, 0);
    file_clear_document_changed(prog());
    clear_points(false);
    EXPECT_TRUE(points().empty());
    EXPECT_TRUE(file_document_changed(prog()));
}

TEST_F(PointDialogsTest, ClearPointsWithTheCurrentShapeKeepsTheOthers) {
    doc_add_point(prog().doc, 1, 10, 20, 2, 255);
    doc_add_point(prog().doc, 2, 30, 40, 1, 0);
    clear_points(true);
    EXPECT_EQ(points(), (std::vector<std::array<int32_t, 5>>{{1, 2, 30, 40, 0}}));
}

TEST_F(PointDialogsTest, ClearPointsAndPlotPointsAreUndoStepsThatKeepThePointsOrder) {
    // Points of the current shape between points of others: Undo of a
    // Clear Points that took some gives every point back in its place,
    // Redo takes them again.
    for (int32_t i = 0; i < 6; ++i) doc_add_point(prog().doc, 1, 10 * i, 20, i % 2 == 0 ? 2 : 5, 0);
    // Even i give the current shape 2 and odd ones shape 5, so three points go and three stay,
    // alternating, and a wrong order after Undo would show.
    const auto before = points();
    file_clear_document_changed(prog());
    clear_points(true);
    const auto cleared = points();
    ASSERT_EQ(cleared.size(), 3u);
    EXPECT_EQ(undo_name(), "Clear Points");
    send(mid_undo);
    EXPECT_EQ(points(), before);
    EXPECT_FALSE(file_document_changed(prog()));
    send(mid_redo);
    EXPECT_EQ(points(), cleared);
    // A plot, its frame included, is one step as well.
    formula(1, "X", "=J*10");
    formula(2, "Y", "=J");
    // Cleared only after the formulas are added: they are no part of the plot's step, and Undo has
    // to lead back to an unchanged document.
    file_clear_document_changed(prog());
    const size_t shapes = prog().doc.s.size();
    plot({.frame = true});
    EXPECT_EQ(undo_name(), "Plot Points");
    EXPECT_EQ(points().size(), cleared.size() + 10);
    EXPECT_EQ(prog().doc.s.size(), shapes + 1);
    send(mid_undo);
    EXPECT_EQ(points(), cleared);
    EXPECT_EQ(prog().doc.s.size(), shapes);
    EXPECT_FALSE(file_document_changed(prog()));
}

}  // namespace
}  // namespace vp::test
