#include <gtest/gtest.h>

#include <vector>

#include "platform/drawn_table.h"

namespace vp {
namespace {

struct Drawn {
    uint16_t id = 0;
    int level = 0;
};

std::vector<int> levels(const DrawnTable<Drawn>& t) {
    std::vector<int> out;
    for (const Drawn& d : t.each()) out.push_back(d.level);
    return out;
}

TEST(DrawnTable, FindsTheFirstRecordOfAKeyInDrawingOrder) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    t.append({7, 3});
    t.append({65535, 1});
    t.append({7, 1});
    t.append({2, 2});
    EXPECT_EQ(t.first_with_key(7)->level, 3);
    EXPECT_EQ(t.first_with_key(7, [](const Drawn& d) { return d.level == 1; })->level, 1);
    EXPECT_EQ(t.first_with_key(65535)->level, 1);
    EXPECT_EQ(t.first_with_key(8), nullptr);
    EXPECT_EQ(t.first_with_key(60000), nullptr);
    EXPECT_EQ(levels(t), (std::vector<int>{3, 1, 1, 2}));
}

TEST(DrawnTable, EmptyingForgetsEveryRecordAndTheTableFillsAgain) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    t.append({7, 3});
    const uint64_t g = t.generation();
    t.clear();
    EXPECT_NE(t.generation(), g);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.first_with_key(7), nullptr);
    t.append({7, 4});
    EXPECT_EQ(t.first_with_key(7)->level, 4);
    EXPECT_EQ(t.size(), 1u);
}

TEST(DrawnTable, EnumerationDeliversRecordsAppendedWhileItRuns) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    t.append({1, 1});
    std::vector<int> seen;
    for (const Drawn& d : t.each()) {
        seen.push_back(d.level);
        if (d.level < 3) t.append({1, d.level + 1});
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace vp
