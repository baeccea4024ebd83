// A paint that finds nothing changed that its records depend on keeps the
// last paint's object rectangles, device centres and link boxes and lays out
// only what it draws. After any change that can move an item, its records
// and its pixels are those of a paint made afresh.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>

#include "links/label_boxes.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/canvas.h"
#include "marking/marked_items.h"
#include "store/access.h"
#include "store/edit.h"
#include "store/level_range.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "test_support.h"
#include "view/paint_frames.h"
#include "view/context.h"
#include "view/diagram_renderer.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

using test::expect_same;
using test::Frame;
using test::move_marked;
using test::object;
using test::records_of_other_scales;

class KeptRecords : public test::PaintFrames {
protected:
    KeptRecords() {
        ViewContext& p = prog();
        // A grid of labelled boxes on levels 1 and 2, each linked to the
        // next (some links cross between the levels), wider than the canvas.
        for (uint16_t id = 1; id <= 60; ++id) {
            JRec o;
            o.id = id;
            o.id_text = "Item " + std::to_string(id);
            o.level = id % 7 == 0 ? 2 : 1;
            o.x = (id % 10) * 900 - 4000;
            o.y = (id / 10) * 700 - 2000;
            o.colour = 14;
            o.shape = obj_shape_box;
            o.size = 15;
            p.doc.j.append(o);
        }
        for (uint16_t id = 1; id < 60; ++id) {
            BRec l;
            l.from = id;
            l.to = uint16_t(id + 1);
            l.label = id % 3 == 0 ? "a long tilted label" : "link";
            p.doc.b.append(l);
        }
    }
};

struct Change {
    const char* what;
    std::function<void(ViewContext&, Canvas&)> make;
    // The change is one undo step of objects alone, whose undo puts their
    // records back among the others.
    bool undone_in_place = false;
};

TEST_F(KeptRecords, EveryChangeThatMovesAnItemLeavesTheRecordsOfAFreshPaint) {
    const Change changes[] = {
        {"nothing", [](ViewContext&, Canvas&) {}},
        {"an object moved", [](ViewContext& p, Canvas&) {
             JRec o = object(p, 12);
             o.x += 250;
             doc_set_object(p, o);
         }},
        {"a label changed", [](ViewContext& p, Canvas&) {
             JRec o = object(p, 13);
             o.id_text = "a much longer label than before";
             doc_set_object(p, o);
         }},
        {"an object's shape changed", [](ViewContext& p, Canvas&) {
             JRec o = object(p, 23);
             o.shape = obj_shape_ellipse;
             doc_set_object(p, o);
         }},
        {"a move undone", [](ViewContext& p, Canvas&) {
             p.registry.marked_obj.append({15});
             {
                 UndoStep step(p);
                 JRec o = object(p, 15);
                 o.y -= 400;
                 doc_set_object(p, o);
                 step.commit(std::string(step_name_move_object));
             }
             doc_undo(p);
         }},
        {"a link removed", [](ViewContext& p, Canvas&) {
             p.doc.b.remove_first([](const BRec& l) { return l.from == 16; });
         }},
        {"a link label changed", [](ViewContext& p, Canvas&) {
             BRec l = *p.doc.b.first([](const BRec& b) { return b.from == 17; });
             p.doc.b.remove_first([](const BRec& b) { return b.from == 17; });
             l.label = "another text";
             p.doc.b.append(l);
         }},
        {"a value shown", [](ViewContext& p, Canvas&) {
             JRec o = object(p, 18);
             o.flags |= obj_flag_hide_id;
             doc_set_object(p, o);
             p.doc.f.append(FRec{18, "12345.678"});
         }},
        {"zoomed in", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_zoom, scroll_set, 150); }},
        {"zoomed far out", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_zoom, scroll_set, 5); }},
        {"scrolled", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_x, scroll_set, 377); }},
        {"another level", [](ViewContext& p, Canvas&) { view_scroll_command(p, pos_field_level, scroll_set, 2); }},
        {"a lower level shown", [](ViewContext& p, Canvas&) { doc_set_param(p, param_lower_levels_count, 1); }},
        {"a lower level shown, then scrolled", [](ViewContext& p, Canvas&) {
             doc_set_param(p, param_lower_levels_count, 1);
             view_scroll_command(p, pos_field_y, scroll_set, -211);
         }},
        {"the object font enlarged", [](ViewContext& p, Canvas&) { doc_set_param(p, param_font_object_size, 8); }},
        {"the label font enlarged", [](ViewContext& p, Canvas&) { doc_set_param(p, param_font_label_size, 6); }},
        {"an object marked", [](ViewContext& p, Canvas&) { p.registry.marked_obj.append({11}); }},
        {"links hidden", [](ViewContext& p, Canvas&) { menu_check(p, mid_links_hidden, 1); }},
        {"labels hidden", [](ViewContext& p, Canvas&) { menu_check(p, mid_labels_hidden, 1); }},
        {"link lengths shown", [](ViewContext& p, Canvas&) { doc_set_param(p, param_show_link_length, 1); }},
        {"the window resized", [](ViewContext&, Canvas& c) { c.resize(QSize(900, 300)); }},
        {"the records emptied elsewhere", [](ViewContext& p, Canvas&) { obj_clear_rects(p); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The layout before the change, kept by a second paint.
        paint_afresh();
        paint();
        c.make(prog(), canvas);
        const Frame kept = paint();
        expect_same(kept, paint_afresh());
        // And a further paint with nothing changed keeps them again.
        const Frame again = paint();
        expect_same(again, paint_afresh());
        // Back to the start for the next change.
        renderer.clear_caches();
        prog().registry.marked_obj.clear();
        menu_check(prog(), mid_links_hidden, 0);
        menu_check(prog(), mid_labels_hidden, 0);
        doc_set_param(prog(), param_lower_levels_count, 0);
        doc_set_param(prog(), param_show_link_length, 0);
        view_scroll_command(prog(), pos_field_zoom, scroll_set, 100);
        view_scroll_command(prog(), pos_field_level, scroll_set, 1);
        canvas.resize(QSize(640, 480));
    }
}

