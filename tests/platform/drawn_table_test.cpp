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

// After an edit the records of what it changed are erased, replaced in
// place or added at either end; the others keep their slots, the chains of
// each key stay in drawing order, and the table names the changed slots.
TEST(DrawnTable, RecordsErasedReplacedAndAddedAtEitherEndKeepTheOthersInPlace) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    const uint32_t a = t.append({7, 1});
    const uint32_t b = t.append({8, 2});
    const uint32_t c = t.append({7, 3});
    const uint64_t epoch = t.epoch();
    const size_t logged = t.changed_slots().size();
    t.erase_key(7, [](const Drawn& d) { return d.level == 1; });
    EXPECT_FALSE(t.alive(a));
    t.replace(b, {8, 5});
    const uint32_t front = t.prepend({7, 0});
    const uint32_t back = t.append({9, 9});
    EXPECT_LT(front, b);
    EXPECT_GT(back, c);
    EXPECT_EQ(levels(t), (std::vector<int>{0, 5, 3, 9}));
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.first_with_key(7)->level, 0);
    EXPECT_EQ(t.first_with_key(7, [](const Drawn& d) { return d.level > 0; })->level, 3);
    EXPECT_EQ(t.first_slot_with_key(8, [](const Drawn&) { return true; }), b);
    EXPECT_EQ(t.epoch(), epoch);
    std::vector<uint32_t> changed;
    for (size_t i = logged; i < t.changed_slots().size(); ++i) changed.push_back(t.changed_slots()[i]);
    EXPECT_EQ(changed, (std::vector<uint32_t>{a, b, front, back}));
    t.erase(c);
    t.erase(front);
    EXPECT_EQ(t.first_with_key(7), nullptr);
    EXPECT_EQ(levels(t), (std::vector<int>{5, 9}));
    t.clear();
    EXPECT_NE(t.epoch(), epoch);
    EXPECT_TRUE(t.changed_slots().empty());
    EXPECT_EQ(t.append({7, 4}), DrawnTable<Drawn>::base_slot);
}

// A record put back between two others (where an undo put an item back)
// takes a free slot between theirs: an erased one, or one whose record the
// caller is about to erase; its key's chain stays in drawing order, the
// slot is named as changed, and a slot that is not erased takes nothing.
TEST(DrawnTable, ARecordPutBackBetweenTwoOthersTakesAFreeSlotBetweenTheirs) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    const uint32_t a = t.append({7, 1});
    const uint32_t b = t.append({8, 2});
    const uint32_t c = t.append({7, 3});
    const uint32_t d = t.append({9, 4});
    const auto none = [](const Drawn&) { return false; };
    EXPECT_EQ(t.free_slot_between(a, d, 10, none), 0u);
    EXPECT_EQ(t.free_slot_between(a, d, 10, [](const Drawn& x) { return x.id == 7; }), c);
    t.erase(b);
    EXPECT_EQ(t.free_slot_between(a, d, 10, none), b);
    EXPECT_EQ(t.free_slot_between(b, d, 10, none), 0u);
    EXPECT_EQ(t.free_slot_between(t.begin_slot() - 1, t.end_slot(), 1, none), 0u);  // looks at a only
    const size_t logged = t.changed_slots().size();
    EXPECT_TRUE(t.revive(b, {7, 5}));
    EXPECT_FALSE(t.revive(b, {7, 6}));
    EXPECT_FALSE(t.revive(t.end_slot(), {7, 6}));
    EXPECT_EQ(levels(t), (std::vector<int>{1, 5, 3, 4}));
    EXPECT_EQ(t.size(), 4u);
    ASSERT_EQ(t.changed_slots().size(), logged + 1);
    EXPECT_EQ(t.changed_slots()[logged], b);
    // The chain of key 7 runs a, b, c: erasing the first finds the revived
    // one next, erasing that finds the last.
    EXPECT_EQ(t.first_slot_with_key(7, [](const Drawn& x) { return x.level != 1; }), b);
    t.erase(a);
    EXPECT_EQ(t.first_with_key(7)->level, 5);
    t.erase(b);
    EXPECT_EQ(t.first_with_key(7)->level, 3);
    // Revived before every record of its key, then behind every one.
    EXPECT_TRUE(t.revive(a, {7, 0}));
    EXPECT_EQ(t.first_with_key(7)->level, 0);
    t.erase(d);
    EXPECT_TRUE(t.revive(d, {7, 9}));
    EXPECT_EQ(t.first_with_key(7, [](const Drawn& x) { return x.level > 3; })->level, 9);
    t.erase(a);
    t.erase(c);
    EXPECT_EQ(t.first_with_key(7)->level, 9);
}

