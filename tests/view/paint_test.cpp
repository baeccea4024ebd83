// The view's mapping and the order in which a paint draws the levels.
#include <QCoreApplication>

#include <algorithm>

#include "formats/colour_values.h"
#include "store/current_colour.h"
#include "store/params.h"
#include "view/view_fixture.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

// Fixture that sends the window an update event and then reads back what the recording renderer
// logged: the order of its calls and the extent that held at each. An extent is the number of
// logical units over the client height, so a larger extent means a smaller drawing: 1600 at 100 %,
// 3200 at 50 %.
class Paint : public ViewTest {
protected:
    // The log is emptied first, so calls and extents belong to this paint alone and a test may
    // paint several times. The event takes the route through the window's handler, not view_paint
    // directly.
    void paint() {
        renderer.calls.clear();
        renderer.extents.clear();
        ASSERT_TRUE(win_view_eh(prog(), window, Event::update(QRect(0, 0, 800, 600))).has_value());
    }
    void set(int32_t key, int32_t value) { doc_set_param(prog(), key, value); }
    // Keeps the calls whose text begins with "objects", in drawing order; rfind with position 0 is
    // a prefix test. One such call per drawn level shows which levels were drawn and in what
    // order.
    std::vector<std::string> level_calls() const {
        std::vector<std::string> out;
        for (const std::string& c : renderer.calls)
            if (c.rfind("objects", 0) == 0) out.push_back(c);
        return out;
    }
};

// 1600 units over 600 pixels give 0.375 pixels per unit on both axes, so 800 units are 300 pixels:
// 400 + 300 = 700 across, and 300 - 300 = 0 at the top.
TEST_F(Paint, AtFullZoom1600UnitsSpanTheClientHeightWithTheOriginAtTheCentre) {
    paint();
    const Mapping& m = window.draw_context().mapping();
    EXPECT_EQ(m.to_device(Pnt{0, 0}), (Pnt{400, 300}));
    // 800 units up is the top edge, 800 down the bottom edge: Y grows upward.
    EXPECT_EQ(m.to_device(Pnt{0, 800}), (Pnt{400, 0}));
    EXPECT_EQ(m.to_device(Pnt{0, -800}), (Pnt{400, 600}));
    EXPECT_EQ(m.to_device(Pnt{800, 0}), (Pnt{700, 300}));
}

TEST_F(Paint, ScrollOffsetsShiftTheOriginByScreenUnits) {
    // 80 units of a 1024-pixel screen are 128 pixels; a larger X shows the
    // part further right, a larger Y the part further down.
    ASSERT_TRUE(view_scroll_command(prog(), pos_field_x, scroll_set, 80));
    ASSERT_TRUE(view_scroll_command(prog(), pos_field_y, scroll_set, -80));
    paint();
    // The scroll offset counts in screen units, not in the 0.375 pixels per unit of the drawing. X
    // 80 moves the origin left by 128, and Y -80 moves it down by 128.
    EXPECT_EQ(window.draw_context().mapping().to_device(Pnt{0, 0}), (Pnt{400 - 128, 300 + 128}));
}

TEST_F(Paint, OnlyTheBaseLevelIsDrawnByDefault) {
    paint();
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"clear", "background 0 1", "font", "overlay 0", "shapes 1",
                                                        "objects 1", "points 1", "frames"}));
}

TEST_F(Paint, LowerLevelsAreDrawnDeepestFirstWithGrowingReduction) {
    set(param_lower_levels_count, 3);  // Reduce % 25 is the default step
    paint();
    EXPECT_EQ(level_calls(), (std::vector<std::string>{"objects 4", "objects 3", "objects 2", "objects 1"}));
    // Reductions 43, 35 and 25 draw the lower levels at 57 %, 65 % and 75 %.
    EXPECT_EQ(renderer.extent_at("objects 4"), 2807);
    // The extent is 160000 divided by the percentage, rounded to the nearest: 160000 / 65 = 2461.5
    // gives 2462, and 160000 / 75 = 2133.3 gives 2133.
    EXPECT_EQ(renderer.extent_at("objects 3"), 2462);
    EXPECT_EQ(renderer.extent_at("objects 2"), 2133);
    EXPECT_EQ(renderer.extent_at("objects 1"), 1600);
}