// An edit of a few objects, links, shapes or points, as the editor makes it
// (with its undo step), lays out again only what it changed: the paint
// after it keeps the other records (the record tables are not emptied) and
// shows, pixel for pixel and record for record, what a paint made afresh
// shows; so do the paints after undoing and redoing it, after a second edit
// on top of the first, and after a scroll.
void change_object(ViewContext& p, uint16_t id, const std::function<void(JRec&)>& change) {
    p.registry.marked_obj.clear();
    p.registry.marked_obj.append({id});
    UndoStep step(p);
    JRec o = object(p, id);
    change(o);
    doc_set_object(p, o);
    step.commit("Change");
    p.registry.marked_obj.clear();
}

TEST_F(KeptRecords, AnEditLaysOutOnlyWhatItChangedAndEveryPaintMatchesAFreshOne) {
    ViewContext& p = prog();
    const Change edits[] = {
        {"one object moved", [](ViewContext& q, Canvas&) { move_marked(q, {12}, 250, 0); }, true},
        {"objects moved and sent to another level, the level range brought up to date", [](ViewContext& q, Canvas&) {
             move_marked(q, {12}, 0, 90);
             change_object(q, 33, [](JRec& o) { o.level = 0; });
             level_update_range(q);
         }, true},
        {"an object moved onto another", [](ViewContext& q, Canvas&) { move_marked(q, {26}, 900, 40); }, true},
        {"an object linked to another level moved", [](ViewContext& q, Canvas&) { move_marked(q, {22}, 0, 40); }, true},
        {"three objects moved", [](ViewContext& q, Canvas&) { move_marked(q, {12, 23, 31}, -300, 120); }, true},
        {"an object moved off the canvas", [](ViewContext& q, Canvas&) { move_marked(q, {24}, 0, -9000); }, true},
        // Each edit changes its object again when it is made again: a step
        // that changes nothing is none, and Undo would take back another.
        {"a label lengthened", [](ViewContext& q, Canvas&) {
             change_object(q, 13, [](JRec& o) { o.id_text += ", a much longer label than before"; });
         }, true},
        {"a label named, the status window counting the objects anew", [](ViewContext& q, Canvas&) {
             change_object(q, 14, [](JRec& o) { o.id_text = "named"; });
             doc_put_param(q.doc, param_object_count, 61);
             doc_put_param(q.doc, param_link_count, 59);
         }, true},
        {"a shape and a colour changed", [](ViewContext& q, Canvas&) {
             change_object(q, 23, [](JRec& o) {
                 o.shape = o.shape == obj_shape_ellipse ? obj_shape_box : obj_shape_ellipse;
                 o.colour = (o.colour + 3) % 16;
             });
         }, true},
        {"an object deleted with its links", [](ViewContext& q, Canvas&) {
             q.registry.marked_obj.append({32});
             doc_mark_object_links(q, 32);
             doc_edit_op(q, edit_delete);
             q.registry.marked_obj.clear();
             q.registry.marked_link.clear();
         }},
        {"an object added", [](ViewContext& q, Canvas&) {
             JRec o = object(q, 12);
             o.id = 0;
             o.x += 100, o.y += 100;
             o.id_text = "new";
             doc_set_object(q, o);
         }},
        {"a link added", [](ViewContext& q, Canvas&) {
             BRec l;
             l.from = 21, l.to = 33, l.label = "added";
             q.doc.b.append(l);
         }},
        {"a link's label changed", [](ViewContext& q, Canvas&) {
             BRec l = *q.doc.b.first([](const BRec& b) { return b.from == 17; });
             q.doc.b.remove_first([](const BRec& b) { return b.from == 17; });
             l.label = "another text";
             q.doc.b.append(l);
         }},
        {"a link put in front", [](ViewContext& q, Canvas&) {
             BRec l = *q.doc.b.first([](const BRec& b) { return b.from == 18; });
             q.doc.b.remove_first([](const BRec& b) { return b.from == 18; });
             q.doc.b.prepend(l);
         }},
        {"a shape and a point added", [](ViewContext& q, Canvas&) {
             q.doc.s.append(SRec{7, 2, 1, 0, 0, -3000, 100, -1500, -600});
             q.doc.xy.append(XYRec{2, 1, -2600, -400, 0});
         }},
    };
    int laid_out_again = 0;
    // The paint after a change, when the one before it kept its records:
    // whether it kept them too, and whether it shows what a fresh one shows.
    const auto after = [&](const std::function<void()>& change) {
        paint();
        const uint64_t epoch = p.objects.objrect.epoch(), link_epoch = p.links.label_pt.epoch();
        change();
        const Frame kept = paint();
        const bool patched = p.objects.objrect.epoch() == epoch && p.links.label_pt.epoch() == link_epoch;
        const Frame fresh = paint_afresh();
        expect_same(kept, fresh);
        return patched;
    };
    for (const Change& e : edits) {
        SCOPED_TRACE(e.what);
        paint_afresh();
        // The edit alone; then a second edit on top of it before the check.
        const bool patched = after([&] { e.make(p, canvas); });
        EXPECT_TRUE(patched) << "the whole diagram was laid out again";
        laid_out_again += patched;
        EXPECT_TRUE(after([&] {
            e.make(p, canvas);
            paint();
            move_marked(p, {11}, 77, -33);
        }));
        // Undone, redone, scrolled. Undo puts the records back where they
        // stood, among the others; after a paint made afresh no place is
        // free between their neighbours' records, and that paint lays the
        // level out again.
        after([&] { doc_undo(p); });
        EXPECT_TRUE(after([&] { doc_redo(p); }));
        EXPECT_TRUE(after([&] { view_scroll_command(p, pos_field_x, scroll_set, 411); }));
        view_scroll_command(p, pos_field_x, scroll_set, 0);
        if (e.undone_in_place) {
            // Made, painted and undone at once: the paint after the undo
            // puts the records back into the places the edit's paint left
            // free between their neighbours'.
            paint_afresh();
            EXPECT_TRUE(after([&] {
                e.make(p, canvas);
                paint();
                doc_undo(p);
            })) << "the undo laid the whole diagram out again";
        }
    }
    EXPECT_EQ(laid_out_again, int(std::size(edits)));
}

