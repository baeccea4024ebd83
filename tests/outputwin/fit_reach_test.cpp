// A fit (Auto Fit, the Print dialog's fit as it opens, Zoom to fit) measures
// where the drawing of the level reaches over the records the view's last
// paint left: it draws, at the scale of the view or of the page, only what
// can reach beyond what it has measured already, and lays nothing out
// afresh. What it finds is what a measure that lays the whole level out
// finds, the fit comes to the same zoom and place, and the view is neither
// laid out nor painted again for it.
#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "fit_level.h"
#include "files/open.h"
#include "formats/whole_file.h"
#include "objects/object_tables.h"
#include "output/print_preview.h"
#include "outputwin/print_dialog.h"
#include "platform/draw_context.h"
#include "store/link_flags.h"
#include "store/params.h"
#include "util/format.h"
#include "view/level_renderer.h"
#include "view/view_paint.h"
#include "object_builder.h"

namespace vp::test {
namespace {

namespace fs = std::filesystem;

// The view's renderer with no records a measure may draw from: every
// measure then lays the level out whole, as a fit did before it measured
// over the records.
class WholeLevel : public LevelRenderer {
public:
    explicit WholeLevel(LevelRenderer& r) : r_(r) {}
    void clear_caches() override { r_.clear_caches(); }
    PaintReuse reuse(const PaintKey& k, const PaintPlan& plan) override { return r_.reuse(k, plan); }
    bool put_back_picture(DrawContext& dc, size_t levels) override { return r_.put_back_picture(dc, levels); }
    void begin_level(DrawContext& dc, size_t i) override { r_.begin_level(dc, i); }
    void end_level(DrawContext& dc, size_t i) override { r_.end_level(dc, i); }
    void paint_done(const PaintKey& k) override { r_.paint_done(k); }
    void draw_background(DrawContext& dc, int32_t pattern, int32_t kind) override {
        r_.draw_background(dc, pattern, kind);
    }
    void draw_overlay(DrawContext& dc, int32_t pattern) override { r_.draw_overlay(dc, pattern); }
    void select_diagram_font(DrawContext& dc) override { r_.select_diagram_font(dc); }
    void draw_links_and_objects(DrawContext& dc, int32_t level, int32_t kind) override {
        r_.draw_links_and_objects(dc, level, kind);
    }
    void draw_shapes(DrawContext& dc, int32_t level) override { r_.draw_shapes(dc, level); }
    void draw_points(DrawContext& dc, int32_t level) override { r_.draw_points(dc, level); }
    void draw_frames(DrawContext& dc) override { r_.draw_frames(dc); }
    DrawnReach drawn_object_reach(uint16_t id) const override { return r_.drawn_object_reach(id); }
    DrawnReach drawn_link_reach(uint16_t from, uint16_t to) const override { return r_.drawn_link_reach(from, to); }
    DrawnReach drawn_shape_reach(uint16_t id) const override { return r_.drawn_shape_reach(id); }

private:
    LevelRenderer& r_;
};

// The level of everything a fit fits, with an object not printed at the far
// right.
void build_level(Program& p) {
    const uint16_t last = build_fit_level(p);
    object(uint16_t(last + 1)).label("Not printed").at(3600, 0).size(15).shape(obj_shape_box)
        .flags(obj_flag_no_print_seq).add_to(p.doc);
}

struct Document {
    std::string name;
    std::function<void(Program&)> build;  // or, when empty, the shipped file `name`
};

// The same with two levels behind it shown, linked to it.
void build_level_with_levels_behind(Program& p) {
    build_levels_behind(p, build_fit_level(p));
}

std::vector<Document> documents() {
    std::vector<Document> all = {{"a level of everything a fit fits", build_level},
                                 {"a level of everything a fit fits, with levels behind it", build_level_with_levels_behind}};
    std::vector<std::string> shipped;
    for (const auto& e : fs::directory_iterator(VORNPAD_DATA_DIR))
        if (e.is_regular_file() && e.path().extension() == ".vrn") shipped.push_back(e.path().filename().string());
    std::sort(shipped.begin(), shipped.end());
    for (const std::string& f : shipped) all.push_back(Document{f, {}});
    return all;
}

class FitReachTest : public OutputTest {
protected:
    // The document opened as a user opens it, and the view painted.
    void open_document(const Document& d, int n) {
        const std::string file = path("fit" + std::to_string(n) + ".vrn");
        if (d.build) write_whole_file(file, util_format(new_document_template, {format_release_current}));
        else fs::copy_file(fs::path(VORNPAD_DATA_DIR) / d.name, file, fs::copy_options::overwrite_existing);
        ASSERT_EQ(file_open_document(prog(), file), OpenResult::opened);
        if (d.build) d.build(prog());
        ASSERT_TRUE(view());
    }
    Dialog* open_print() {
        app_send_menu_command(prog(), mid_print);
        return print_dialog();
    }
    // Runs the step with every measure laying the level out whole.
    template <class Step>
    void laying_out_whole(Step step) {
        LevelRenderer* own = prog().services.renderer;
        WholeLevel whole(*own);
        prog().services.renderer = &whole;
        step();
        prog().services.renderer = own;
    }
    struct Place {
        int32_t zoom = 0, x = 0, y = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    Place place() {
        const ViewPosition at = view_get_position(prog());
        return Place{at.zoom, at.x, at.y};
    }
    void go_to(const Place& at) {
        view_scroll_command(prog(), pos_field_zoom, scroll_thumb_position, at.zoom);
        view_scroll_command(prog(), pos_field_x, scroll_thumb_position, at.x);
        view_scroll_command(prog(), pos_field_y, scroll_thumb_position, at.y);
        ASSERT_TRUE(view());
    }
};

::testing::AssertionResult same_box(const std::optional<Rct>& got, const std::optional<Rct>& want) {
    if (got == want) return ::testing::AssertionSuccess();
    const auto text = [](const std::optional<Rct>& r) {
        return r ? "(" + std::to_string(r->left) + ", " + std::to_string(r->top) + ") - (" + std::to_string(r->right) +
                       ", " + std::to_string(r->bottom) + ")"
                 : std::string("nothing");
    };
    return ::testing::AssertionFailure() << "over the records " << text(got) << ", laid out whole " << text(want);
}

TEST_F(FitReachTest, TheReachMeasuredOverTheRecordsIsTheReachOfTheWholeLevelLaidOut) {
    int n = 0;
    for (const Document& d : documents()) {
        SCOPED_TRACE(d.name);
        open_document(d, ++n);
        Dialog* dialog = open_print();
        ASSERT_TRUE(dialog);
        // At the fitted zoom, at 100 % and zoomed in, with the view painted
        // there: in the view, and on the page.
        for (int32_t zoom : {0, 100, 180}) {
            SCOPED_TRACE(zoom);
            if (zoom != 0) view_scroll_command(prog(), pos_field_zoom, scroll_set, zoom);
            ASSERT_TRUE(view());
            QApplication::processEvents();
            const uint64_t paints = prog().view.paints;
            const std::optional<Rct> window = view_drawn_extent(prog(), paint_window);
            const std::optional<Rct> page = view_drawn_extent(prog(), paint_printer);
            QApplication::processEvents();
            EXPECT_EQ(prog().view.paints, paints) << "the view is painted again for a measure";
            std::optional<Rct> whole_window, whole_page;
            laying_out_whole([&] {
                whole_window = view_drawn_extent(prog(), paint_window);
                whole_page = view_drawn_extent(prog(), paint_printer);
            });
            EXPECT_TRUE(same_box(window, whole_window)) << "in the view";
            EXPECT_TRUE(same_box(page, whole_page)) << "on the page";
        }
        click(*dialog, 2);
    }
}

TEST_F(FitReachTest, AFitOverTheRecordsComesWhereAFitLayingOutTheWholeLevelComes) {
    int n = 0;
    for (const Document& d : documents()) {
        SCOPED_TRACE(d.name);
        open_document(d, ++n);
        const Place start = place();
        // The Print dialog's fit as it opens, over the records and laying
        // out whole, from the same place.
        Place opened, opened_whole;
        laying_out_whole([&] {
            Dialog* dialog = open_print();
            ASSERT_TRUE(dialog);
            opened_whole = place();
            click(*dialog, 2);
        });
        go_to(start);
        Dialog* dialog = open_print();
        ASSERT_TRUE(dialog);
        opened = place();
        EXPECT_EQ(opened, opened_whole) << "fitted as the dialog opens";
        // Auto Fit from 100 %, and pressed again there (where the texts,
        // drawn at the zoom it came to, may take a little more or less room),
        // and Zoom to fit without the dialog.
        if (doc_get_param(prog().doc, param_lower_levels_count) == 0) {
            Place fitted_whole[2], fitted[2];
            go_to(Place{10000, start.x, start.y});
            laying_out_whole([&] {
                for (Place& at : fitted_whole) {
                    click(*dialog, print_fit_button);
                    at = place();
                }
            });
            go_to(Place{10000, start.x, start.y});
            for (Place& at : fitted) {
                click(*dialog, print_fit_button);
                at = place();
            }
            EXPECT_EQ(fitted[0], fitted_whole[0]) << "Auto Fit";
            EXPECT_EQ(fitted[1], fitted_whole[1]) << "Auto Fit again";
        }
        click(*dialog, 2);
        go_to(start);
        laying_out_whole([&] { send(mid_zoom_to_fit); });
        const Place zoomed_whole = place();
        go_to(start);
        send(mid_zoom_to_fit);
        EXPECT_EQ(place(), zoomed_whole) << "Zoom to fit";
    }
}

// The preview the Print dialog shows as it opens and the page it prints are
// the very pixels a fit laying out the whole level gave them.
TEST_F(FitReachTest, ThePreviewAndThePrintedPageAreThoseOfAFitLayingOutTheWholeLevel) {
    // Each from the document as it was opened (a print keeps its scale,
    // and a later opening fits no more).
    const Document level = documents().front();
    struct Printed {
        QImage preview, page;
    };
    const auto open_and_print = [&]() {
        Printed printed;
        Dialog* dialog = open_print();
        if (!dialog) return printed;
        printed.preview = canvas();
        choose(*dialog, print_parts_list, print_layout_1x1);
        click(*dialog, print_print_button);
        if (!printer_.jobs.empty() && !printer_.jobs.back().empty()) printed.page = printer_.jobs.back().front();
        return printed;
    };
    Printed whole;
    open_document(level, 1);
    laying_out_whole([&] { whole = open_and_print(); });
    open_document(level, 2);
    const Printed kept = open_and_print();
    ASSERT_FALSE(whole.page.isNull());
    ASSERT_FALSE(kept.page.isNull());
    EXPECT_GT(dark(kept.page), 0) << "something is printed";
    EXPECT_TRUE(kept.preview == whole.preview) << "the preview";
    EXPECT_TRUE(kept.page == whole.page) << "the printed page";
}

}  // namespace
}  // namespace vp::test