// At zoom 10 a reduction of 25 points would leave less than nothing, so both lower levels are held
// at 5 %: 160000 / 5 = 32000. The base keeps its own 10 %, which is 16000.
TEST_F(Paint, LowerLevelsStopAtTheFivePercentFloor) {
    set(param_lower_levels_count, 2);
    ASSERT_TRUE(view_scroll_command(prog(), pos_field_zoom, scroll_set, 10));
    paint();
    EXPECT_EQ(renderer.extent_at("objects 3"), 32000);
    EXPECT_EQ(renderer.extent_at("objects 2"), 32000);
    EXPECT_EQ(renderer.extent_at("objects 1"), 16000);
}

TEST_F(Paint, AnInvisibleLevelIsSkippedAndDeeperLevelsKeepTheirReduction) {
    set(param_lower_levels_count, 3);
    set(param_level_pattern_key(3), level_pattern_hidden);
    paint();
    EXPECT_EQ(level_calls(), (std::vector<std::string>{"objects 4", "objects 2", "objects 1"}));
    EXPECT_EQ(std::count(renderer.calls.begin(), renderer.calls.end(), "overlay 17"), 0);
    // The same extent as with level 3 visible: the reduction follows the depth of a level, not the
    // number of levels drawn before it.
    EXPECT_EQ(renderer.extent_at("objects 4"), 2807);
}

TEST_F(Paint, AHiddenBaseLevelLeavesTheBaseMappingForHitTests) {
    set(param_lower_levels_count, 2);
    set(param_level_pattern_key(1), level_pattern_hidden);
    paint();
    EXPECT_EQ(level_calls(), (std::vector<std::string>{"objects 3", "objects 2"}));
    // Level 2 was drawn last, at a reduced size, yet the context is left with the extent of level
    // 1. Code that turns mouse points into document points after a paint relies on this.
    EXPECT_EQ(window.draw_context().mapping().window_ext.y, 1600);
    EXPECT_EQ(window.draw_context().mapping().to_device(Pnt{0, 0}), (Pnt{400, 300}));
}

// The value 1003 selects level 3 as the base while the position stays on level 1; the one lower
// level is then level 4.
TEST_F(Paint, TheFixedDisplayLevelIsTheBaseWhateverTheCurrentLevel) {
    set(param_display_from_level, 1003);
    set(param_lower_levels_count, 1);
    paint();
    EXPECT_EQ(level_calls(), (std::vector<std::string>{"objects 4", "objects 3"}));
}

TEST_F(Paint, Parameter59PutsShapesBeforeOrAfterLinksAndObjects) {
    struct Case {
        int32_t value;
        std::vector<std::string> level;
    };
    const Case cases[] = {
        {1, {"shapes 1", "objects 1", "points 1", "frames"}},
        {0, {"objects 1", "shapes 1", "points 1", "frames"}},
    };
    for (const Case& c : cases) {
        set(param_shapes_behind_objects, c.value);
        paint();
        // The last four calls are the part of the base level that the parameter reorders; the
        // background, font and overlay calls before them are left out of the comparison.
        std::vector<std::string> tail(renderer.calls.end() - 4, renderer.calls.end());
        EXPECT_EQ(tail, c.level) << "parameter 59 = " << c.value;
    }
}

TEST_F(Paint, TheOverlayIsDrawnInItsOwnSize) {
    // Two steps above 100 % draw the pattern 20 zoom points larger.
    set(param_level_pattern_percent, 10);
    paint();
    // At 120 % the overlay's extent is 160000 / 120 = 1333, while the objects that follow are back
    // at 1600: the larger size must not leak out of the overlay pass.
    EXPECT_EQ(renderer.extent_at("overlay 0"), 1333);
    EXPECT_EQ(renderer.extent_at("objects 1"), 1600);
}

TEST_F(Paint, ASlideShowDrawsFifteenPointsSmaller) {
    menu_check(prog(), mid_start_slideshow, 1);
    paint();
    // 100 less 15 is 85 %, and 160000 / 85 = 1882.
    EXPECT_EQ(renderer.extent_at("objects 1"), 1882);
}