TEST_F(KeptRecords, APaintWithNothingChangedOrOnlyScrolledRecordsNothingAgain) {
    paint();
    const uint64_t rects = prog().objects.objrect.generation();
    const uint64_t links = prog().links.label_pt.generation();
    paint();
    view_scroll_command(prog(), pos_field_x, scroll_set, 1234);
    view_scroll_command(prog(), pos_field_y, scroll_set, -567);
    const Frame scrolled = paint();
    EXPECT_EQ(prog().objects.objrect.generation(), rects);
    EXPECT_EQ(prog().links.label_pt.generation(), links);
    // What the scrolled canvas shows is what a fresh paint shows.
    expect_same(scrolled, paint_afresh());
    // A change to the document lays the diagram out again.
    doc_set_param(prog(), param_font_object_size, 3);
    paint();
    EXPECT_NE(prog().objects.objrect.generation(), rects);
}

// Every kind of object, sized and labelled in several ways, laid out wider
// than the canvas: icons (built-in, a user icon that is missing, fixed
// width), symbols (fixed width too), pictures (the built-in stand-in),
// fixed-width bars and dropped texts among the shapes.
void add_every_kind(ViewContext& p) {
    doc_set_param(p, param_icon_width, 40);
    doc_set_param(p, param_symbol_width, 60);
    doc_set_param(p, param_bar_width, 50);
    const int32_t shapes[] = {obj_shape_bar, obj_shape_box, obj_shape_ellipse, obj_shape_diamond, obj_shape_circle,
                              obj_shape_square, obj_shape_line2, obj_shape_picture, obj_shape_symbol, obj_shape_line1,
                              obj_shape_polygon3, obj_shape_polygon6, 201, 203, 205, 929, 1001};
    const char* labels[] = {"Short", "A label long enough to wrap over several lines of its box", ""};
    uint16_t id = 100;
    for (int i = 0; i < 3 * int(std::size(shapes)); ++i) {
        JRec o;
        o.id = id++;
        o.id_text = labels[i % 3];
        o.level = 1;
        o.x = (i % 9) * 700 - 3000;
        o.y = (i / 9) * 650 - 2200;
        o.colour = 3 + i % 20;
        o.shape = shapes[size_t(i) % std::size(shapes)];
        o.size = 5 + (i * 7) % 30;
        if (i % 4 == 1) o.flags |= obj_flag_fixed_width;
        if (i % 5 == 2) {
            o.flags |= obj_flag_drop_text;
            o.ext = "A text dropped below its object,\nover two lines";
        }
        p.doc.j.append(o);
    }
}

