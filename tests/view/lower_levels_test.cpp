// A view that shows levels behind the current one keeps, from paint to
// paint, the records of the deepest levels that nothing changed or moved and
// a picture of them, and lays out and draws only the others: after every
// change its records and its pixels are those of a paint made afresh, and
// after a change of the current level alone or a step of the scroll bar it
// draws only what the change or the scroll could alter.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "links/label_boxes.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "marking/marked_items.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/canvas.h"
#include "store/access.h"
#include "store/level_range.h"
#include "store/params.h"
#include "store/undo.h"
#include "test_support.h"
#include "view/context.h"
#include "view/paint_frames.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

using test::expect_same;
using test::Frame;
using test::move_marked;
using test::store_changed;

constexpr int32_t deepest = 9;  // the current level is 1, eight levels behind it

class LowerLevels : public test::PaintFrames {
protected:
    LowerLevels() {
        ViewContext& p = prog();
        doc_set_param(p, param_lower_levels_count, deepest - 1);
        // Labelled boxes on every level, wider than the canvas, each linked
        // to the next on its level; the first of each level is linked to the
        // first of the level behind it.
        uint16_t id = 0;
        for (int32_t level = 1; level <= deepest; ++level) {
            const uint16_t first = uint16_t(id + 1);
            for (int i = 0; i < 8; ++i) {
                JRec o;
                o.id = ++id;
                o.id_text = "Item " + std::to_string(id);
                o.level = level;
                o.x = (i % 4) * 700 - 1200 + level * 40;
                o.y = (i / 4) * 600 - 300 - level * 30;
                o.colour = 3 + level;
                o.shape = level % 2 ? obj_shape_box : obj_shape_ellipse;
                o.size = 15;
                p.doc.j.append(o);
            }
            for (uint16_t k = first; k < id; ++k) p.doc.b.append(link(k, uint16_t(k + 1), k % 3 ? "" : "link"));
            if (level < deepest) p.doc.b.append(link(first, uint16_t(id + 1), "behind"));
        }
    }
    static BRec link(uint16_t from, uint16_t to, std::string label) {
        BRec l;
        l.from = from;
        l.to = to;
        l.label = std::move(label);
        return l;
    }
    // The epochs of the laid-out objects of each level behind the current
    // one (a level laid out again empties its table), and last that of the
    // object rectangles (a paint that lays out everything empties it).
    std::vector<uint64_t> lower_layouts() {
        std::vector<uint64_t> epochs;
        for (int32_t level = 2; level <= deepest; ++level) epochs.push_back(prog().objects.laid_out.at(level).objects.epoch());
        epochs.push_back(prog().objects.objrect.epoch());
        return epochs;
    }
};

struct LevelChange {
    const char* what;
    std::function<void(ViewContext&, Canvas&)> make;
};

// The "Reduce %" steps: 25 % (every level behind moves with the scroll),
// 40 % (the two deepest stand still) and 100 % (every level behind stands
// still).
constexpr int32_t reduce_steps[] = {0, 3, 15};