// Calls view_paint itself, because the target kind cannot be chosen through the window's event.
// The result is false and no background or level call is recorded.
TEST_F(Paint, AnUnknownTargetKindDrawsNothing) {
    PaintTarget target{window.draw_context(), 2, QSize(800, 600)};
    EXPECT_FALSE(view_paint(prog(), target));
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"clear"}));
}

TEST_F(Paint, ContrastColourIsWhiteOnDarkBackgrounds) {
    // The pairs sit on both sides of the places where the answer changes: 10 to 11, 15 to 16 and
    // 25 to 26. Colour numbers are thus not ordered by brightness, and one threshold would not do.
    const std::pair<int32_t, int32_t> cases[] = {{2, 15}, {10, 15}, {11, 0}, {15, 0}, {16, 15}, {25, 15}, {26, 0}};
    for (auto [background, contrast] : cases) {
        set(param_background_colour, background);
        EXPECT_EQ(view_contrast_colour(prog()), contrast) << background;
    }
}

TEST_F(Paint, DrawingColourNeverTakesTheBackgroundColour) {
    set(param_background_colour, 4);
    set(param_current_colour, 4);
    // Current colour and background are both 4, which would draw invisibly, so another colour is
    // answered in its place.
    EXPECT_EQ(view_drawing_colour(prog()), 11);
    // The first read recorded the current colour; a later one is chosen.
    doc_set_current_colour(prog(), CurrentColour{20, int32_t(default_palette[20])});
    EXPECT_EQ(view_drawing_colour(prog()), 20);
}

TEST_F(Paint, WithoutTheDialogOpenThePageMappingIsEmpty) {
    EXPECT_EQ(draw_page_mapping(prog(), 1), (PageMapping{Rct{0, 0, 0, 0}, 1, 1}));
}

}  // namespace
}  // namespace vp::test

namespace vp::test {
namespace {

// A renderer whose shapes fail to draw while fail is set.
class FailingRenderer : public RecordingRenderer {
public:
    // The call is recorded before the throw, and the throw comes in the middle of a level, after
    // the overlay and before the objects with the default order.
    void draw_shapes(DrawContext& dc, int32_t level) override {
        RecordingRenderer::draw_shapes(dc, level);
        if (fail) throw FactError(fact_err_too_large);
    }
    bool fail = true;
};

// Whatever a document makes a paint meet, the paint ends and the program
// goes on: the failure is reported once, after the paint, until a paint
// succeeds again.
TEST_F(Paint, AFailingPaintEndsQuietlyAndIsReportedOnceAfterIt) {
    FailingRenderer failing;
    prog().services.renderer = &failing;
    // The handler still returns a value although the renderer threw: the exception must not leave
    // the event handler.
    ASSERT_TRUE(win_view_eh(prog(), window, Event::update(QRect(0, 0, 800, 600))).has_value());
    // Counts over all boxes shown so far, which are not cleared in between, so the expected
    // numbers below are running totals.
    auto reports = [&] {
        return std::count_if(boxes().shown.begin(), boxes().shown.end(), [](const MsgBox& b) {
            return b.text.rfind("Cannot draw the whole diagram ErrNo=1031", 0) == 0;
        });
    };
    EXPECT_TRUE(boxes().shown.empty());  // no box inside the paint
    // The report is queued during the paint and appears when the event loop runs; without this
    // call the count would stay at 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(), 1);

    win_view_eh(prog(), window, Event::update(QRect(0, 0, 800, 600)));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(), 1);  // the same failure again: no second report

    // The successful paint arms the report again, so the failure after it counts as new and the
    // total goes from 1 to 2.
    failing.fail = false;
    win_view_eh(prog(), window, Event::update(QRect(0, 0, 800, 600)));
    failing.fail = true;
    win_view_eh(prog(), window, Event::update(QRect(0, 0, 800, 600)));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports(), 2);
    // The failing renderer is local and dies before the fixture does, so the slot has to point at
    // the fixture's renderer again.
    prog().services.renderer = &renderer;
}

}  // namespace
}  // namespace vp::test
