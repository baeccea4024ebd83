// The program at rest paints nothing: after a document opens, and after each
// state in which the view draws more than the items of one level at the
// places its last paint recorded (rest_states.h), the view paints at most
// once in two seconds of events with no input. The paints are counted, not
// timed.
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "commands/commands_fixture.h"
#include "dialogs/dialog_registry.h"
#include "formats/whole_file.h"
#include "interaction/hit_test.h"
#include "rest_states.h"
#include "view/view_events.h"
#include "view/paint_frames.h"
#include "view/view_position.h"

namespace vp::test {
namespace {

class RestTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        window_->resize(900, 700);
        window_->show();
        file_write_whole_text(path(rest_sample), read_whole_file(std::string(VORNPAD_DATA_DIR) + "/" + rest_sample));
    }
    void TearDown() override { close_dialogs(); }
    void close_dialogs() {
        while (const DialogInstRec* open = prog().registry.modelessdlg_inst.first()) {
            const std::vector<QWidget*> windows = dlgs_find_modeless(prog(), open->dlg_id);
            if (windows.empty()) break;
            Dialog::of(windows.front())->destroy();
        }
    }
    // The sample opened afresh, without the question about the changes of
    // the last state and without the dialogs it opened; then the state.
    void enter(const RestState& s) {
        close_dialogs();
        file_clear_document_changed(prog());
        ASSERT_EQ(file_open_document(prog(), path(rest_sample)), OpenResult::opened);
        s.enter(prog(), path(""));
    }
    // Runs the program's events for that many milliseconds; answers how
    // often the view painted meanwhile.
    uint64_t paints_while_running(int ms) {
        const uint64_t before = prog().view.paints;
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return prog().view.paints - before;
    }
};

TEST_F(RestTest, AfterOpeningAndAfterEachStateTheViewPaintsAtMostOnceInTwoSecondsOfRest) {
    for (const RestState& s : rest_states) {
        SCOPED_TRACE(s.name);
        const uint64_t before = prog().view.paints;
        enter(s);
        // What the state asked for is painted, and what it set off settles.
        paints_while_running(300);
        EXPECT_GT(prog().view.paints, before) << "the view never painted";
        EXPECT_LE(paints_while_running(2000), 1u);
    }
}

TEST_F(RestTest, EachStateIsWhatItsNameSays) {
    const auto state = [](std::string_view name) {
        for (const RestState& s : rest_states)
            if (s.name == name) return s;
        ADD_FAILURE() << "no state " << name;
        return rest_states.front();
    };
    enter(state("50 lower levels"));
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 50);
    enter(state("background pattern 7"));
    EXPECT_EQ(doc_get_param(prog().doc, param_background_pattern), 7);
    enter(state("the sequence shown"));
    EXPECT_TRUE(menu_is_checked(prog(), mid_sequence_shown));
    enter(state("the toolbox shown"));
    EXPECT_TRUE(menu_is_checked(prog(), mid_toolbox));
    enter(state("a level entered from an object"));
    EXPECT_FALSE(prog().registry.gosub.empty());
    EXPECT_EQ(view_get_position(prog()).level, 2);
    enter(state("the Print dialog open"));
    EXPECT_TRUE(view_has_modeless_dlg(prog(), dlg_print));
    enter(state("the document of a lower level reduced by 2^31 - 1"));
    EXPECT_EQ(rest_hostile_document.size(), 53u);
    EXPECT_EQ(file_current_document(prog())->name, path("hostile.vrn"));
    EXPECT_EQ(doc_get_param(prog().doc, param_lower_levels_count), 1);
}

// After a zoom step the paint lays out at the new scale only what reaches
// the canvas; once the view is still, the rest is laid out in turns between
// events, without a paint, and then the program rests: no timer of the view
// is left running.
TEST_F(RestTest, AfterAZoomStepTheRestIsLaidOutWithoutAPaintAndThenTheProgramRests) {
    std::string text = util_format(new_document_template, {format_release_current});
    for (int i = 0; i < 400; ++i) {
        const JRec o = object(uint16_t(i + 1)).label("Far object " + std::to_string(i))
                           .at((i % 20 - 10) * 900, (i / 20 - 10) * 700).size(15).shape(obj_shape_box);
        text += "\n" + fact_to_line(o);
        if (i > 0) text += "\n" + fact_to_line(BRec{uint16_t(i), uint16_t(i + 1), 0, 0, 0, 0, "on to the next"});
    }
    file_write_whole_text(path("far.vrn"), text);
    ASSERT_EQ(file_open_document(prog(), path("far.vrn")), OpenResult::opened);
    paints_while_running(300);
    const uint64_t before = prog().view.paints;
    const uint64_t laid_out = prog().objects.freshened + prog().links.freshened;
    view_scroll_command(prog(), pos_field_zoom, scroll_zoom_in, 0);
    ASSERT_TRUE(serve_until([&] { return prog().view.paints > before; }));
    const uint64_t painted = prog().view.paints;
    ASSERT_TRUE(serve_until([&] { return records_of_other_scales(prog()) == 0; }))
        << "the records beyond the canvas were never laid out at the new scale";
    EXPECT_GT(prog().objects.freshened + prog().links.freshened, laid_out) << "the zoom step's paint laid out all";
    EXPECT_EQ(prog().view.paints, painted) << "laying out the rest painted";
    EXPECT_TRUE(serve_until([&] { return prog().view.freshen_timer == 0; }));
    EXPECT_LE(paints_while_running(500), 0u);
}

// A document of more records than a hit test lays its grids out for when it
// needs them: once the view is still after opening it, the grids are laid
// out in turns between events, without a paint, and then the program
// rests.
TEST_F(RestTest, AfterOpeningManyRecordsTheHitTestsGridsAreLaidOutAtRestAndThenTheProgramRests) {
    std::string text = util_format(new_document_template, {format_release_current});
    for (int i = 0; i < 5000; ++i) {
        const JRec o = object(uint16_t(i + 1)).label("Object " + std::to_string(i + 1))
                           .at((i % 70 - 35) * 300, (i / 70 - 35) * 250).size(15).shape(obj_shape_box);
        text += "\n" + fact_to_line(o);
        if (i > 0) text += "\n" + fact_to_line(BRec{uint16_t(i), uint16_t(i + 1), 0, 0, 0, 0, ""});
    }
    file_write_whole_text(path("many.vrn"), text);
    const uint64_t before = prog().view.paints;
    ASSERT_EQ(file_open_document(prog(), path("many.vrn")), OpenResult::opened);
    ASSERT_TRUE(serve_until([&] { return prog().view.paints > before; }));
    const uint64_t painted = prog().view.paints;
    EXPECT_FALSE(mouse_hit_test_prepared(prog())) << "the paint laid the grids out";
    ASSERT_TRUE(serve_until([&] { return mouse_hit_test_prepared(prog()); })) << "the grids were never laid out";
    EXPECT_EQ(prog().view.paints, painted) << "laying out the grids painted";
    EXPECT_TRUE(serve_until([&] { return prog().view.freshen_timer == 0; }));
    EXPECT_LE(paints_while_running(500), 0u);
}

}  // namespace
}  // namespace vp::test