// A table grown by thousands of records at either end, as a long session of
// edits grows it, keeps every record where it stood: an address taken
// before the growth still holds its record, every key still finds its
// first record, and emptying then filling again past the storage the table
// kept gives the same answers.
TEST(DrawnTable, RecordsStayInPlaceWhileTheTableGrowsAtEitherEnd) {
    DrawnTable<Drawn> t([](const Drawn& d) { return d.id; });
    for (int round = 0; round < 2; ++round) {
        const int count = round == 0 ? 5000 : 7000;
        const uint32_t first = t.append({1, 0});
        const Drawn* held = &t.at_slot(first);
        std::vector<int> expected{0};
        for (int i = 1; i < count; ++i) {
            if (i % 3 == 0) {
                t.prepend({uint16_t(i % 500 + 1), -i});
                expected.insert(expected.begin(), -i);
            } else {
                t.append({uint16_t(i % 500 + 1), i});
                expected.push_back(i);
            }
        }
        EXPECT_EQ(held, &t.at_slot(first));
        EXPECT_EQ(held->level, 0);
        EXPECT_EQ(t.size(), size_t(count));
        EXPECT_EQ(levels(t), expected);
        // The first record of id 2 in drawing order: the prepended one of
        // the largest i with i % 500 == 1 and i % 3 == 0, else the first
        // appended one (i = 1).
        int front = 0;
        for (int i = 1; i < count; ++i)
            if (i % 500 == 1 && i % 3 == 0) front = i;
        EXPECT_EQ(t.first_with_key(2)->level, front ? -front : 1);
        EXPECT_EQ(t.changed_slots().size(), size_t(count));
        t.clear();
        EXPECT_TRUE(t.changed_slots().empty());
        EXPECT_EQ(t.first_with_key(2), nullptr);
    }
}

// The records from a slot on are erased and their slots given back: the
// next record appended takes the first of them, each erased slot is named
// as changed, and the keys of the records that stand still find them.
TEST(DrawnTable, RecordsErasedFromASlotOnGiveTheirSlotsBack) {
    for (DrawnTable<Drawn>::Size size : {DrawnTable<Drawn>::Size::large, DrawnTable<Drawn>::Size::small}) {
        DrawnTable<Drawn> t([](const Drawn& d) { return d.id; }, size);
        const uint32_t front = t.prepend({9, 0});
        const uint32_t a = t.append({7, 1});
        const uint32_t b = t.append({8, 2});
        t.append({7, 3});
        t.append({9, 4});
        const size_t logged = t.changed_slots().size();
        t.erase_from(b);
        EXPECT_EQ(levels(t), (std::vector<int>{0, 1}));
        EXPECT_EQ(t.end_slot(), b);
        EXPECT_EQ(t.changed_slots().size(), logged + 3);
        EXPECT_EQ(t.first_with_key(8), nullptr);
        EXPECT_EQ(t.first_with_key(7, [](const Drawn& d) { return d.level == 3; }), nullptr);
        EXPECT_EQ(t.first_with_key(9)->level, 0);
        EXPECT_EQ(t.append({8, 5}), b);
        EXPECT_EQ(t.first_with_key(8)->level, 5);
        EXPECT_EQ(t.first_slot_with_key(7, [](const Drawn&) { return true; }), a);
        // From a slot before the first appended one: those are erased, the
        // appended ones given back.
        t.erase_from(front);
        EXPECT_TRUE(t.empty());
        EXPECT_EQ(t.append({7, 6}), a);
        EXPECT_EQ(t.first_with_key(9), nullptr);
    }
}

// Keys far apart and coming in any order, as the ids of one level's objects
// may, are each found, and no key between them is; so in a table of small
// chunks holding thousands of records.
TEST(DrawnTable, KeysFarApartInAnyOrderAreEachFound) {
    for (DrawnTable<Drawn>::Size size : {DrawnTable<Drawn>::Size::large, DrawnTable<Drawn>::Size::small}) {
        DrawnTable<Drawn> t([](const Drawn& d) { return d.id; }, size);
        const uint16_t keys[] = {40000, 40001, 39000, 65535, 3, 1, 0, 20000, 2};
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 5000; ++i) t.append({keys[size_t(i) % std::size(keys)], i});
            for (size_t k = 0; k < std::size(keys); ++k) {
                ASSERT_NE(t.first_with_key(keys[k]), nullptr);
                EXPECT_EQ(t.first_with_key(keys[k])->level, int(k));
            }
            for (uint16_t absent : {4, 38999, 40002, 65534, 20001}) EXPECT_EQ(t.first_with_key(absent), nullptr);
            EXPECT_EQ(t.size(), 5000u);
            t.clear();
        }
    }
}

}  // namespace
}  // namespace vp
