// The print preview of a large diagram, with levels behind its level shown
// or not, is drawn in turns, between which the program answers: each turn
// draws on where the last stopped, onto the same picture and the same
// paper. When the last turn is done the preview holds
// the very pixels one paint laying the level out afresh draws, and the page
// prints as it does after that paint; a change between turns paints anew;
// once done, the program rests.
#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "output_fixture.h"
#include "dialog_driver.h"
#include "fit_level.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "outputwin/print_dialog.h"
#include "store/params.h"
#include "util/format.h"
#include "view/level_renderer.h"
#include "view/view_paint.h"

namespace vp::test {
namespace {

// The level of everything a fit fits, with the coordinates of its points
// shown, and white points on a dark object: on white paper they keep their
// colour where they are drawn on the object; and, when asked, two levels
// behind it shown.
void build_preview_level(Program& p, bool levels_behind) {
    const uint16_t last = build_fit_level(p);
    doc_set_param(p, param_points_show_xy, 1);
    object(uint16_t(last + 1)).label("Dark").at(3600, 600).size(60).shape(obj_shape_box).colour(1).add_to(p.doc);
    for (int i = 0; i < 3; ++i) p.doc.xy.append(XYRec{5, 1, 3400 + 150 * i, 500 + 100 * i, 0xFFFFFF});
    if (levels_behind) build_levels_behind(p, uint16_t(last + 1));
}

struct TurnSize {
    int64_t steps;       // the most steps a turn draws
    bool white_paper;    // "White Background" ticked
    bool levels_behind;  // levels behind the current one shown
};

// The view's preview and its turns: every preview is drawn in turns of a
// few steps.
class PreviewTest : public OutputTest {
protected:
    void draw_in_turns_of(int64_t steps) {
        PaintTurns& turns = prog().view.paint_turns;
        turns.records_least = 0;
        turns.steps_most = steps;
        turns.turn_ms = 60000;
    }
    void open_empty(const std::string& name) {
        const std::string file = path(name);
        write_whole_file(file, util_format(new_document_template, {format_release_current}));
        ASSERT_EQ(file_open_document(prog(), file), OpenResult::opened);
    }
    ViewWidget* widget() { return dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }
    // The picture as the turns left it, not painted again.
    QImage shown() { return widget()->canvas().image().copy(); }
    bool turns_under_way() { return prog().view.paint_turns.timer != 0; }
    // Events until no paint or turn is left; false when one is still left
    // after far more rounds than the diagram has steps.
    bool finish_turns() {
        const auto busy = [&] { return turns_under_way() || widget()->paint_pending(); };
        for (int round = 0; round < 20000 && busy(); ++round) QApplication::processEvents();
        return !busy();
    }
    // The preview as one paint draws it that lays the level out afresh.
    QImage painted_afresh() {
        const size_t least = std::exchange(prog().view.paint_turns.records_least, SIZE_MAX);
        prog().services.renderer->clear_caches();
        widget()->invalidate();
        widget()->client()->grab();
        prog().view.paint_turns.records_least = least;
        return shown();
    }
};

class PreviewTurns : public PreviewTest, public ::testing::WithParamInterface<TurnSize> {
protected:
    void SetUp() override {
        OutputTest::SetUp();
        open_level("turns.vrn");
        draw_in_turns_of(GetParam().steps);
    }
    void open_level(const std::string& name) {
        open_empty(name);
        build_preview_level(prog(), GetParam().levels_behind);
        ASSERT_TRUE(view());
        QApplication::processEvents();
    }
    Dialog* open_preview() {
        app_send_menu_command(prog(), mid_print);
        Dialog* dialog = print_dialog();
        if (dialog && !GetParam().white_paper) {
            click(*dialog, print_white_check);
            widget()->client()->grab();
        }
        return dialog;
    }
    QImage print_page(Dialog& dialog) {
        choose(dialog, print_parts_list, print_layout_1x1);
        click(dialog, print_print_button);
        if (printer_.jobs.empty() || printer_.jobs.back().empty()) return QImage();
        return printer_.jobs.back().front();
    }
};

TEST_P(PreviewTurns, AfterItsLastTurnThePreviewIsOnePaintsAndThePagePrintsAsAfterIt) {
    Dialog* dialog = open_preview();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(turns_under_way()) << "the preview is drawn in turns";
    ASSERT_TRUE(finish_turns());
    const QImage turned = shown();
    const QImage turned_page = print_page(*dialog);
    // The same document opened anew and its preview drawn in one paint,
    // then drawn again laying the level out afresh.
    open_level("whole.vrn");
    prog().view.paint_turns.records_least = SIZE_MAX;
    dialog = open_preview();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(turns_under_way());
    const QImage whole = shown();
    EXPECT_GT(dark(whole), 1000) << "the preview shows the diagram";
    EXPECT_TRUE(turned == whole) << "the preview drawn in turns";
    EXPECT_TRUE(painted_afresh() == whole) << "the preview drawn in one paint";
    ASSERT_FALSE(turned_page.isNull());
    EXPECT_TRUE(turned_page == print_page(*dialog)) << "the printed page";
}

TEST_P(PreviewTurns, ASettingChangedBetweenTurnsPaintsThePreviewAnew) {
    Dialog* dialog = open_preview();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(turns_under_way());
    QApplication::processEvents();
    click(*dialog, print_white_check);
    ASSERT_TRUE(finish_turns());
    const QImage turned = shown();
    EXPECT_TRUE(turned == painted_afresh());
}

// Zoomed in, the preview shows part of the level: what lies beyond the
// canvas, at first only bounded at the new scale, is passed over in the
// turns as in one paint.
TEST_P(PreviewTurns, ZoomedInSoThatPartOfTheLevelShowsItIsOnePaintsToo) {
    Dialog* dialog = open_preview();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(finish_turns());
    const int32_t fitted = zoom();
    choose(*dialog, print_scale_box, std::min(fitted * 4, int32_t(print_scale_max)) - 1);
    ASSERT_GT(zoom(), fitted);
    ASSERT_TRUE(finish_turns());
    const QImage turned = shown();
    EXPECT_TRUE(turned == painted_afresh());
}

TEST_P(PreviewTurns, OnceItsTurnsAreDoneTheProgramRests) {
    ASSERT_TRUE(open_preview());
    ASSERT_TRUE(finish_turns());
    const QImage done = shown();
    const uint64_t paints = prog().view.paints;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(turns_under_way());
    EXPECT_EQ(prog().view.paints, paints) << "painted at rest";
    EXPECT_TRUE(shown() == done);
}

// The frame of the print area is part of the preview as one paint draws
// it, once: what reads the print area while the preview is drawn in turns
// (the fit that fits the level into the frame as the dialog opens, which
// lets the turns begin between its rounds; a measure of the page) draws no
// frame of its own over them.
class PreviewFrame : public PreviewTest {};

// Where two pictures first differ, and their colours there.
::testing::AssertionResult same_pixels(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "the pictures differ in size";
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y))
                return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") #"
                                                     << QString::number(got.pixel(x, y), 16).toStdString() << " where #"
                                                     << QString::number(want.pixel(x, y), 16).toStdString() << " stood";
    return ::testing::AssertionSuccess();
}