TEST_F(KeptRecords, EveryKindOfObjectHasAnExtentSoScrolledPaintsCullThemAndMatchFreshOnes) {
    add_every_kind(prog());
    paint_afresh();
    // Every object laid out knows the box its drawing can reach.
    size_t laid = 0;
    for (const auto& [number, level] : prog().objects.laid_out)
        for (const LaidOutObject& o : level.objects.each()) {
            ++laid;
            EXPECT_TRUE(o.bounded) << "object " << o.rec->id << " shape " << o.rec->shape;
        }
    EXPECT_GT(laid, 60u);
    // Scrolled over the diagram in steps of a part of the canvas, each paint
    // draws only what meets the canvas and shows what a fresh paint shows.
    for (int32_t x : {-900, -411, 0, 377, 1200, 1900})
        for (int32_t y : {-700, -150, 0, 260, 900}) {
            SCOPED_TRACE(testing::Message() << "scrolled to " << x << ", " << y);
            view_scroll_command(prog(), pos_field_x, scroll_set, x);
            view_scroll_command(prog(), pos_field_y, scroll_set, y);
            const Frame kept = paint();
            expect_same(kept, paint_afresh());
            paint();
        }
}

// Links of every route with labels of every kind (long, tilted, wrapped,
// on a background, placed in each cell), many of them with both ends
// beyond the canvas while their labels reach onto it: a paint that keeps
// the records draws each link whose line or label meets the canvas, as a
// fresh paint does.
TEST_F(KeptRecords, LinksWhoseLabelsReachOntoTheCanvasFromBeyondItAreDrawnByKeptPaints) {
    ViewContext& p = prog();
    std::mt19937 rng(11);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string words[] = {"a", "label", "reaching", "well", "beyond", "its", "link", "WWWWWWWW"};
    const int flag_bits[] = {0, link_flag_tilt, link_flag_multiline, link_flag_label_bkgrd,
                             link_flag_tilt | link_flag_label_bkgrd};
    for (uint16_t from = 1; from <= 60; ++from)
        for (int n = 0; n < 2; ++n) {
            BRec l;
            l.from = from;
            l.to = uint16_t(any(1, 60));
            if (l.to == l.from || doc_first_link(p.doc, l.from, l.to)) continue;
            l.route_style = any(0, 11) * 256 + any(0, 6);
            l.flags = flag_bits[any(0, 4)];
            l.colour_label_pos = uint32_t(any(0, 15)) + uint32_t(any(0, 100)) * 65536;
            for (int w = any(1, 9); w > 0; --w) l.label += words[any(0, 7)] + " ";
            p.doc.b.append(l);
        }
    // Short links with labels many times their length (a line of text
    // wider than the canvas).
    for (uint16_t id = 1; id <= 60; ++id) {
        JRec o = object(p, id);
        o.id = uint16_t(200 + id);
        o.x += any(-350, 350);
        o.y += any(150, 300);
        p.doc.j.append(o);
        BRec l;
        l.from = id;
        l.to = o.id;
        l.route_style = any(0, 11) * 256;
        l.flags = flag_bits[any(0, 4)];
        l.colour_label_pos = uint32_t(any(0, 15)) + uint32_t(any(0, 100)) * 65536;
        for (int w = any(20, 40); w > 0; --w) l.label += words[any(0, 7)] + " ";
        p.doc.b.append(l);
    }
    paint_afresh();
    int compared = 0;
    for (int32_t x = -2400; x <= 2400; x += 370)
        for (int32_t y : {-900, -300, 250, 800}) {
            SCOPED_TRACE(testing::Message() << "scrolled to " << x << ", " << y);
            view_scroll_command(p, pos_field_x, scroll_set, x);
            view_scroll_command(p, pos_field_y, scroll_set, y);
            const Frame kept = paint();
            expect_same(kept, paint_afresh());
            paint();
            ++compared;
        }
    EXPECT_GT(compared, 40);
}

