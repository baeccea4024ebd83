// The status window's area table: the layout of the two variable areas,
// the hit test and the areas' captions, as tables over several widths.
#include <gtest/gtest.h>

#include "furniture/status_table.h"

namespace vp {
namespace {

struct Row {
    int32_t id, offset, width;
};

std::vector<Row> rows(const StatusState& s) {
    std::vector<Row> r;
    for (const StatusButtonRec& b : s.but.to_vector()) r.push_back({b.id, b.offset, b.width});
    return r;
}

TEST(StatusTable, BeforeTheFirstLayoutTheVariableAreasAreUnplaced) {
    StatusState s;
    status_reset(s);
    const std::vector<Row> r = rows(s);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0].id, 1);
    EXPECT_EQ(r[0].offset, 9999);
    EXPECT_EQ(r[0].width, 9999);
    EXPECT_EQ(r[1].id, 10);
    EXPECT_EQ(r[1].offset, 254);
    EXPECT_EQ(r[1].width, 9999);
    // Strictly decreasing offsets, the order the hit test relies on.
    for (size_t i = 2; i < r.size(); ++i) EXPECT_LT(r[i].offset, r[i - 1].offset) << i;
}

struct LayoutCase {
    int32_t main_width;
    bool toolbar_left;
    int32_t left, half;
};

TEST(StatusTable, LayoutSharesTheRestOfTheBandBetweenDescriptionAndMessage) {
    const LayoutCase cases[] = {
        {800, false, 1, 272},   // (800 - 1 - 254) div 2
        {800, true, 29, 258},   // the toolbar on the left takes 28 pixels: 14 from each half
        {801, false, 1, 273},
        {1280, false, 1, 512},
        {257, false, 1, 1},
        {255, false, 1, 0},     // narrower than the fixed areas: no extent
        {100, true, 29, 0},
    };
    for (const LayoutCase& c : cases) {
        StatusState s;
        status_reset(s);
        const int32_t left = status_band_left(c.toolbar_left);
        EXPECT_EQ(left, c.left);
        status_layout_rows(s, c.main_width - left);
        const std::vector<Row> r = rows(s);
        ASSERT_EQ(r.size(), 10u);
        EXPECT_EQ(r[0].id, 1) << c.main_width;
        EXPECT_EQ(r[0].offset, 254 + c.half + 2) << c.main_width;
        EXPECT_EQ(r[0].width, c.half) << c.main_width;
        EXPECT_EQ(r[1].id, 10) << c.main_width;
        EXPECT_EQ(r[1].offset, 254) << c.main_width;
        EXPECT_EQ(r[1].width, c.half) << c.main_width;
        EXPECT_EQ(r[2].id, 9);
        // A second layout of the same width changes nothing.
        status_layout_rows(s, c.main_width - left);
        const std::vector<Row> again = rows(s);
        EXPECT_EQ(again[0].offset, r[0].offset);
        EXPECT_EQ(again[1].width, r[1].width);
    }
}

struct HitCase {
    int32_t client_width;
    int32_t distance;  // from the right edge
    int32_t id;        // 0: nothing
};

TEST(StatusTable, HitTestTakesTheFirstAreaWhoseOffsetIsBelowTheDistance) {
    const HitCase cases[] = {
        // laid out for an 800-pixel main window: H 272, status 799 wide
        {799, 0, 0},     // the right edge itself
        {799, 1, 8},
        {799, 30, 8},
        {799, 66, 8},    // the gap between Up Lev and Level belongs to Level
        {799, 67, 7},
        {799, 70, 7},
        {799, 87, 6},
        {799, 107, 5},
        {799, 151, 4},
        {799, 171, 3},
        {799, 191, 2},
        {799, 234, 2},
        {799, 235, 9},
        {799, 255, 10},
        {799, 300, 10},
        {799, 528, 10},  // the two pixels between description and message
        {799, 529, 1},
        {799, 799, 1},
        // a wide window
        {1279, 700, 10},
        {1279, 770, 1},
        // a window narrower than the fixed areas: the variable areas are not hit
        {255, 200, 2},
        {255, 240, 9},
        {255, 255, 0},
    };
    for (const HitCase& c : cases) {
        StatusState s;
        status_reset(s);
        status_layout_rows(s, c.client_width);
        const std::optional<StatusHit> hit = status_hit_test(s, c.client_width, c.client_width - c.distance);
        EXPECT_EQ(hit ? hit->id : 0, c.id) << "width " << c.client_width << " distance " << c.distance;
        if (hit) {
            const StatusButtonRec* row = status_area(s, hit->id);
            EXPECT_EQ(hit->rect.left(), c.client_width - row->offset - row->width);
            EXPECT_EQ(hit->rect.right() + 1, c.client_width - row->offset);
            EXPECT_EQ(hit->rect.top(), 0);
            EXPECT_EQ(hit->rect.bottom() + 1, 17);
        }
    }
}