TEST_F(PreviewFrame, ThePreviewInTurnsShowsThePageFrameAsOnePaintDoes) {
    // Labelled boxes on a grid, each linked to the next: the fit comes to
    // its zoom in one round and finds everything inside in the next.
    open_empty("grid.vrn");
    for (uint16_t id = 1; id <= 400; ++id)
        object(id).label("Object " + std::to_string(id)).at((id - 1) % 20 * 200, (id - 1) / 20 * 200).size(15)
            .shape(obj_shape_box).colour(14).add_to(prog().doc);
    for (uint16_t id = 1; id < 400; ++id) prog().doc.b.append(BRec{id, uint16_t(id + 1), 0, 0, 0, 0, ""});
    ASSERT_TRUE(view());
    QApplication::processEvents();
    draw_in_turns_of(7);
    app_send_menu_command(prog(), mid_print);
    ASSERT_TRUE(print_dialog());
    ASSERT_TRUE(finish_turns());
    EXPECT_TRUE(same_pixels(shown(), painted_afresh())) << "as the dialog opened";
    // Reading the print area as the fit and the printed page read it, at
    // rest and between two turns, draws nothing on the view.
    const QImage at_rest = shown();
    EXPECT_TRUE(view_drawn_extent(prog(), paint_printer));
    EXPECT_TRUE(view_drawn_extent(prog(), paint_window));
    EXPECT_TRUE(same_pixels(shown(), at_rest)) << "a measure of the page drew on the view";
    Dialog* dialog = print_dialog();
    click(*dialog, print_white_check);
    click(*dialog, print_white_check);
    widget()->client()->grab();
    ASSERT_TRUE(turns_under_way());
    const QImage between = shown();
    EXPECT_TRUE(view_drawn_extent(prog(), paint_printer));
    EXPECT_TRUE(same_pixels(shown(), between)) << "a measure of the page drew on the preview between its turns";
    ASSERT_TRUE(finish_turns());
    EXPECT_TRUE(same_pixels(shown(), painted_afresh())) << "after the turns";
}

INSTANTIATE_TEST_SUITE_P(, PreviewTurns,
                         ::testing::Values(TurnSize{1, true, false}, TurnSize{7, true, false}, TurnSize{64, true, false},
                                           TurnSize{5, false, false}, TurnSize{1, true, true}, TurnSize{7, true, true},
                                           TurnSize{64, true, true}, TurnSize{5, false, true}),
                         [](const ::testing::TestParamInfo<TurnSize>& i) {
                             return "StepsATurn" + std::to_string(i.param.steps) +
                                    (i.param.white_paper ? "OnWhitePaper" : "OnTheDocumentsColour") +
                                    (i.param.levels_behind ? "WithLevelsBehind" : "");
                         });

}  // namespace
}  // namespace vp::test