// A row of linked objects far below the canvas, which no paint here shows.
void add_far_row(ViewContext& p) {
    for (uint16_t id = 61; id <= 100; ++id) {
        JRec o = object(p, 1);
        o.id = id;
        o.id_text = "Far " + std::to_string(id);
        o.x = (id - 80) * 900;
        o.y = -12000;
        p.doc.j.append(o);
        if (id > 61) p.doc.b.append(BRec{uint16_t(id - 1), id, 0, 0, 0, 0, "far"});
    }
}

// A zoom step (or a resized window) keeps the records of the paint before
// it and lays out again only what can meet the canvas; a record read of the
// others is laid out again at the new scale as it is read, what a paint
// made afresh records.
TEST_F(KeptRecords, AZoomStepLaysOutAgainOnlyWhatCanMeetTheCanvasAndEachRecordReadIsAFreshPaints) {
    ViewContext& p = prog();
    add_far_row(p);
    const Change steps[] = {
        {"zoomed in a step", [](ViewContext& q, Canvas&) { view_scroll_command(q, pos_field_zoom, scroll_zoom_in, 0); }},
        {"zoomed out a step", [](ViewContext& q, Canvas&) { view_scroll_command(q, pos_field_zoom, scroll_zoom_out, 0); }},
        {"zoomed to 61 %", [](ViewContext& q, Canvas&) { view_scroll_command(q, pos_field_zoom, scroll_set, 61); }},
        {"zoomed to 180 % and scrolled", [](ViewContext& q, Canvas&) {
             view_scroll_command(q, pos_field_zoom, scroll_set, 180);
             view_scroll_command(q, pos_field_x, scroll_set, 300);
         }},
        {"the window resized", [](ViewContext&, Canvas& c) { c.resize(QSize(500, 700)); }},
    };
    for (const Change& step : steps) {
        SCOPED_TRACE(step.what);
        paint_afresh();
        const uint64_t epoch = p.objects.objrect.epoch(), link_epoch = p.links.label_pt.epoch();
        step.make(p, canvas);
        paint_only();
        EXPECT_EQ(p.objects.objrect.epoch(), epoch) << "the records were emptied";
        EXPECT_EQ(p.links.label_pt.epoch(), link_epoch) << "the link records were emptied";
        EXPECT_GT(records_of_other_scales(p), 0u) << "the whole diagram was laid out again";
        const QImage kept = canvas.image().copy();
        // Each record read by itself, in an order of its own.
        std::vector<std::optional<Rct>> rects;
        for (uint16_t id = 100; id >= 1; --id) rects.push_back(obj_get_rect(p, id));
        std::vector<std::optional<LabelPtRec>> links;
        for (const BRec& l : p.doc.b.each()) links.push_back(link_get_drawn_box(p, l.from, l.to));
        EXPECT_EQ(records_of_other_scales(p), 0u);
        const Frame fresh = paint_afresh();
        EXPECT_TRUE(kept == fresh.image) << "the pixels differ from a paint made afresh";
        size_t i = 0;
        for (uint16_t id = 100; id >= 1; --id) EXPECT_EQ(rects[i++], obj_get_rect(p, id)) << "object " << id;
        i = 0;
        for (const BRec& l : p.doc.b.each())
            EXPECT_EQ(links[i++], link_get_drawn_box(p, l.from, l.to)) << "link " << l.from << " " << l.to;
        view_scroll_command(p, pos_field_zoom, scroll_set, 100);
        view_scroll_command(p, pos_field_x, scroll_set, 0);
        canvas.resize(QSize(640, 480));
    }
}