TEST(StatusTable, CaptionsShowTheValuesOfTheirAreas) {
    StatusCaptionValues v;
    v.objects = 12;
    v.links = 7;
    v.magnification = 100;
    v.level = 3;
    v.lowest = 1;
    v.highest = 5;
    EXPECT_EQ(status_button_caption(2, v), "12:7");
    EXPECT_EQ(status_button_caption(5, v), "100%");
    EXPECT_EQ(status_button_caption(8, v), "3 of 5");
    v.lowest = 2;
    EXPECT_EQ(status_button_caption(8, v), "3 of 2 to 5");
    v.lowest = -3;
    v.highest = 4;
    EXPECT_EQ(status_button_caption(8, v), "3 of -3 to 4");
    EXPECT_EQ(status_button_caption(9, v), "P");
    v.paused = true;
    EXPECT_EQ(status_button_caption(9, v), "R");
    EXPECT_EQ(status_button_caption(3, v), "z");
    EXPECT_EQ(status_button_caption(4, v), "Z");
    EXPECT_EQ(status_button_caption(6, v), "D");
    EXPECT_EQ(status_button_caption(7, v), "U");
    EXPECT_EQ(status_button_caption(1, v), "No text given!!!");
    EXPECT_FALSE(status_button_caption(10, v));
}

TEST(StatusTable, TheHintColourChoiceOverridesThePostersColour) {
    const ColourValue yellow = rgb_value(255, 255, 0);
    EXPECT_EQ(status_message_colour(0, yellow), yellow);
    EXPECT_EQ(status_message_colour(1, yellow), rgb_value(128, 128, 128));
    EXPECT_EQ(status_message_colour(2, yellow), rgb_value(0, 0, 0));
    EXPECT_EQ(status_message_colour(3, yellow), rgb_value(255, 0, 0));
    EXPECT_EQ(status_message_colour(4, yellow), rgb_value(0, 0, 255));
    EXPECT_EQ(status_message_colour(5, yellow), rgb_value(0, 255, 0));
    EXPECT_EQ(status_message_colour(6, yellow), yellow);
    EXPECT_FALSE(status_message_colour(7, yellow));
    EXPECT_FALSE(status_message_colour(-1, yellow));
}

TEST(StatusTable, AClickRefersToTheMessageTheTickerShowsThere) {
    // Newer equal to Older: always the newest.
    EXPECT_EQ(status_which_message(500, 7, 7), 1);
    EXPECT_EQ(status_which_message(10, 20, 90), 1);
    EXPECT_EQ(status_which_message(50, 20, 90), 2);
    EXPECT_EQ(status_which_message(91, 20, 90), 3);
    const std::array<int32_t, 3> three{4, 5, 6};
    EXPECT_EQ(status_message_ref(1, three), 6);
    EXPECT_EQ(status_message_ref(2, three), 5);
    EXPECT_EQ(status_message_ref(3, three), 4);
    // No oldest message yet: the middle one.
    EXPECT_EQ(status_message_ref(3, {-1, 5, 6}), 5);
}

TEST(StatusTable, TheTickerSlowsToASecondWhileNothingIsQueued) {
    EXPECT_EQ(status_ticker_period(true, 3), 1000);
    EXPECT_EQ(status_ticker_period(false, 0), 120);
    EXPECT_EQ(status_ticker_period(false, 1), 100);
    EXPECT_EQ(status_ticker_period(false, 2), 80);
    EXPECT_EQ(status_ticker_period(false, 3), 60);
}

}  // namespace
}  // namespace vp
