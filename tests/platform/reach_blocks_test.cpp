// Finding the laid-out records a paint shows by blocks of slots: the same
// records, in the same order, as testing every record, through edits of the
// table between paints.
#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <random>
#include <vector>

#include "platform/draw_context.h"
#include "platform/drawn_table.h"
#include "platform/reach_blocks.h"

namespace vp {
namespace {

struct Placed {
    uint16_t id = 0;
    Rct reach;
    bool bounded = true;
};

std::optional<Rct> reach_of(const Placed& p) { return p.bounded ? std::optional<Rct>(p.reach) : std::nullopt; }

std::vector<uint16_t> every_visible(const DrawnTable<Placed>& t, const DrawContext& dc) {
    std::vector<uint16_t> out;
    for (const Placed& p : t.each())
        if (!p.bounded || dc.rect_visible(p.reach)) out.push_back(p.id);
    return out;
}

// With add_in_front, edits also add records before the first block, which
// get blocks of their own in front; without, only behind. Either way the
// blocks follow each edit's changed records.
void find_through_edits(bool add_in_front) {
    std::mt19937 random(45);
    auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
    DrawnTable<Placed> table([](const Placed& p) { return p.id; });
    uint16_t next_id = 1;
    auto placed = [&] {
        // Mostly near the last one placed, as a diagram's rows are; now and
        // then far away, as large, or of unknown reach.
        const int x = between(-20000, 20000), y = between(-20000, 20000);
        const int w = between(0, 9) == 0 ? between(0, 40000) : between(0, 400);
        Placed p{next_id++, Rct{x, y + between(0, 300), x + w, y}, between(0, 40) != 0};
        if (next_id == 0) next_id = 1;
        return p;
    };
    for (int i = 0; i < 3000; ++i) table.append(placed());
    QImage image(400, 300, QImage::Format_RGB32);
    DrawContext dc(&image);
    ReachBlocks blocks;
    for (int round = 0; round < 60; ++round) {
        Mapping m;
        m.viewport_org = {between(-100, 100), between(-100, 100)};
        m.viewport_ext = {1, -1};
        m.window_ext = {between(1, 200), between(1, 200)};
        m.window_org = {between(-20000, 20000), between(-20000, 20000)};
        dc.set_mapping(m);
        // Now and then without a visible area and with a hidden one, as a
        // measure of where the drawing reaches draws.
        const bool measuring = round % 3 == 2;
        dc.set_visible_area(measuring ? std::nullopt : std::optional(QRect(0, 0, 400, 300)));
        dc.set_hidden_area(measuring ? std::optional(QRect(between(0, 150), between(0, 100), between(0, 250), between(0, 200)))
                                     : std::nullopt);
        std::vector<uint16_t> found;
        blocks.for_each_visible(table, dc, reach_of, [&](const Placed& p) { found.push_back(p.id); });
        EXPECT_EQ(found, every_visible(table, dc)) << "round " << round;
        // An edit between paints: records erased, replaced, added at
        // either end.
        for (int k = between(0, 20); k > 0; --k) {
            const uint32_t slot = uint32_t(between(int(table.begin_slot() - DrawnTable<Placed>::base_slot),
                                                   int(table.end_slot() - DrawnTable<Placed>::base_slot) - 1)) +
                                  DrawnTable<Placed>::base_slot;
            if (!table.alive(slot)) continue;
            switch (between(0, 3)) {
            case 0: table.erase(slot); break;
            case 1: {
                Placed p = placed();
                p.id = table.at_slot(slot).id;
                table.replace(slot, p);
                break;
            }
            case 2:
                if (add_in_front) table.prepend(placed());
                else table.append(placed());
                break;
            default: table.append(placed()); break;
            }
        }
        if (round == 30) {
            table.clear();
            for (int i = 0; i < 500; ++i) table.append(placed());
        }
    }
}

TEST(ReachBlocks, FindTheRecordsAFullScanFindsInDrawingOrderThroughEdits) { find_through_edits(true); }

TEST(ReachBlocks, FollowingEditsBehindTheFirstBlockFindsWhatAFullScanFinds) { find_through_edits(false); }

// A drawing context on 400 x 300 pixels, a pixel ten logical units, Y up
// from logical 3000 at its top.
struct TenthScale {
    QImage image{400, 300, QImage::Format_RGB32};
    DrawContext dc{&image};
    TenthScale() {
        Mapping m;
        m.viewport_ext = {1, -1};
        m.window_ext = {10, 10};
        m.window_org = {0, 3000};
        dc.set_mapping(m);
    }
};

// Undo puts records back in front of the others, one step at a time: the
// records added in front over many blocks (and the erased ones behind)
// are found as a full scan finds them.
TEST(ReachBlocks, RecordsAddedInFrontStepByStepAreFoundAsAFullScanFindsThem) {
    DrawnTable<Placed> table([](const Placed& p) { return p.id; });
    for (uint16_t id = 1; id <= 300; ++id)
        table.append(Placed{id, Rct{(id % 20) * 500, (id / 20) * 500 + 100, (id % 20) * 500 + 300, (id / 20) * 500}, true});
    TenthScale at;
    DrawContext& dc = at.dc;
    dc.set_visible_area(QRect(0, 0, 400, 300));
    ReachBlocks blocks;
    std::mt19937 random(7);
    for (int step = 0; step < 1500; ++step) {
        // One record moved: its old record erased, its new one in front.
        const uint32_t slot = table.first_slot_with_key(uint16_t(random() % 300 + 1), [](const Placed&) { return true; });
        Placed p = table.at_slot(slot);
        table.erase(slot);
        p.reach.left += 40, p.reach.right += 40;
        table.prepend(p);
        std::vector<uint16_t> found;
        blocks.for_each_visible(table, dc, reach_of, [&](const Placed& q) { found.push_back(q.id); });
        ASSERT_EQ(found, every_visible(table, dc)) << "step " << step;
        if (step == 0) EXPECT_FALSE(found.empty());
    }
}

// A hidden area leaves out what lies wholly inside it, a little within its
// edges (two device pixels, for the rounding of conversions), and nothing
// that reaches out of it; a visible area still leaves out what lies wholly
// outside that.
TEST(ReachBlocks, AHiddenAreaLeavesOutOnlyWhatLiesWhollyWithinIt) {
    TenthScale at;
    DrawContext& dc = at.dc;
    // Device (100, 100) - (300, 200) is logical (1000, 2000) - (3000, 1000).
    dc.set_hidden_area(QRect(QPoint(100, 100), QPoint(299, 199)));
    struct Case {
        const char* what;
        Rct r;
        bool visible;
    };
    const Case cases[] = {
        {"wholly inside", {1200, 1800, 2800, 1200}, false},
        {"inside, corners in another order", {2800, 1200, 1200, 1800}, false},
        {"within a pixel of the edge", {1005, 1800, 2800, 1200}, true},
        {"reaching out to the left", {900, 1800, 2800, 1200}, true},
        {"reaching out above", {1200, 2100, 2800, 1200}, true},
        {"around it", {0, 3000, 4000, 0}, true},
        {"beside it", {3500, 1800, 3900, 1200}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(dc.rect_visible(c.r), c.visible) << c.what;
    dc.set_visible_area(QRect(0, 0, 100, 300));
    EXPECT_FALSE(dc.rect_visible(Rct{3500, 1800, 3900, 1200})) << "outside the visible area";
    EXPECT_TRUE(dc.rect_visible(Rct{500, 1800, 2800, 1200})) << "in the visible area, reaching out of the hidden one";
    dc.set_hidden_area(std::nullopt);
    EXPECT_TRUE(dc.rect_visible(Rct{500, 1800, 900, 1200}));
}

TEST(ReachBlocks, VisitEveryRecordWithoutAVisibleArea) {
    DrawnTable<Placed> table([](const Placed& p) { return p.id; });
    for (uint16_t id = 1; id <= 200; ++id) table.append(Placed{id, Rct{id * 1000, 10, id * 1000 + 5, 0}, true});
    QImage image(10, 10, QImage::Format_RGB32);
    DrawContext dc(&image);
    ReachBlocks blocks;
    int visited = 0;
    blocks.for_each_visible(table, dc, reach_of, [&](const Placed&) { ++visited; });
    EXPECT_EQ(visited, 200);
}

}  // namespace
}  // namespace vp