// After a zoom step the records beyond the canvas are laid out at the new
// scale in turns, a few slots at a time, until none is left: each turn lays
// out some, and then the records and a paint that keeps them are those of a
// paint made afresh. The links in drawing order, as Find Links and the
// Analyzer read them, are read before that without laying out anything.
TEST_F(KeptRecords, AfterAZoomStepTheRestIsLaidOutInTurnsAsAFreshPaintLaysItOut) {
    ViewContext& p = prog();
    add_far_row(p);
    for (const int32_t zoom : {130, 61}) {
        SCOPED_TRACE(zoom);
        paint_afresh();
        view_scroll_command(p, pos_field_zoom, scroll_set, zoom);
        paint_only();
        size_t left = records_of_other_scales(p);
        ASSERT_GT(left, 0u);
        const std::vector<DrawnLinkOrder> order = link_drawn_order(p);
        EXPECT_EQ(records_of_other_scales(p), left) << "reading the links laid them out";
        int turns = 0;
        while (!link_bring_next_up_to_date(p, 8)) {
            ASSERT_LT(++turns, 1000);
            const size_t now = records_of_other_scales(p);
            EXPECT_LE(now, left);
            left = now;
        }
        EXPECT_GT(turns, 3) << "the rest was not laid out in turns";
        EXPECT_EQ(records_of_other_scales(p), 0u);
        const std::vector<LabelPtRec> geometry = link_drawn_geometry(p);
        ASSERT_EQ(order.size(), geometry.size());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_TRUE(order[i].from == geometry[i].from && order[i].to == geometry[i].to &&
                        order[i].route == geometry[i].route)
                << "link " << i << " of the drawing order";
        const Frame kept = paint();
        expect_same(kept, paint_afresh());
        view_scroll_command(p, pos_field_zoom, scroll_set, 100);
    }
}

// Marking by a rectangle on the canvas after a zoom step marks what it marks
// after a paint made afresh, without laying out what lies beyond the
// canvas; a rectangle reaching beyond the canvas has every record laid out
// first, and marks as after a paint made afresh too.
TEST_F(KeptRecords, MarkingByARectangleAfterAZoomStepMarksAsAfterAFreshPaint) {
    ViewContext& p = prog();
    add_far_row(p);
    const auto marked = [&](const Rct& device) {
        p.registry.marked_obj.clear();
        p.registry.marked_link.clear();
        p.registry.marked_shape.clear();
        mouse_mark_in_rect(p, 0, 1, canvas.context().mapping().to_logical(device));
        std::vector<std::pair<uint16_t, uint16_t>> got;
        for (const MarkedIdRec& m : p.registry.marked_obj.each()) got.emplace_back(m.id, 0);
        for (const MarkedLinkRec& m : p.registry.marked_link.each()) got.emplace_back(m.from, m.to);
        return got;
    };
    for (const bool on_canvas : {true, false}) {
        const Rct box = on_canvas ? Rct{60, 40, 600, 440} : Rct{-900, -700, 1500, 1200};
        paint_afresh();
        view_scroll_command(p, pos_field_zoom, scroll_set, 80);
        paint_only();
        const size_t before = records_of_other_scales(p);
        ASSERT_GT(before, 0u);
        const auto kept = marked(box);
        if (on_canvas) {
            EXPECT_EQ(records_of_other_scales(p), before) << "records beyond the canvas were laid out";
        } else {
            // What can reach the box beyond the canvas is laid out, and
            // nothing further out (the far row).
            EXPECT_GT(records_of_other_scales(p), 0u) << "records that cannot reach the box were laid out";
        }
        paint_afresh();
        const auto fresh = marked(box);
        EXPECT_FALSE(fresh.empty());
        EXPECT_EQ(kept, fresh);
        view_scroll_command(p, pos_field_zoom, scroll_set, 100);
    }
}

