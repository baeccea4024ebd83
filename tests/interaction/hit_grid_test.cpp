// The grid that narrows the hit test changes no answer: over random
// diagrams of objects (nested, marked, on levels behind), links of every
// route (degenerate ones too), free shapes (thin ones too) and points, the
// hit test answers at every point what a scan of every record answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "interaction/context.h"
#include "interaction/hit_geometry.h"
#include "interaction/hit_grid.h"
#include "interaction/hit_test.h"
#include "links/label_boxes.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "platform/canvas.h"
#include "store/lookups.h"
#include "test_support.h"
#include "util/numbers.h"
#include "view/diagram_renderer.h"
#include "view/view_fixture.h"
#include "view/view_paint.h"
#include "view/view_position.h"

namespace vp {
namespace {

bool below(int64_t a, int64_t b, int64_t limit) { return (a > b ? a - b : b - a) < limit; }

// The hit test as a scan of every record, each step over its whole table.
MouseHit scan_every_record(const InteractionContext& p, int32_t x, int32_t y, int32_t level, QPoint device) {
    MouseHit h;
    h.x = x, h.y = y, h.level = level, h.hit_code = hit_nothing;
    auto hit = [&](int32_t code, int32_t a, int32_t b, int32_t lev) {
        h.hit_code = code, h.first_id = a, h.second_id = b, h.level = lev;
        return h;
    };
    for (const XYRec& pt : p.doc.xy.each())
        if (pt.level == level && pt.x / 10 == x / 10 && pt.y / 10 == y / 10) return hit(hit_point, pt.x, pt.y, level);
    for (const ObjRectRec& o : obj_drawn_on_level(p)) {
        if (o.level != level || !p.registry.marked_obj.first_with_key(o.id)) continue;
        const std::optional<int32_t> handle = mouse_handle_at(x, y, o.left, o.top, o.right, o.bottom);
        if (handle && *handle != 9) return hit(hit_object_handle + *handle, o.id, 0, level);
    }
    for (const ObjRectRec& o : obj_drawn_on_level(p)) {
        if (o.level != level || !util_between(x, o.left, o.right) || !util_between(y, o.top, o.bottom)) continue;
        if (mouse_inner_object_at(p, x, y, level, o.left, o.top, o.right, o.bottom)) continue;
        return hit(mouse_object_part(p, x, o.left, o.right, o.id), o.id, 0, level);
    }
    for (const ObjRectRec& o : obj_drawn_on_level(p)) {
        if (o.level <= level) continue;
        const std::optional<Pnt> c = obj_get_device_centre(p, o.id);
        if (c && below(device.y(), c->y, 7) && below(device.x(), c->x, 20))
            return hit(mouse_object_action_code(p, o.id), o.id, 0, o.level);
    }
    const std::vector<LabelPtRec> links = p.links.label_pt.to_vector();
    for (int scan = 0; scan < 4; ++scan)
        for (const LabelPtRec& l : links) {
            if (mouse_link_behind(p, l.from, l.to)) continue;
            if (scan == 0 && below(l.x1, x, 10) && below(l.y1, y, 10)) return hit(hit_link_start, l.from, l.to, level);
            if (scan == 1 && below(l.x2, x, 10) && below(l.y2, y, 10)) return hit(hit_link_end, l.from, l.to, level);
            if (scan == 2 && mouse_near_polyline(l.route, x, y, l.x1, l.y1, l.x2, l.y2, l.curvature))
                return hit(hit_link, l.from, l.to, level);
            if (scan == 3 && ((below(l.lx, x, 10) && below(l.ly, y, 10)) || link_label_text_at(l, Pnt{x, y})))
                return hit(hit_label, l.from, l.to, level);
        }
    for (int scan = 0; scan < 3; ++scan)
        for (const SRec& s : doc_each_shape_on_level(p.doc, level)) {
            const bool on = scan == 0   ? below(s.right, s.left, 10) && util_between(y, s.top, s.bottom) &&
                                            mouse_near_line(x, y, s.left, s.top, s.right, s.bottom)
                            : scan == 1 ? below(s.bottom, s.top, 10) && util_between(x, s.left, s.right) &&
                                              mouse_near_line(x, y, s.left, s.top, s.right, s.bottom)
                                        : util_between(x, s.left, s.right) && util_between(y, s.top, s.bottom) &&
                                              mouse_hit_outline(s.kind, s.curve_colour / 256, x, y, s.left, s.top,
                                                                s.right, s.bottom);
            if (on) return hit(hit_shape, s.id, 0, level);
        }
    return h;
}

// Whether two answers of the hit test are the same.
testing::AssertionResult same_hit(const MouseHit& got, const MouseHit& want) {
    if (got.hit_code == want.hit_code && got.first_id == want.first_id && got.second_id == want.second_id &&
        got.level == want.level)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "hit " << got.hit_code << " (" << got.first_id << ", " << got.second_id
                                       << ", level " << got.level << ") where " << want.hit_code << " ("
                                       << want.first_id << ", " << want.second_id << ", level " << want.level
                                       << ")";
}

class HitGridTest : public test::ContextTest<InteractionContext> {};

// The document's object of that id on level 1, with no action (12) or the
// one that opens its text (0).
void add_document_object(InteractionContext& p, uint16_t id, bool no_action) {
    JRec j;
    j.id = id;
    j.id_text = "O";
    j.level = 1;
    j.action = no_action ? 12 : 0;
    p.doc.j.append(j);
}

TEST_F(HitGridTest, GridAnswersAsAScanOfEveryRecordAtEveryPoint) {
    std::mt19937 rng(18);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    InteractionContext& p = prog();
    for (uint16_t id = 1; id <= 120; ++id) {
        add_document_object(p, id, any(0, 1) != 0);
        const int level = any(0, 5) == 0 ? any(2, 3) : any(0, 4) == 0 ? 2 - any(0, 1) * 2 : 1;
        const int l = any(-2000, 2000), b = any(-2000, 2000);
        const int w = any(0, 3) == 0 ? any(0, 40) : any(50, 600), h = any(0, 3) == 0 ? any(0, 40) : any(50, 400);
        p.objects.objrect.append(ObjRectRec{id, level, l, b + h, l + w, b, 0, 0});
        if (any(0, 3) == 0) p.objects.objrect.append(ObjRectRec{id, 1, l + 10, b + h - 10, l + w - 10, b + 10, 0, 0});
        if (level > 1) p.objects.objrect_dp.append(ObjRectDpRec{id, any(0, 800), any(0, 600)});
        if (any(0, 9) == 0) p.registry.marked_obj.append({id});
    }
    const int routes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
    for (int i = 0; i < 150; ++i) {
        const int x1 = any(-2500, 2500), y1 = any(-2500, 2500);
        int x2 = x1 + any(-1500, 1500), y2 = y1 + any(-1500, 1500);
        switch (any(0, 5)) {
            case 0: x2 = x1 + any(-9, 9); break;   // nearly upright
            case 1: y2 = y1 + any(-14, 14); break;  // nearly flat
            case 2: x2 = x1, y2 = y1; break;        // no length at all
            default: break;
        }
        const int lx = x1 + any(-400, 400), ly = y1 + any(-400, 400);
        p.links.label_pt.append(LabelPtRec{uint16_t(any(1, 120)), uint16_t(any(1, 120)), routes[any(0, 12)], x1, y1, x2,
                                           y2, lx, ly, lx, ly, any(0, 7)});
    }
    for (uint16_t id = 1; id <= 60; ++id) {
        const int l = any(-2500, 2500), t = any(-2500, 2500);
        const int r = l + (any(0, 2) == 0 ? any(-9, 9) : any(-800, 800));
        const int b = t + (any(0, 2) == 0 ? any(-9, 9) : any(-800, 800));
        p.doc.s.append(SRec{id, any(0, 24), any(1, 2), uint16_t(any(0, 7) * 256), 0, l, t, r, b});
    }
    for (int i = 0; i < 40; ++i) p.doc.xy.append(XYRec{any(1, 7), any(1, 2), any(-2500, 2500), any(-2500, 2500), 0});

    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        const int x = any(-3200, 3200), y = any(-3200, 3200);
        const QPoint device(any(0, 800), any(0, 600));
        const int level = any(0, 4) == 0 ? 2 : 1;
        const MouseHit want = scan_every_record(p, x, y, level, device);
        const MouseHit got = mouse_hit_test(p, x, y, level, device);
        ASSERT_EQ(got.hit_code, want.hit_code) << x << "," << y << " level " << level;
        ASSERT_EQ(got.first_id, want.first_id) << x << "," << y;
        ASSERT_EQ(got.second_id, want.second_id) << x << "," << y;
        ASSERT_EQ(got.level, want.level) << x << "," << y;
        hits += got.hit_code != hit_nothing;
    }
    EXPECT_GT(hits, 2000);  // the points met items of every kind, not only the void
}

TEST_F(HitGridTest, ChangesAfterTheLastTestAreFoundByTheNext) {
    InteractionContext& p = prog();
    const QPoint device(400, 300);
    EXPECT_EQ(mouse_hit_test(p, 5000, 5000, 1, device).hit_code, hit_nothing);
    // A link of no length is near every point of its level line.
    p.links.label_pt.append(LabelPtRec{1, 2, 0, 100, 100, 100, 100, 100, 100, 100, 100, 0});
    EXPECT_EQ(mouse_hit_test(p, 90000, 100, 1, device).hit_code, hit_link);
    p.doc.s.append(SRec{7, 1, 1, 0, 0, 4990, 5100, 5100, 4900});
    EXPECT_EQ(mouse_hit_test(p, 4995, 5000, 1, device).first_id, 7);
    p.doc.s.remove_first([](const SRec&) { return true; });
    EXPECT_EQ(mouse_hit_test(p, 4995, 5000, 1, device).hit_code, hit_nothing);
    p.doc.xy.append(XYRec{1, 1, 4995, 5000, 0});
    EXPECT_EQ(mouse_hit_test(p, 4995, 5000, 1, device).hit_code, hit_point);
    p.links.label_pt.clear();
    EXPECT_EQ(mouse_hit_test(p, 90000, 100, 1, device).hit_code, hit_nothing);
}

TEST_F(HitGridTest, LongLinksAmongManySmallObjectsAnswerAsAScan) {
    // Small objects close together make small cells, so that long links of
    // every route cross a great many of them.
    std::mt19937 rng(45);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    InteractionContext& p = prog();
    for (uint16_t id = 1; id <= 3000; ++id) {
        JRec j;
        j.id = id;
        j.level = 1;
        p.doc.j.append(j);
        const int l = any(-6000, 6000), b = any(-6000, 6000);
        p.objects.objrect.append(ObjRectRec{id, 1, l, b + 40, l + 60, b, 0, 0});
    }
    const int routes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
    std::vector<LabelPtRec> links;
    for (int i = 0; i < 200; ++i) {
        const int x1 = any(-6000, 6000), y1 = any(-6000, 6000);
        const int x2 = any(-6000, 6000), y2 = any(-6000, 6000);
        const int lx = (x1 + x2) / 2 + any(-200, 200), ly = (y1 + y2) / 2 + any(-200, 200);
        links.push_back(LabelPtRec{uint16_t(any(1, 3000)), uint16_t(any(1, 3000)), routes[any(0, 12)], x1, y1, x2, y2,
                                   lx, ly, lx, ly, any(0, 7)});
        p.links.label_pt.append(links.back());
    }
    int hits = 0;
    for (int i = 0; i < 30000; ++i) {
        int x, y;
        if (i % 2 == 0) {
            // Near a point of a link's straight line or of one of its legs.
            const LabelPtRec& l = links[size_t(any(0, int(links.size()) - 1))];
            const double t = any(0, 1000) / 1000.0;
            const int mx = (l.x1 + l.x2) / 2, my = (l.y1 + l.y2) / 2;
            switch (any(0, 3)) {
            case 0: x = int(l.x1 + t * (l.x2 - l.x1)), y = int(l.y1 + t * (l.y2 - l.y1)); break;
            case 1: x = int(l.x1 + t * (l.x2 - l.x1)), y = any(0, 1) ? l.y1 : l.y2; break;
            case 2: x = any(0, 1) ? l.x1 : l.x2, y = int(l.y1 + t * (l.y2 - l.y1)); break;
            default: x = any(0, 1) ? mx : int(l.x1 + t * (l.x2 - l.x1)), y = any(0, 1) ? my : l.y1; break;
            }
            x += any(-14, 14), y += any(-14, 14);
        } else {
            x = any(-6500, 6500), y = any(-6500, 6500);
        }
        const QPoint device(any(0, 800), any(0, 600));
        const MouseHit want = scan_every_record(p, x, y, 1, device);
        const MouseHit got = mouse_hit_test(p, x, y, 1, device);
        ASSERT_EQ(got.hit_code, want.hit_code) << x << "," << y;
        ASSERT_EQ(got.first_id, want.first_id) << x << "," << y;
        ASSERT_EQ(got.second_id, want.second_id) << x << "," << y;
        hits += got.hit_code == hit_link;
    }
    EXPECT_GT(hits, 3000);  // the points met the links' lines, not only their ends
}

// Over more records than a test lays its grids out for when it needs them,
// the hit test answers as a scan of every record: before the grids are laid
// out, and it lays none out itself; between the turns that lay them out at
// rest, which begin anew when the records change; and after them, when the
// grids answer.
TEST_F(HitGridTest, GridsOfManyRecordsAreLaidOutInTurnsAtRestAndEveryTestAnswersAsAScan) {
    std::mt19937 rng(29);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    InteractionContext& p = prog();
    constexpr int items = 6000;
    const auto add_object = [&](uint16_t id) {
        add_document_object(p, id, any(0, 1) != 0);
        const int level = any(0, 5) == 0 ? any(2, 3) : 1;
        const int l = any(-20000, 20000), b = any(-20000, 20000), w = any(0, 600), h = any(0, 400);
        p.objects.objrect.append(ObjRectRec{id, level, l, b + h, l + w, b, 0, 0});
        if (level > 1) p.objects.objrect_dp.append(ObjRectDpRec{id, any(0, 800), any(0, 600)});
        if (any(0, 40) == 0) p.registry.marked_obj.append({id});
    };
    const int routes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
    const auto add_link = [&] {
        const int x1 = any(-20000, 20000), y1 = any(-20000, 20000);
        const int x2 = x1 + any(-3000, 3000), y2 = y1 + any(-3000, 3000);
        const int lx = x1 + any(-400, 400), ly = y1 + any(-400, 400);
        p.links.label_pt.append(LabelPtRec{uint16_t(any(1, items)), uint16_t(any(1, items)), routes[any(0, 12)], x1, y1,
                                           x2, y2, lx, ly, lx, ly, any(0, 7)});
    };
    for (uint16_t id = 1; id <= items; ++id) add_object(id);
    for (int i = 0; i < items; ++i) add_link();
    int hits = 0;
    const auto answers_as_a_scan = [&](int points) {
        for (int i = 0; i < points; ++i) {
            // Near a link's start, or anywhere.
            int x = any(-21000, 21000), y = any(-21000, 21000);
            if (i % 3 == 0) {
                const LabelPtRec& l = p.links.label_pt.at_slot(p.links.label_pt.begin_slot() + uint32_t(any(0, items - 1)));
                x = l.x1 + any(-12, 12), y = l.y1 + any(-12, 12);
            }
            const QPoint device(any(0, 800), any(0, 600));
            const MouseHit got = mouse_hit_test(p, x, y, 1, device);
            ASSERT_TRUE(same_hit(got, scan_every_record(p, x, y, 1, device))) << x << "," << y;
            hits += got.hit_code != hit_nothing;
        }
    };
    EXPECT_FALSE(mouse_hit_test_prepared(p));
    answers_as_a_scan(300);
    EXPECT_FALSE(mouse_hit_test_prepared(p)) << "a hit test laid the grids out";
    int turns = 0;
    while (!mouse_prepare_hit_test(p, 1024)) {
        ASSERT_LT(++turns, 1000) << "the turns never end";
        // Records added between turns: the grids over them begin anew.
        if (turns == 3 || turns == 20) {
            add_object(uint16_t(items + turns));
            add_link();
        }
        answers_as_a_scan(20);
    }
    EXPECT_GT(turns, 20) << "the grids were not laid out in turns";
    EXPECT_TRUE(mouse_hit_test_prepared(p));
    const HitGrids& g = p.interaction.hit_grids;
    EXPECT_EQ(g.objects_built.generation, p.objects.objrect.generation());
    EXPECT_EQ(g.links_built.generation, p.links.label_pt.generation());
    EXPECT_EQ(g.behind_built.generation, p.objects.objrect.generation());
    answers_as_a_scan(3000);
    EXPECT_GT(hits, 1000);
    // A few records changed after that are brought up to date in the test.
    p.objects.objrect.erase(p.objects.objrect.begin_slot() + 5);
    add_link();
    EXPECT_TRUE(mouse_hit_test_prepared(p));
    answers_as_a_scan(300);
}

// A row of 5,000 objects, each linked to the next: more records than a test
// lays its grids out for. At a table of points (on a link, at a link's
// start, on an object's drag strip, on the empty background) the test
// answers alike before the grids are laid out, after every turn that lays
// them out at rest, and once they are.
TEST_F(HitGridTest, BeforeAndWhileItsGridsAreLaidOutTheTestAnswersAsWithThemAtATableOfPoints) {
    InteractionContext& p = prog();
    constexpr uint16_t objects = 5000;
    const auto left_of = [](int i) { return int32_t(i) * 400; };
    for (uint16_t id = 1; id <= objects; ++id) {
        add_document_object(p, id, false);
        p.objects.objrect.append(ObjRectRec{id, 1, left_of(id), 100, left_of(id) + 200, 0, 0, 0});
    }
    for (uint16_t id = 1; id < objects; ++id) {
        const int32_t x1 = left_of(id) + 200, x2 = left_of(id + 1);
        p.links.label_pt.append(LabelPtRec{id, uint16_t(id + 1), 0, x1, 50, x2, 50, x1 + 100, 50, x1 + 100, 50, 0});
    }
    const struct {
        const char* what;
        int32_t x, y;
        int32_t hit_code;
        int32_t first_id, second_id;
    } points[] = {
        {"on a link", left_of(2600) + 250, 51, hit_link, 2600, 2601},
        {"at a link's start", left_of(4321) + 203, 48, hit_link_start, 4321, 4322},
        {"on an object's drag strip", left_of(777) + 20, 50, hit_object, 777, 0},
        {"on the empty background", left_of(3000) + 300, 2000, hit_nothing, 0, 0},
    };
    const QPoint device(-100, -100);
    const auto answers_alike = [&](const char* when) {
        for (const auto& at : points) {
            SCOPED_TRACE(testing::Message() << at.what << ", " << when);
            const MouseHit got = mouse_hit_test(p, at.x, at.y, 1, device);
            EXPECT_EQ(got.hit_code, at.hit_code);
            EXPECT_EQ(got.first_id, at.first_id);
            EXPECT_EQ(got.second_id, at.second_id);
            EXPECT_TRUE(same_hit(got, scan_every_record(p, at.x, at.y, 1, device)));
        }
    };
    ASSERT_FALSE(mouse_hit_test_prepared(p));
    answers_alike("before the grids");
    int turns = 0;
    while (!mouse_prepare_hit_test(p, 1024)) {
        ASSERT_LT(++turns, 100) << "the turns never end";
        answers_alike(("after turn " + std::to_string(turns)).c_str());
    }
    EXPECT_GT(turns, 8) << "the grids were not laid out in turns";
    ASSERT_TRUE(mouse_hit_test_prepared(p));
    answers_alike("with the grids");
}

// After a zoom step, whose paint lays out again only what can meet the
// canvas, a hit test on the canvas answers as a scan of every record of a
// paint made afresh, without laying out the rest; a hit test beyond the
// canvas lays out first what can reach its point, and nothing else.
TEST_F(HitGridTest, AfterAZoomStepTheCanvasAnswersAsAFreshPaintsRecordsWithoutTheRest) {
    InteractionContext& p = prog();
    for (uint16_t id = 1; id <= 900; ++id) {
        JRec o;
        o.id = id;
        o.id_text = "Object " + std::to_string(id);
        o.level = 1;
        o.x = (id % 30 - 15) * 400;
        o.y = (id / 30 - 15) * 300;
        o.colour = 14;
        o.shape = id % 4 == 0 ? obj_shape_ellipse : obj_shape_box;
        o.size = 15;
        o.action = id % 3 == 0 ? 12 : 0;
        p.doc.j.append(o);
        if (id > 1) p.doc.b.append(BRec{uint16_t(id - 1), id, 0, 0, 0, 0, id % 5 == 0 ? "label" : ""});
    }
    DiagramRenderer renderer(p);
    p.services.renderer = &renderer;
    Canvas canvas(QSize(640, 480));
    PaintTarget target{canvas.context(), paint_window, canvas.size()};
    view_paint(p, target);
    view_scroll_command(p, pos_field_zoom, scroll_zoom_in, 0);
    view_paint(p, target);
    const auto stale = [&] {
        size_t n = 0;
        for (const ObjRectRec& r : p.objects.objrect.each()) n += r.scale != p.objects.scale;
        return n;
    };
    ASSERT_GT(stale(), 0u);
    std::mt19937 rng(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Mapping m = canvas.context().mapping();
    std::vector<std::pair<QPoint, MouseHit>> answers;
    for (int i = 0; i < 3000; ++i) {
        const QPoint device(any(0, 639), any(0, 479));
        const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
        answers.push_back({device, mouse_hit_test(p, at.x, at.y, 1, device)});
    }
    EXPECT_GT(stale(), 0u) << "the hit tests on the canvas laid out the rest";
    // Beyond the canvas the records that can reach the point are laid out
    // first, and no others.
    const JRec& first = *p.doc.j.first();
    const Pnt beyond{first.x, first.y};
    const Pnt device = m.to_device(beyond);
    ASSERT_LT(device.x, 0);
    const size_t before = stale();
    const MouseHit far = mouse_hit_test(p, beyond.x, beyond.y, 1, QPoint(device.x, device.y));
    EXPECT_LT(stale(), before) << "nothing that can reach the point was laid out";
    EXPECT_GT(stale(), 0u) << "records that cannot reach the point were laid out";
    const MouseHit scanned = scan_every_record(p, beyond.x, beyond.y, 1, QPoint(device.x, device.y));
    EXPECT_NE(scanned.hit_code, hit_nothing);
    EXPECT_EQ(far.hit_code, scanned.hit_code);
    EXPECT_EQ(far.first_id, scanned.first_id);
    EXPECT_EQ(far.second_id, scanned.second_id);
    // The records a paint afresh makes answer the same.
    renderer.clear_caches();
    view_paint(p, target);
    int hits = 0;
    for (const auto& [device, got] : answers) {
        const Pnt at = m.to_logical(Pnt{device.x(), device.y()});
        const MouseHit want = scan_every_record(p, at.x, at.y, 1, device);
        ASSERT_EQ(got.hit_code, want.hit_code) << at.x << "," << at.y;
        ASSERT_EQ(got.first_id, want.first_id) << at.x << "," << at.y;
        ASSERT_EQ(got.second_id, want.second_id) << at.x << "," << at.y;
        hits += got.hit_code != hit_nothing;
    }
    EXPECT_GT(hits, 500);
    p.services.renderer = nullptr;
}

TEST(HitGrid, AnItemAlongAPathIsACandidateOnlyNearItsSegmentsAndBoxes) {
    HitGrid g;
    g.begin();
    // Many small items make small cells; item 400 is a long diagonal path
    // with a box at its far end.
    for (uint32_t i = 0; i < 400; ++i) {
        const int64_t x = int64_t(i % 20) * 500, y = int64_t(i / 20) * 500;
        g.add(i, GridBox{x, y, x + 20, y + 20});
    }
    g.add_path(400, GridBox{0, 0, 10000, 10000}, {GridSegment{0, 0, 10000, 10000, 12}},
               {GridBox{9000, 0, 9100, 100}});
    g.finish();
    std::vector<uint32_t> out;
    auto has_path = [&](int64_t x, int64_t y) {
        g.candidates(x, y, out);
        return std::binary_search(out.begin(), out.end(), 400u);
    };
    for (int64_t t = 0; t <= 10000; t += 37) {
        EXPECT_TRUE(has_path(t, t)) << t;
        EXPECT_TRUE(has_path(std::min<int64_t>(t + 12, 10000), t)) << t;
    }
    EXPECT_TRUE(has_path(9050, 50));
    // Far from the diagonal, inside its box: not a candidate.
    EXPECT_FALSE(has_path(8000, 2000));
    EXPECT_FALSE(has_path(1000, 6000));
    EXPECT_FALSE(has_path(20000, 20000));
}

TEST(HitGrid, CandidatesHoldEveryItemWhoseBoxHoldsThePointInItemOrder) {
    std::mt19937 rng(3);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::optional<GridBox>> boxes;  // nothing: everywhere
    HitGrid g;
    g.begin();
    for (uint32_t i = 0; i < 3000; ++i) {
        if (any(0, 200) == 0) {
            boxes.push_back(std::nullopt);
            g.add_everywhere(i);
            continue;
        }
        const int64_t x = any(-50000, 50000), y = any(-50000, 50000);
        const int64_t w = any(0, 20) == 0 ? any(0, 400000) : any(0, 800), h = any(0, 20) == 0 ? any(0, 400000) : any(0, 800);
        boxes.push_back(GridBox{x, y, x + w, y + h});
        g.add(i, *boxes.back());
    }
    g.finish();
    std::vector<uint32_t> out;
    for (int k = 0; k < 5000; ++k) {
        const int64_t x = any(-60000, 500000), y = any(-60000, 500000);
        g.candidates(x, y, out);
        ASSERT_TRUE(std::is_sorted(out.begin(), out.end()));
        ASSERT_EQ(std::adjacent_find(out.begin(), out.end()), out.end());
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            const std::optional<GridBox>& b = boxes[i];
            const bool holds = !b || (b->left <= x && x <= b->right && b->bottom <= y && y <= b->top);
            if (holds) ASSERT_TRUE(std::binary_search(out.begin(), out.end(), i)) << i;
        }
        ASSERT_LT(out.size(), 400u);  // the grid narrows: far fewer than all
    }
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

// After a paint that lays out again only what an edit changed, the grids are
// updated for the records that changed, not laid out again: over random
// erasures, replacements and records added at either end of the drawing
// order, interleaved with full emptyings, the hit test answers at every
// point what a scan of every record answers.
TEST_F(HitGridTest, GridsUpdatedAfterEditsAnswerAsAScan) {
    std::mt19937 rng(4545);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    InteractionContext& p = prog();
    for (uint16_t id = 1; id <= 400; ++id) {
        JRec j;
        j.id = id;
        j.level = 1;
        j.action = any(0, 1) ? 12 : 0;
        p.doc.j.append(j);
    }
    const auto any_rect = [&](uint16_t id) {
        const int l = any(-3000, 3000), b = any(-3000, 3000);
        const int w = any(0, 4) == 0 ? any(500, 1500) : any(20, 300), h = any(20, 300);
        return ObjRectRec{id, any(0, 6) == 0 ? 2 : 1, l, b + h, l + w, b, 0, 0};
    };
    const int routes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
    const auto any_link = [&](uint16_t from, uint16_t to) {
        const int x1 = any(-3000, 3000), y1 = any(-3000, 3000);
        int x2 = x1 + any(-2500, 2500), y2 = y1 + any(-2500, 2500);
        if (any(0, 5) == 0) y2 = y1 + any(-9, 9);
        const int lx = x1 + any(-300, 300), ly = y1 + any(-300, 300);
        return LabelPtRec{from, to, routes[any(0, 12)], x1, y1, x2, y2, lx, ly, lx, ly, any(0, 7)};
    };
    auto& rects = p.objects.objrect;
    auto& links = p.links.label_pt;
    const auto fill = [&] {
        rects.clear();
        links.clear();
        for (uint16_t id = 1; id <= 300; ++id) rects.append(any_rect(id));
        for (int i = 0; i < 200; ++i) links.append(any_link(uint16_t(any(1, 400)), uint16_t(any(1, 400))));
    };
    // A live slot of a table, picked at random.
    const auto any_slot = [&](const auto& table) {
        for (;;) {
            const uint32_t slot = table.begin_slot() + uint32_t(any(0, int(table.end_slot() - table.begin_slot()) - 1));
            if (table.alive(slot)) return slot;
        }
    };
    const auto check = [&](int points) {
        for (int i = 0; i < points; ++i) {
            const int x = any(-3500, 3500), y = any(-3500, 3500);
            const QPoint device(any(0, 800), any(0, 600));
            const int level = any(0, 5) == 0 ? 2 : 1;
            const MouseHit want = scan_every_record(p, x, y, level, device);
            const MouseHit got = mouse_hit_test(p, x, y, level, device);
            ASSERT_EQ(got.hit_code, want.hit_code) << x << "," << y;
            ASSERT_EQ(got.first_id, want.first_id) << x << "," << y;
            ASSERT_EQ(got.second_id, want.second_id) << x << "," << y;
        }
    };
    fill();
    check(200);
    size_t updated_seen = 0;
    for (int round = 0; round < 300; ++round) {
        // A few changes, as one edit makes them.
        for (int k = any(1, 4); k > 0; --k) {
            switch (any(0, 6)) {
            case 0: {  // an object moved: its record goes, a new one stands behind the rest
                const uint32_t slot = any_slot(rects);
                const uint16_t id = rects.at_slot(slot).id;
                rects.erase(slot);
                rects.append(any_rect(id));
                break;
            }
            case 1: {  // a move undone: the new record stands before the rest
                const uint32_t slot = any_slot(rects);
                const uint16_t id = rects.at_slot(slot).id;
                rects.erase(slot);
                rects.prepend(any_rect(id));
                break;
            }
            case 2: {  // a link whose object moved, in its place
                const uint32_t slot = any_slot(links);
                const LabelPtRec& old = links.at_slot(slot);
                links.replace(slot, any_link(old.from, old.to));
                break;
            }
            case 3: links.erase(any_slot(links)); break;
            case 4:
                if (any(0, 1)) links.append(any_link(uint16_t(any(1, 400)), uint16_t(any(1, 400))));
                else links.prepend(any_link(uint16_t(any(1, 400)), uint16_t(any(1, 400))));
                break;
            case 5: {  // the levels drawn last laid out again: their records given back and made anew
                const uint32_t from = std::max(rects.begin_slot(), rects.end_slot() - uint32_t(any(1, 40)));
                const size_t again = rects.end_slot() - from;
                rects.erase_from(from);
                for (size_t n = 0; n < again; ++n) rects.append(any_rect(uint16_t(any(1, 400))));
                const uint32_t link_from = std::max(links.begin_slot(), links.end_slot() - uint32_t(any(1, 30)));
                const size_t links_again = links.end_slot() - link_from;
                links.erase_from(link_from);
                for (size_t n = 0; n < links_again; ++n) links.append(any_link(uint16_t(any(1, 400)), uint16_t(any(1, 400))));
                break;
            }
            default: rects.erase(any_slot(rects)); rects.append(any_rect(uint16_t(any(1, 400)))); break;
            }
        }
        if (any(0, 60) == 0) fill();  // a paint that laid everything out again
        if (any(0, 9) == 0) p.registry.marked_obj.append({uint16_t(any(1, 400))});
        check(60);
        updated_seen = std::max(updated_seen, p.interaction.hit_grids.objects.updated());
    }
    // The grids were updated in place, not only laid out again.
    EXPECT_GT(updated_seen, 0u);
}

}  // namespace
}  // namespace vp
