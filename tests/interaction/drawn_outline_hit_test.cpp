// Curved links and elliptic outlines are hit on the pixels they are drawn
// on, however long or large they are: every inked pixel of the drawing, away
// from a link's ends, answers the item with its own hit code.
#include <gtest/gtest.h>

#include <string>

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "links/link_tables.h"
#include "links/links_support.h"
#include "objects/object_cache.h"
#include "test_support.h"

namespace vp {
namespace {

using DrawnOutlineHit = test::LinkDocumentOn<InteractionContext>;

struct Tally {
    int tried = 0, picked = 0;
    std::string missed;  // the first few points missed, with what was hit there
};

// Every pixel of the ink colour in the box (diagram units) that `skip` does
// not pass over is hit-tested; `wanted` says whether the answer is right.
template <class Skip, class Wanted>
Tally tally(InteractionContext& p, const test::Picture& out, QColor ink, const Rct& box, Skip skip, Wanted wanted) {
    Tally t;
    for (int32_t y = box.bottom; y <= box.top; ++y)
        for (int32_t x = box.left; x <= box.right; ++x) {
            if (out.at(x, y) != ink || skip(x, y)) continue;
            ++t.tried;
            const MouseHit h = mouse_hit_test(p, x, y, 1, QPoint(400, 300));
            if (wanted(h))
                ++t.picked;
            else if (t.missed.size() < 200)
                t.missed += " (" + std::to_string(x) + "," + std::to_string(y) + "):" + std::to_string(h.hit_code);
        }
    return t;
}

TEST_F(DrawnOutlineHit, ACurvedLinkOfCurvatureZeroIsHitOnEveryPixelItIsDrawnOn) {
    struct Case {
        int32_t route;
        int32_t length;
    };
    const Case cases[] = {
        {link_route_curve1, 200}, {link_route_curve1, 600}, {link_route_curve1, 800},
        {link_route_curve2, 600}, {link_route_curve2, 800}, {link_route_curve1, 1400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.route) + " over " + std::to_string(c.length));
        prog().doc.j.clear();
        prog().doc.b.clear();
        // Level, so that the arc bulges up (Curve 1) or down (Curve 2) from
        // y = 1200 by some tens of units.
        const Pnt a{500, 1200}, b{500 + c.length, 1200};
        add_link(10, a, b, c.route);  // curvature 0: no curvature bits
        paint();
        const Rct box{a.x, 1500, b.x, 900};
        // The end objects are found before the links; the ends are hit as
        // ends.
        const Rct r1 = obj_get_rect(prog(), 10).value(), r2 = obj_get_rect(prog(), 11).value();
        const auto inside = [](int32_t x, int32_t y, const Rct& r) {
            return x >= r.left && x <= r.right && y <= r.top && y >= r.bottom;
        };
        const auto at_an_end = [&](int32_t x, int32_t y) {
            return inside(x, y, r1) || inside(x, y, r2) || (std::abs(x - a.x) < 25 && std::abs(y - a.y) < 25) ||
                   (std::abs(x - b.x) < 25 && std::abs(y - b.y) < 25);
        };
        const Tally t = tally(prog(), out, blue(), box, at_an_end, [](const MouseHit& h) {
            return h.hit_code == hit_link && h.first_id == 10 && h.second_id == 11;
        });
        EXPECT_GT(t.tried, c.length / 3);
        EXPECT_EQ(t.picked, t.tried) << t.missed;
    }
}

TEST_F(DrawnOutlineHit, CircleAndEllipseOutlinesAreHitOnEveryPixelTheyAreDrawnOn) {
    struct Case {
        int32_t kind;
        Rct rect;
    };
    const Case cases[] = {
        {3, Rct{300, 600, 400, 500}},      // a circle 100 across
        {3, Rct{300, 1400, 1300, 1000}},   // an ellipse 1000 by 400
        {12, Rct{1500, 1800, 2100, 1500}}, // an elliptical line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        prog().doc.s.clear();
        SRec s;
        s.id = 5;
        s.kind = c.kind;
        s.level = 1;
        s.curve_colour = uint16_t(test::link_colour);
        s.left = c.rect.left, s.top = c.rect.top, s.right = c.rect.right, s.bottom = c.rect.bottom;
        prog().doc.s.append(s);
        paint();
        // Within the stored rectangle, where a shape is looked for at all.
        const Tally t = tally(
            prog(), out, blue(), c.rect,
            [](int32_t, int32_t) { return false; },
            [](const MouseHit& h) { return h.hit_code == hit_shape && h.first_id == 5; });
        EXPECT_GT(t.tried, 100);
        EXPECT_EQ(t.picked, t.tried) << t.missed;
    }
}

}  // namespace
}  // namespace vp