// Zooming and scrolling through a diagram of every kind of object, and
// editing it between, each paint that keeps the records shows what a paint
// made afresh at that point shows: labels measured at one scale drawn at
// another, labels changed while their objects lay beyond the canvas at an
// earlier scale and then scrolled onto it, scales met before met again.
TEST_F(KeptRecords, ZoomingScrollingAndEditingEachKeptPaintShowsWhatAFreshPaintShows) {
    ViewContext& p = prog();
    add_every_kind(p);
    // Objects far to the right, linked along their rows, beyond every link
    // of the others, which the canvas shows once scrolled there.
    for (uint16_t id = 301; id <= 330; ++id) {
        JRec o = object(p, 1);
        o.id = id;
        o.id_text = "Far right " + std::to_string(id);
        o.x = 6000 + (id - 301) % 6 * 800;
        o.y = (id - 301) / 6 * 600 - 1500;
        o.shape = id % 3 == 0 ? obj_shape_ellipse : obj_shape_box;
        p.doc.j.append(o);
        if ((id - 301) % 6 != 0) p.doc.b.append(BRec{uint16_t(id - 1), id, 0, 0, 0, 0, id % 2 ? "far" : ""});
    }
    const std::string document = p.doc.to_text();
    const auto zoom = [&p](int32_t code) { return [&p, code] { view_scroll_command(p, pos_field_zoom, code, 0); }; };
    const auto scroll = [&p](int32_t field, int32_t to) {
        return [&p, field, to] { view_scroll_command(p, field, scroll_set, to); };
    };
    const auto relabel = [&p](uint16_t id, const char* text) {
        return [&p, id, text] { change_object(p, id, [text](JRec& o) { o.id_text = text; }); };
    };
    struct Step {
        std::function<void()> make;
        uint16_t stale = 0;  // an object whose record stands at another scale before the step
    };
    const Step steps[] = {
        {zoom(scroll_zoom_in)},
        {zoom(scroll_zoom_in)},
        {scroll(pos_field_x, 900)},
        {relabel(310, "renamed beyond the canvas, now a longer label"), 310},
        {relabel(317, "W"), 317},
        {zoom(scroll_zoom_out)},
        {scroll(pos_field_x, 1900)},
        {zoom(scroll_zoom_out)},
        {zoom(scroll_zoom_out)},
        {relabel(104, "WWWW")},
        {scroll(pos_field_y, 700)},
        {zoom(scroll_zoom_in)},
        {scroll(pos_field_x, 0)},
        {zoom(scroll_zoom_in)},
        {relabel(325, "back"), 325},
        {scroll(pos_field_x, 1950)},
        {zoom(scroll_zoom_out)},
        {scroll(pos_field_y, 0)},
    };
    std::vector<QImage> frames[2];
    for (const bool afresh : {false, true}) {
        renderer.clear_caches();
        p.doc.clear();
        p.doc.read_text(document);
        view_scroll_command(p, pos_field_zoom, scroll_set, 100);
        view_scroll_command(p, pos_field_x, scroll_set, 0);
        view_scroll_command(p, pos_field_y, scroll_set, 0);
        paint_afresh();
        for (const Step& step : steps) {
            if (!afresh && step.stale) {
                const ObjRectRec* r = p.objects.objrect.first_with_key(step.stale);
                EXPECT_TRUE(r && r->scale != p.objects.scale) << "object " << step.stale << " was laid out again";
            }
            step.make();
            if (afresh) paint_afresh();
            else paint_only();
            frames[afresh].push_back(canvas.image().copy());
        }
    }
    for (size_t i = 0; i < std::size(steps); ++i) EXPECT_TRUE(frames[0][i] == frames[1][i]) << "step " << i;
}

