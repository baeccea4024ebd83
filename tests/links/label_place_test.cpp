// Where link labels are drawn: the named cells above, on and below a flat
// link, tilted labels along rising, falling and vertical links, and the
// recorded text box against the drawn pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "links/context.h"
#include "links/label_boxes.h"
#include "links/link_draw.h"
#include "links/link_tables.h"
#include "links_support.h"
#include "store/link_flags.h"
#include "store/params.h"
#include "test_support.h"

namespace vp {
namespace {

using LabelPlace = test::LinkDocumentOn<LinksContext>;

constexpr int32_t label_colour_index = 4;  // red, the "background line" colour

// The diagram points of the label's pixels (label colour) inside a region.
struct Ink {
    std::vector<Pnt> points;
    int32_t top = INT32_MIN, bottom = INT32_MAX, left = INT32_MAX, right = INT32_MIN;
    double cx = 0, cy = 0;
};

Ink ink_of(const test::Picture& pic, QColor c, const Rct& region) {
    Ink ink;
    for (int32_t y = region.bottom; y <= region.top; ++y)
        for (int32_t x = region.left; x <= region.right; ++x)
            if (pic.at(x, y) == c) {
                ink.points.push_back({x, y});
                ink.top = std::max(ink.top, y);
                ink.bottom = std::min(ink.bottom, y);
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.cx += x;
                ink.cy += y;
            }
    if (!ink.points.empty()) {
        ink.cx /= double(ink.points.size());
        ink.cy /= double(ink.points.size());
    }
    return ink;
}

// Labels drawn in their own colour, so that their pixels are told from the
// link's.
void colour_labels(LinksContext& p) { doc_set_param(p, param_level_pattern_colour, label_colour_index); }

// "Above", "Center" and "Below" on flat links: the text starts 25 units
// below the cell's reference point and runs down, centred on the anchor; so
// it lies above the link, across it, and below it. The recorded text box
// holds every pixel of it, and the label's grab point lies on the text.
TEST_F(LabelPlace, NamedCellsPutTheTextAboveOnAndBelowItsLink) {
    colour_labels(prog());
    struct Case {
        int32_t cell;
        const char* text;
        int32_t y;
    };
    const Case cases[] = {{36, "Above", 400}, {46, "Center", 1200}, {56, "Below", 2000}};
    uint16_t id = 10;
    for (const Case& c : cases) {
        add_link(id, {300, c.y}, {1500, c.y}, link_route_straight, 0, link_flag_label_bkgrd, c.text,
                 test::link_colour, uint32_t(c.cell));
        id = uint16_t(id + 2);
    }
    paint();
    const QColor red = test::palette_qcolor(prog(), label_colour_index);
    id = 10;
    for (const Case& c : cases) {
        const std::optional<LabelPtRec> rec = link_get_drawn_box(prog(), id, uint16_t(id + 1));
        id = uint16_t(id + 2);
        ASSERT_TRUE(rec && rec->text) << c.text;
        const Pnt ref = link_label_reference(c.cell, {rec->px, rec->py});
        const Ink ink = ink_of(out, red, Rct{600, c.y + 200, 1200, c.y - 200});
        ASSERT_GT(ink.points.size(), 100u) << c.text;
        // Horizontally centred on the anchor; the text's top 25 units below
        // the reference point, less the font's own leading above capitals.
        EXPECT_NEAR((ink.left + ink.right) / 2.0, ref.x, 4) << c.text;
        EXPECT_LE(ink.top, ref.y - 25) << c.text;
        EXPECT_GE(ink.top, ref.y - 25 - 10) << c.text;
        switch (c.cell) {
        case 36: EXPECT_GT(ink.bottom, c.y) << "wholly above"; break;
        case 46: EXPECT_TRUE(ink.top > c.y && ink.bottom < c.y) << "across the link"; break;
        default: EXPECT_LT(ink.top, c.y) << "wholly below"; break;
        }
        for (const Pnt& q : ink.points) ASSERT_TRUE(rec->text->contains(q)) << c.text << " " << q.x << "," << q.y;
        EXPECT_TRUE(rec->text->contains({rec->lx, rec->ly}) ||
                    std::abs(rec->ly - ink.bottom) <= 10) << "grab point by the text: " << c.text;
    }
}

// Tilted labels run along their links, on the upper side, neither struck
// through nor floating away, and within their recorded turned box.
TEST_F(LabelPlace, TiltedLabelsLieAlongRisingFallingAndVerticalLinks) {
    colour_labels(prog());
    struct Case {
        Pnt a, b;
        double degrees;  // the link's direction as displayed, -90..90
    };
    const Case cases[] = {
        {{200, 300}, {900, 1000}, 45},     // rising
        {{1300, 1000}, {2000, 300}, -45},  // falling
        {{1100, 1300}, {1100, 2200}, 90},  // vertical, upward
    };
    uint16_t id = 10;
    for (const Case& c : cases) {
        add_link(id, c.a, c.b, link_route_straight, 0, link_flag_label_bkgrd | link_flag_tilt, "tilted label");
        id = uint16_t(id + 2);
    }
    paint();
    const QColor red = test::palette_qcolor(prog(), label_colour_index);
    id = 10;
    for (const Case& c : cases) {
        const std::optional<LabelPtRec> rec = link_get_drawn_box(prog(), id, uint16_t(id + 1));
        id = uint16_t(id + 2);
        ASSERT_TRUE(rec && rec->text);
        const Rct around{std::min(c.a.x, c.b.x) - 250, std::max(c.a.y, c.b.y) + 250, std::max(c.a.x, c.b.x) + 250,
                         std::min(c.a.y, c.b.y) - 250};
        const Ink ink = ink_of(out, red, around);
        ASSERT_GT(ink.points.size(), 100u) << c.degrees;
        // Every pixel within the recorded box.
        int outside = 0;
        for (const Pnt& q : ink.points) outside += !rec->text->contains(q);
        EXPECT_LE(outside, 2) << c.degrees;
        // Along the link: the text's top edge has the link's direction.
        const TextBox& box = *rec->text;
        const double a = std::atan2(box.corners[1].y - box.corners[0].y, box.corners[1].x - box.corners[0].x);
        EXPECT_NEAR(a * 180 / M_PI, c.degrees, 1.5) << c.degrees;
        // Beside the link on its upper (left-hand for the vertical) side,
        // close to it: no pixel on the line or across it, none far from it.
        const double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y, len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len;  // the normal to the left of a -> b
        const double side = c.degrees == 90 ? -1 : (dx > 0 ? 1 : -1);  // upward normal; right of the vertical
        double nearest = 1e9, farthest = -1e9;
        for (const Pnt& q : ink.points) {
            const double d = side * ((q.x - c.a.x) * nx + (q.y - c.a.y) * ny);
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
        EXPECT_GT(nearest, 0) << "not struck through: " << c.degrees;
        EXPECT_LT(farthest, 90) << "not floating away: " << c.degrees;
        // Near the middle of the link, along it.
        const double along = ((ink.cx - (c.a.x + c.b.x) / 2.0) * dx + (ink.cy - (c.a.y + c.b.y) / 2.0) * dy) / len;
        EXPECT_LT(std::abs(along), 120) << c.degrees;
    }
}

// Thick dashed and dotted links are drawn solid, and their heads too.
TEST_F(LabelPlace, ThickDashedLinksAndTheirArrowheadsAreSolid) {
    add_link(10, {200, 400}, {2000, 400}, link_route_straight, link_style_dash, link_flag_thick | 1 | (1 << 6));
    add_link(12, {200, 900}, {2000, 900}, link_route_straight, link_style_dot, link_flag_thick | (2 << 4));
    paint();
    const QColor c = blue();
    for (int32_t y : {400, 900}) {
        int gaps = 0;
        for (int32_t x = 400; x < 1800; ++x) gaps += out.at(x, y) != c;
        EXPECT_LE(gaps, 130) << y;  // only where the other objects' label bands lie
    }
    // The filled head at (2000, 400): solid across its base.
    for (int32_t dy = -8; dy <= 8; ++dy) EXPECT_EQ(out.at(1962, 400 + dy), c) << dy;
}

}  // namespace
}  // namespace vp
