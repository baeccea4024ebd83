// A link's label is picked wherever the pointer is on its drawn text, flat
// or tilted, and not beside it.
#include <gtest/gtest.h>

#include "interaction/context.h"
#include "interaction/hit_test.h"
#include "links/link_tables.h"
#include "links/links_support.h"
#include "store/link_flags.h"
#include "test_support.h"

namespace vp {
namespace {

using LabelHit = test::LinkDocumentOn<InteractionContext>;

TEST_F(LabelHit, PointerOnTheVisibleTextOfALabelPicksIt) {
    struct Case {
        Pnt a, b;
        int32_t flags;
        uint32_t cell;
    };
    const Case cases[] = {
        {{200, 400}, {1400, 400}, 0, 36},                // flat, above the link
        {{200, 1000}, {1400, 1000}, 0, 56},              // flat, below it
        {{400, 1400}, {1200, 2200}, link_flag_tilt, 0},  // tilted along a rising link
    };
    uint16_t id = 10;
    for (const Case& c : cases) {
        add_link(id, c.a, c.b, link_route_straight, 0, c.flags, "a label to pick", test::link_colour, c.cell);
        id = uint16_t(id + 2);
    }
    paint();
    const QColor ink = blue();
    id = 10;
    for (const Case& c : cases) {
        const uint16_t from = id;
        id = uint16_t(id + 2);
        const std::optional<LabelPtRec> rec = link_get_drawn_box(prog(), from, uint16_t(from + 1));
        ASSERT_TRUE(rec && rec->text);
        // Every inked pixel of the text, away from the link's own line and
        // its ends, picks the label.
        int tried = 0, picked = 0;
        const TextBox& box = *rec->text;
        int32_t l = INT32_MAX, r = INT32_MIN, b = INT32_MAX, t = INT32_MIN;
        for (const Pnt& p : box.corners) {
            l = std::min(l, p.x), r = std::max(r, p.x), b = std::min(b, p.y), t = std::max(t, p.y);
        }
        for (int32_t y = b; y <= t; ++y)
            for (int32_t x = l; x <= r; ++x) {
                if (out.at(x, y) != ink || !box.contains({x, y})) continue;
                const MouseHit h = mouse_hit_test(prog(), x, y, 1, QPoint(400, 300));
                if (h.hit_code == hit_link || h.hit_code == hit_link_start || h.hit_code == hit_link_end) continue;
                ++tried;
                picked += h.hit_code == hit_label && h.first_id == from && h.second_id == from + 1;
            }
        EXPECT_GT(tried, 100) << from;
        EXPECT_EQ(picked, tried) << from;
    }
    // Beside the flat label, well clear of its text and of the link: nothing.
    const std::optional<LabelPtRec> flat = link_get_drawn_box(prog(), 10, 11);
    ASSERT_TRUE(flat);
    EXPECT_NE(mouse_hit_test(prog(), flat->px, flat->py + 200, 1, QPoint(400, 300)).hit_code, hit_label);
    EXPECT_NE(mouse_hit_test(prog(), flat->px + 400, flat->py + 50, 1, QPoint(400, 300)).hit_code, hit_label);
}

}  // namespace
}  // namespace vp