// A sheet of formula objects far larger than the canvas, each showing its
// value dropped below it, as the spreadsheet sample shows them. On the
// current level, where the objects of its first row show their values as
// their labels too; or on a level behind it, drawn at the current level's
// scale under one object of the current level.
class ValueSheet : public test::PaintFrames {
protected:
    static constexpr int side = 50;
    static constexpr uint16_t sheet = side * side;

    void make_sheet(int32_t level) {
        ViewContext& p = prog();
        for (int k = 0; k < sheet; ++k) {
            JRec o;
            o.id = uint16_t(k + 1);
            o.id_text = "R" + std::to_string(k + 1);
            o.level = level;
            o.x = (k % side - side / 2) * 300;
            o.y = (side / 2 - k / side) * 250 - 1250;
            o.colour = 29;
            o.shape = obj_shape_box;
            o.size = 15;
            o.flags = obj_flag_wordwrap | obj_flag_drop_text | (k < side && level == 1 ? obj_flag_hide_id : 0);
            o.text_window_place = 1343195452;
            o.ext = "=1";
            p.doc.j.append(o);
        }
        if (level != 1) {
            JRec o = object(p, 1);
            o.id = uint16_t(sheet + 1);
            o.level = 1;
            o.flags = 0;
            p.doc.j.append(o);
            doc_set_param(p, param_lower_levels_count, level - 1);
            doc_set_param(p, param_lower_levels_reduce, -5);
        }
        write_values(1, sheet, 0);
    }
    // The values of objects first..last written anew as a compute pass
    // writes them, `round` in their text.
    void write_values(uint16_t first, uint16_t last, int round) {
        for (uint16_t id = first; id <= last; ++id) {
            doc_forget_formula(prog().doc, id);
            prog().doc.f.prepend(FRec{id, std::to_string(id) + "." + std::to_string(round) + "5"});
        }
    }
    // The objects of the sheet that a paint can show.
    size_t shown() { return test::objects_reaching(prog(), canvas.context().mapping(), canvas.size()); }
    uint64_t texts_laid_out() { return canvas.context().texts_laid_out(); }
};

// After every value of the sheet is computed again (more of them than the
// store's change log keeps), or taken back as the Undo of a first Recompute
// takes them, or after a few values change, the paint keeps the records of
// the one before (a value dropped below its object moves nothing) and lays
// out the texts of no more objects than it shows; of the rest only the
// labels that show values are laid out again, without drawing. Its pixels
// and records are a fresh paint's.
TEST_F(ValueSheet, AfterValuesChangeThePaintLaysOutOnlyTheTextsItShowsAndMatchesAFreshOne) {
    struct ValueChange {
        const char* what;
        std::function<void()> make;
    };
    const ValueChange changes[] = {
        {"every value computed again", [this] { write_values(1, sheet, 1); }},
        {"every value computed again, twice", [this] {
             write_values(1, sheet, 2);
             write_values(1, sheet, 3);
         }},
        {"every value taken back", [this] { prog().doc.f.clear(); }},
        {"three values dropped below their objects changed", [this] { write_values(1210, 1212, 4); }},
        {"a value shown as a label changed", [this] { write_values(7, 7, 5); }},
    };
    for (const int32_t level : {1, 3}) {
        prog().doc.clear();
        renderer.clear_caches();
        make_sheet(level);
        for (const ValueChange& c : changes) {
            SCOPED_TRACE(testing::Message() << c.what << ", the sheet on level " << level);
            write_values(1, sheet, 0);
            paint_afresh();
            paint();
            const uint64_t epoch = prog().objects.objrect.epoch(), links = prog().links.label_pt.epoch();
            c.make();
            const uint64_t before = texts_laid_out();
            const Frame kept = paint();
            const uint64_t laid_out = texts_laid_out() - before;
            EXPECT_EQ(prog().objects.objrect.epoch(), epoch) << "the records were laid out afresh";
            EXPECT_EQ(prog().links.label_pt.epoch(), links);
            const size_t can_show = shown();
            EXPECT_LT(can_show, size_t(sheet / 5));
            EXPECT_LE(laid_out, can_show) << "the paint laid out the texts of objects it does not show";
            expect_same(kept, paint_afresh());
        }
    }
}

}  // namespace
}  // namespace vp