TEST_F(LowerLevels, AfterEveryChangeTheRecordsAndPixelsAreThoseOfAFreshPaint) {
    const LevelChange changes[] = {
        {"nothing", [](ViewContext&, Canvas&) {}},
        {"an object of the current level dropped after a drag", [](ViewContext& p, Canvas&) { move_marked(p, {3}, 250, -40); }},
        {"that drop undone", [](ViewContext& p, Canvas&) {
             move_marked(p, {3}, 250, -40);
             doc_undo(p);
         }},
        {"an object behind moved", [](ViewContext& p, Canvas&) { store_changed(p, 20, [](JRec& o) { o.x += 300; }); }},
        {"a label behind lengthened", [](ViewContext& p, Canvas&) {
             store_changed(p, 45, [](JRec& o) { o.id_text = "a much longer label than before"; });
         }},
        {"an object sent behind", [](ViewContext& p, Canvas&) {
             store_changed(p, 2, [](JRec& o) { o.level = 5; });
             level_update_range(p);
         }},
        {"a link across levels added", [](ViewContext& p, Canvas&) { p.doc.b.append(LowerLevels::link(4, 60, "new")); }},
        {"a link behind removed", [](ViewContext& p, Canvas&) {
             p.doc.b.remove_first([](const BRec& l) { return l.from == 33; });
         }},
        {"a step of the scroll bar", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_x, scroll_line_forward, 0); }},
        {"a page down", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_y, scroll_page_forward, 0); }},
        {"the thumb dragged", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_x, scroll_thumb_track, -377); }},
        {"zoomed in", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_zoom, scroll_zoom_in, 0); }},
        {"an object behind marked", [](ViewContext& p, Canvas&) { p.registry.marked_obj.append({30}); }},
        {"a link behind marked", [](ViewContext& p, Canvas&) { p.registry.marked_link.append({25, 26}); }},
        {"an object of the current level marked", [](ViewContext& p, Canvas&) { p.registry.marked_obj.append({5}); }},
        {"a shape behind added", [](ViewContext& p, Canvas&) { p.doc.s.append(SRec{9, 2, 4, 0, 0, -900, 300, 200, -400}); }},
        {"a point behind added", [](ViewContext& p, Canvas&) { p.doc.xy.append(XYRec{4, 3, -200, 100, 0xFF}); }},
        {"a point of the current level added", [](ViewContext& p, Canvas&) { p.doc.xy.append(XYRec{2, 1, 100, 100, 0xFF00}); }},
        {"a pattern behind", [](ViewContext& p, Canvas&) { doc_set_param(p, param_level_pattern_key(6), 1); }},
        {"a Gosub pending", [](ViewContext& p, Canvas&) { p.registry.gosub.append(GosubRec{1, "back", 1, "", 0, 0}); }},
        {"fewer levels shown", [](ViewContext& p, Canvas&) { doc_set_param(p, param_lower_levels_count, 4); }},
        {"another current level", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_level, scroll_set, 2); }},
        {"the window resized", [](ViewContext&, Canvas& c) { c.resize(QSize(500, 700)); }},
    };
    for (int32_t reduce : reduce_steps)
        for (const LevelChange& c : changes) {
            SCOPED_TRACE(testing::Message() << c.what << ", Reduce step " << reduce);
            doc_set_param(prog(), param_lower_levels_reduce, reduce);
            // The layout before the change, and a second paint that keeps it.
            paint_afresh();
            paint();
            c.make(prog(), canvas);
            const Frame kept = paint();
            expect_same(kept, paint_afresh());
            // A further paint with nothing changed keeps everything again.
            paint();
            const Frame again = paint();
            expect_same(again, paint_afresh());
            // Back to the start for the next change (the document keeps
            // what the changes made of it).
            renderer.clear_caches();
            prog().registry.marked_obj.clear();
            prog().registry.marked_link.clear();
            prog().registry.gosub.clear();
            doc_set_param(prog(), param_lower_levels_count, deepest - 1);
            doc_set_param(prog(), param_level_pattern_key(6), 0);
            view_set_position(prog(), 1, 0, 0);
            view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
            canvas.resize(QSize(640, 480));
        }
}

TEST_F(LowerLevels, ADropAndItsUndoLayOutOnlyTheCurrentLevelOverAPictureOfTheLevelsBehind) {
    ViewContext& p = prog();
    paint_afresh();
    paint();
    const std::vector<uint64_t> behind = lower_layouts();
    move_marked(p, {3}, 250, -40);
    const Frame dropped = paint();
    EXPECT_EQ(renderer.levels_put_back(), size_t(deepest - 1));
    EXPECT_EQ(lower_layouts(), behind) << "a level behind was laid out again";
    expect_same(dropped, paint_afresh());
    paint();
    const std::vector<uint64_t> kept = lower_layouts();
    doc_undo(p);
    const Frame undone = paint();
    EXPECT_EQ(renderer.levels_put_back(), size_t(deepest - 1));
    EXPECT_EQ(lower_layouts(), kept);
    expect_same(undone, paint_afresh());
}

