// Recompute in the started program on a sheet of formula rows far larger
// than the view, each value dropped below its object: the paint after it,
// and after its Undo and Redo, lays out the texts of no more objects than
// the view shows. The texts are counted, not timed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/commands_fixture.h"
#include "formats/whole_file.h"
#include "objects/objects_state.h"
#include "platform/draw_context.h"
#include "store/access.h"
#include "view/paint_frames.h"
#include "view/view_events.h"
#include "view/view_widget.h"

namespace vp::test {
namespace {

constexpr int rows = 3000;

// A running total of the rows by name, R1 "=R2+1" down to the last "=1", on
// a square grid, each showing its value dropped below it.
std::string formula_rows() {
    const int side = int(std::ceil(std::sqrt(double(rows))));
    std::string text = util_format(new_document_template, {format_release_current});
    text += "\n" + fact_to_line(PRec{param_compute_mode, 1});
    for (int k = 1; k <= rows; ++k) {
        JRec o = object(uint16_t(k)).label("R" + std::to_string(k))
                     .at(((k - 1) % side - side / 2) * 300, (side / 2 - (k - 1) / side) * 250).size(15)
                     .shape(obj_shape_box).colour(29).flags(obj_flag_wordwrap | obj_flag_drop_text)
                     .text(k < rows ? "=R" + std::to_string(k + 1) + "+1" : "=1");
        o.text_window_place = 1343195452;
        text += "\n" + fact_to_line(o);
    }
    return text + "\n";
}

class RecomputePaintTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        window_->resize(900, 700);
        window_->show();
    }
    ViewWidget& view() { return *dynamic_cast<ViewWidget*>(view_get_view_inst(prog())); }
    // The repaint a step asked for; answers how many texts it laid out.
    uint64_t repaint() {
        const uint64_t before = view().draw_context().texts_laid_out();
        view().client()->repaint();
        return view().draw_context().texts_laid_out() - before;
    }
    // The objects the view can show.
    size_t shown() { return objects_reaching(prog(), view().draw_context().mapping(), view().client_size()); }
    std::string value_of(uint16_t id) {
        const FRec* f = doc_first_formula(prog().doc, id);
        return f ? f->value : std::string();
    }
};

TEST_F(RecomputePaintTest, RecomputeItsUndoAndRedoLayOutOnlyTheTextsOfWhatTheViewShows) {
    file_write_whole_text(path("rows.vrn"), formula_rows());
    ASSERT_EQ(file_open_document(prog(), path("rows.vrn")), OpenResult::opened);
    repaint();
    const uint64_t epoch = prog().objects.objrect.epoch();
    const struct {
        const char* what;
        int32_t command;
        const char* first_value;
    } steps[] = {
        {"Recompute", mid_recompute, "3000"},
        {"Undo", mid_undo, ""},
        {"Redo", mid_redo, "3000"},
        {"Recompute again", mid_recompute, "3000"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        send(step.command);
        const uint64_t laid_out = repaint();
        EXPECT_EQ(value_of(1), step.first_value);
        const size_t can_show = shown();
        EXPECT_LT(can_show, size_t(rows / 10));
        EXPECT_LE(laid_out, can_show) << "the paint laid out the texts of objects the view does not show";
    }
    EXPECT_EQ(prog().objects.objrect.epoch(), epoch) << "the records were laid out afresh";
}

}  // namespace
}  // namespace vp::test