TEST_F(LowerLevels, AScrollStepLaysOutAndDrawsOnlyTheLevelsThatMoveWithIt) {
    ViewContext& p = prog();
    // At 40 % the two deepest levels stand still; the others move, each by
    // less than the one in front of it.
    doc_set_param(p, param_lower_levels_reduce, 3);
    paint_afresh();
    paint();
    const int32_t codes[] = {scroll_line_forward, scroll_line_forward, scroll_line_back, scroll_page_back, scroll_line_back};
    for (size_t i = 0; i < std::size(codes); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        const std::vector<uint64_t> before = lower_layouts();
        view_scroll_command(p, i % 2 ? pos_field_y : pos_field_x, codes[i], 0);
        const Frame stepped = paint();
        EXPECT_EQ(renderer.levels_put_back(), 2u);
        const std::vector<uint64_t> now = lower_layouts();
        EXPECT_EQ(now[deepest - 2], before[deepest - 2]) << "the deepest level was laid out again";
        EXPECT_EQ(now[deepest - 3], before[deepest - 3]);
        EXPECT_NE(now[0], before[0]) << "the level that moved kept its layout";
        EXPECT_EQ(now.back(), before.back()) << "everything was laid out again";
        expect_same(stepped, paint_afresh());
        paint();
    }
}

// A zoom step keeps the records of every level in their places, lays out
// again only what its paint draws, and leaves the rest to be laid out in
// turns at rest, level by level: then every record is what a paint made
// afresh records, read as it stands.
TEST_F(LowerLevels, AfterAZoomStepTheRestLaidOutInTurnsIsWhatAFreshPaintRecords) {
    ViewContext& p = prog();
    // Beside the grid of each level, far beyond the canvas, a row of
    // objects linked along it, the first linked to the grid.
    uint16_t id = 100;
    for (int32_t level = 1; level <= deepest; ++level)
        for (int i = 0; i < 4; ++i) {
            JRec o = *doc_first_object(p.doc, 1);
            o.id = ++id;
            o.id_text = "Far " + std::to_string(id);
            o.level = level;
            o.x = 30000 + i * 900;
            o.y = level * 400;
            p.doc.j.append(o);
            p.doc.b.append(link(i == 0 ? uint16_t(8 * (level - 1) + 4) : uint16_t(id - 1), id, i % 2 ? "far" : ""));
        }
    doc_set_param(p, param_lower_levels_reduce, 3);
    paint_afresh();
    paint();
    const uint64_t epoch = p.objects.objrect.epoch();
    view_scroll_command(p, pos_field_zoom, scroll_set, 270);
    paint_only();
    EXPECT_EQ(p.objects.objrect.epoch(), epoch) << "the records were laid out afresh";
    ASSERT_GT(test::records_of_other_scales(p), 0u);
    int turns = 0;
    while (!link_bring_next_up_to_date(p, 3)) ASSERT_LT(++turns, 10000);
    EXPECT_GT(turns, deepest) << "the rest was not laid out in turns";
    EXPECT_EQ(test::records_of_other_scales(p), 0u);
    for (const ObjRectDpRec& c : p.objects.objrect_dp.each()) EXPECT_EQ(c.scale, p.objects.scale) << c.id;
    const std::vector<ObjRectRec> rects = p.objects.objrect.to_vector();
    const std::vector<ObjRectDpRec> centres = p.objects.objrect_dp.to_vector();
    const std::vector<LabelPtRec> links = p.links.label_pt.to_vector();
    const Frame fresh = paint_afresh();
    test::expect_same_records(rects, fresh.rects, "object rectangle");
    test::expect_same_records(centres, fresh.centres, "device centre");
    test::expect_same_records(links, fresh.links, "link box");
}

// A level whose pattern is drawn anew at every paint (the stars) is drawn
// again by every paint, and so is every level in front of it.
TEST_F(LowerLevels, NoPictureStandsForALevelWhosePatternChangesAtEveryPaint) {
    ViewContext& p = prog();
    doc_set_param(p, param_level_pattern_key(5), level_pattern_stars);
    paint_afresh();
    paint();
    move_marked(p, {3}, 100, 0);
    paint();
    // The plan runs from level 9 (the first) to level 1; level 5 is its fifth.
    EXPECT_EQ(renderer.levels_put_back(), 4u);
}

}  // namespace
}  // namespace vp
