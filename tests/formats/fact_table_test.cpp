#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "formats/fact_table.h"

namespace vp {
namespace {

struct Rec {
    int key = 0;
    int value = 0;
    friend bool operator==(const Rec&, const Rec&) = default;
};

// A record whose text is longer than a string keeps in place.
struct TextRec {
    int key = 0;
    std::string text;
    friend bool operator==(const TextRec&, const TextRec&) = default;
};

std::vector<int> values(const FactTable<Rec>& t) {
    std::vector<int> out;
    for (const Rec& r : t.each()) out.push_back(r.value);
    return out;
}

TEST(FactTable, KeysThatShareABucketAreFoundApart) {
    // Keys from 65,536 on are hashed into the buckets of the 16-bit keys,
    // which they share with those keys and with one another.
    FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(uint32_t(r.key)); });
    t.append({1, 10});
    t.append({0x10000, 20});
    t.prepend({0x20003, 30});
    t.append({1, 11});
    t.prepend({0x10000, 21});
    EXPECT_EQ(t.first_with_key(1)->value, 10);
    EXPECT_EQ(t.first_with_key(0x10000)->value, 21);
    EXPECT_EQ(t.first_with_key(0x20003)->value, 30);
    EXPECT_EQ(t.first_with_key(0x30002), nullptr);
    EXPECT_TRUE(t.remove_record({1, 10}));
    EXPECT_EQ(t.first_with_key(1)->value, 11);
    EXPECT_TRUE(t.remove_record({0x10000, 21}));
    EXPECT_EQ(t.first_with_key(0x10000)->value, 20);
    t.clear();
    EXPECT_EQ(t.first_with_key(1), nullptr);
    for (int i = 0; i < 5000; ++i) t.append({i % 7, i});  // nodes of freed records are used again
    EXPECT_EQ(t.first_with_key(6)->value, 6);
    EXPECT_EQ(t.size(), 5000u);
}

TEST(FactTable, GenerationChangesWithEveryChange) {
    FactTable<Rec> a, b;
    EXPECT_NE(a.generation(), b.generation());
    uint64_t g = a.generation();
    a.append({1, 1});
    EXPECT_NE(a.generation(), g);
    g = a.generation();
    a.remove_first([](const Rec&) { return true; });
    EXPECT_NE(a.generation(), g);
    g = a.generation();
    a.clear();
    EXPECT_NE(a.generation(), g);
}

TEST(FactTable, AppendAndPrependKeepListOrder) {
    FactTable<Rec> t;
    t.append({1, 10});
    t.append({2, 20});
    t.prepend({3, 30});
    EXPECT_EQ(values(t), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(t.size(), 3u);
}

TEST(FactTable, RemoveFirstRemovesOnlyTheEarliestMatch) {
    FactTable<Rec> t;
    t.append({1, 10});
    t.append({1, 11});
    t.append({2, 20});
    EXPECT_TRUE(t.remove_first([](const Rec& r) { return r.key == 1; }));
    EXPECT_EQ(values(t), (std::vector<int>{11, 20}));
    EXPECT_FALSE(t.remove_first([](const Rec& r) { return r.key == 9; }));
}

TEST(FactTable, RemoveAllRemovesEveryMatch) {
    FactTable<Rec> t;
    for (int i = 0; i < 6; ++i) t.append({i % 2, i});
    EXPECT_EQ(t.remove_all([](const Rec& r) { return r.key == 0; }), 3u);
    EXPECT_EQ(values(t), (std::vector<int>{1, 3, 5}));
}

TEST(FactTable, EmptyTableEnumeratesNothing) {
    FactTable<Rec> t;
    auto c = t.cursor();
    EXPECT_EQ(c.next(), nullptr);
    EXPECT_EQ(t.first(), nullptr);
}

TEST(FactTable, RemovingTheDeliveredRecordDoesNotDisturbTheEnumeration) {
    FactTable<Rec> t;
    for (int i = 1; i <= 4; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        t.remove_this(&r);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(t.empty());
}

TEST(FactTable, RecordRemovedBeforeItsTurnIsNeverDelivered) {
    FactTable<Rec> t;
    for (int i = 1; i <= 4; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        if (r.value == 1) t.remove_first([](const Rec& x) { return x.value == 2; });
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST(FactTable, RemovingEveryRecordEndsTheEnumeration) {
    FactTable<Rec> t;
    for (int i = 1; i <= 4; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        t.clear();
    }
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(FactTable, AppendedDuringEnumerationIsDeliveredAtTheEnd) {
    FactTable<Rec> t;
    for (int i = 1; i <= 3; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        if (r.value == 2) t.append({0, 99});
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 99}));
}

TEST(FactTable, AppendedAfterTheLastWasDeliveredIsNot) {
    FactTable<Rec> t;
    for (int i = 1; i <= 3; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        if (r.value == 3) t.append({0, 99});
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.size(), 4u);
}

TEST(FactTable, PrependedDuringEnumerationIsNeverDelivered) {
    FactTable<Rec> t;
    for (int i = 1; i <= 3; ++i) t.append({0, i});
    std::vector<int> seen;
    for (const Rec& r : t.each()) {
        seen.push_back(r.value);
        t.prepend({0, 100 + r.value});
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(values(t), (std::vector<int>{103, 102, 101, 1, 2, 3}));
}

TEST(FactTable, RewritingLoopWithEndMarkerStopsBeforeItsOwnCopies) {
    // A loop that removes each record and appends a changed copy must stop at
    // a marker appended before it started.
    FactTable<Rec> t;
    for (int i = 1; i <= 3; ++i) t.append({0, i});
    t.append({-1, 0});
    for (const Rec& r : t.each()) {
        if (r.key == -1) {
            t.remove_this(&r);
            break;
        }
        Rec copy{r.key, r.value * 10};
        t.remove_this(&r);
        t.append(copy);
    }
    EXPECT_EQ(values(t), (std::vector<int>{10, 20, 30}));
}

TEST(FactTable, NestedEnumerationsKeepTheirOwnPositions) {
    FactTable<Rec> t;
    for (int i = 1; i <= 3; ++i) t.append({0, i});
    std::vector<std::pair<int, int>> pairs;
    for (const Rec& a : t.each())
        for (const Rec& b : t.each()) {
            pairs.emplace_back(a.value, b.value);
            // The inner loop removes a record the outer loop has yet to visit.
            if (a.value == 1 && b.value == 1) t.remove_first([](const Rec& r) { return r.value == 2; });
        }
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {3, 1}, {3, 3}}));
}

TEST(FactTable, FilteredEnumerationDeliversOnlyMatches) {
    FactTable<Rec> t;
    for (int i = 1; i <= 6; ++i) t.append({i % 3, i});
    std::vector<int> seen;
    for (const Rec& r : t.each_where([](const Rec& r) { return r.key == 0; })) seen.push_back(r.value);
    EXPECT_EQ(seen, (std::vector<int>{3, 6}));
}

TEST(FactTable, SingleKindRefusesASecondRecordWith1041) {
    FactTable<Rec> t(FactKind::single);
    t.append({1, 1});
    try {
        t.append({2, 2});
        FAIL() << "second record accepted";
    } catch (const FactError& e) {
        EXPECT_EQ(e.number(), 1041);
    }
    EXPECT_THROW(t.prepend({3, 3}), FactError);
    EXPECT_EQ(values(t), (std::vector<int>{1}));
    t.clear();
    EXPECT_NO_THROW(t.append({4, 4}));
}

TEST(FactTable, KeyIndexAnswersTheFirstInListOrder) {
    FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(r.key); });
    t.append({5, 1});
    t.append({5, 2});
    t.prepend({5, 3});
    t.append({6, 4});
    ASSERT_NE(t.first_with_key(5), nullptr);
    EXPECT_EQ(t.first_with_key(5)->value, 3);
    EXPECT_EQ(t.first_with_key(5, [](const Rec& r) { return r.value != 3; })->value, 1);
    t.remove_first([](const Rec& r) { return r.value == 3; });
    EXPECT_EQ(t.first_with_key(5)->value, 1);
    t.remove_all([](const Rec& r) { return r.key == 5; });
    EXPECT_EQ(t.first_with_key(5), nullptr);
    EXPECT_EQ(t.first_with_key(6)->value, 4);
    t.clear();
    EXPECT_EQ(t.first_with_key(6), nullptr);
}

TEST(FactTable, RemoveRecordUsesEqualityAndTheIndex) {
    FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(r.key); });
    t.append({1, 1});
    t.append({1, 2});
    EXPECT_TRUE(t.remove_record({1, 2}));
    EXPECT_FALSE(t.remove_record({1, 2}));
    EXPECT_EQ(values(t), (std::vector<int>{1}));
}

// A record with two keys: a big one (whose buckets are shared with other
// keys) and a small one.
struct TwoKeys {
    uint64_t big = 0;
    int small = 0;
    int value = 0;
    friend bool operator==(const TwoKeys&, const TwoKeys&) = default;
};

}  // namespace

template <>
struct FactIndexes<TwoKeys> {
    static constexpr int value = 2;
};

namespace {

using TwoKeyTable = FactTable<TwoKeys>;

std::unique_ptr<TwoKeyTable> two_key_table(bool indexed) {
    if (!indexed) return std::make_unique<TwoKeyTable>();
    return std::make_unique<TwoKeyTable>(FactKind::many, [](const TwoKeys& r) { return r.big; },
                                         [](const TwoKeys& r) { return uint64_t(r.small); });
}

TEST(FactTable, KeyedEnumerationDeliversWhatAFilteredOneDoesUnderRandomChanges) {
    // Two tables with the same records: one enumerated through an index,
    // the other as a whole list filtered by the same key; after every
    // delivery both see the same change, and they must deliver the same
    // records to the end.
    std::mt19937 rng(45);
    int next_value = 0;
    auto random_rec = [&] {
        // Big keys 7 + 65,536 and 7 + 2^32 are hashed into the buckets that
        // the small keys have; 7 and 9 have their own.
        static const uint64_t bigs[] = {7, 7 + 0x10000, 7 + (uint64_t(1) << 32), 9};
        return TwoKeys{bigs[rng() % 4], int(rng() % 3), next_value++};
    };
    for (int round = 0; round < 400; ++round) {
        auto keyed = two_key_table(true), plain = two_key_table(false);
        const int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            const TwoKeys r = random_rec();
            const bool front = rng() % 4 == 0;
            for (TwoKeyTable* t : {keyed.get(), plain.get()}) front ? (void)t->prepend(r) : (void)t->append(r);
        }
        const int index = int(rng() % 2);
        const uint64_t key = index == 0 ? (rng() % 2 ? 7 : 7 + 0x10000) : rng() % 3;
        auto key_of = [index](const TwoKeys& r) { return index == 0 ? r.big : uint64_t(r.small); };
        std::vector<int> got_keyed, got_plain;
        auto change = [&](TwoKeyTable& t, const TwoKeys& delivered, unsigned what, const TwoKeys& fresh, int victim) {
            switch (what) {
            case 0: t.remove_this(&delivered); break;
            case 1: t.append(fresh); break;
            case 2: t.prepend(fresh); break;
            case 3: t.remove_first([&](const TwoKeys& r) { return r.value == victim; }); break;
            case 4: t.remove_all_with_key(key, [](const TwoKeys&) { return true; }, 0); break;
            case 6: {
                // The delivered record rewritten with fresh keys: moved in
                // its node in the keyed table, removed and appended as a
                // changed copy in the other.
                auto rekey = [&](TwoKeys& r) {
                    r.big = fresh.big;
                    r.small = fresh.small;
                };
                if (&t == keyed.get()) {
                    t.move_to_end(&delivered, rekey);
                } else {
                    TwoKeys copy = delivered;
                    rekey(copy);
                    t.remove_this(&delivered);
                    t.append(copy);
                }
                break;
            }
            default: break;
            }
        };
        // One script of changes, drawn before the loops so both replay it.
        std::vector<std::tuple<unsigned, TwoKeys, int>> script;
        for (int i = 0; i < 40; ++i) script.emplace_back(rng() % 7, random_rec(), int(rng() % (next_value + 1)));
        size_t step = 0;
        for (const TwoKeys& r : keyed->each_with_key(key, index)) {
            got_keyed.push_back(r.value);
            if (step >= script.size()) break;
            auto [what, fresh, victim] = script[step++];
            if (what == 4 && index != 0) what = 5;
            change(*keyed, r, what, fresh, victim);
        }
        step = 0;
        for (const TwoKeys& r : plain->each_where([&](const TwoKeys& x) { return key_of(x) == key; })) {
            got_plain.push_back(r.value);
            if (step >= script.size()) break;
            auto [what, fresh, victim] = script[step++];
            if (what == 4) {
                if (index != 0) what = 5;
                else {
                    plain->remove_all([&](const TwoKeys& x) { return x.big == key; });
                    continue;
                }
            }
            change(*plain, r, what, fresh, victim);
        }
        ASSERT_EQ(got_keyed, got_plain) << "round " << round;
        std::vector<int> left_keyed, left_plain;
        for (const TwoKeys& r : keyed->each()) left_keyed.push_back(r.value);
        for (const TwoKeys& r : plain->each()) left_plain.push_back(r.value);
        ASSERT_EQ(left_keyed, left_plain) << "round " << round;
        // Every index still finds exactly the records of its key.
        for (uint64_t k : {uint64_t(0), uint64_t(1), uint64_t(2)}) {
            std::vector<int> by_index, by_scan;
            for (const TwoKeys& r : keyed->each_with_key(k, 1)) by_index.push_back(r.value);
            for (const TwoKeys& r : keyed->each_where([&](const TwoKeys& x) { return uint64_t(x.small) == k; }))
                by_scan.push_back(r.value);
            ASSERT_EQ(by_index, by_scan);
        }
    }
}

TEST(FactTable, RecordsPutBetweenOthersOrReplacedInPlaceKeepTheListAndEveryIndexInOrder) {
    // A table and a plain list of the same records take the same random
    // changes: appends, prepends, removals, records put before another
    // (many at one place, so that the places between run out), runs of
    // records put before another, records replaced where they stand. After each change the table's list is the
    // plain list, and each index finds for every key what a scan finds.
    std::mt19937 rng(7);
    auto table = two_key_table(true);
    std::vector<TwoKeys> model;
    int next_value = 0;
    static const uint64_t bigs[] = {7, 7 + 0x10000, 7 + (uint64_t(1) << 32), 9};
    auto fresh = [&] { return TwoKeys{bigs[rng() % 4], int(rng() % 3), next_value++}; };
    auto at = [&](size_t i) {
        const TwoKeys* r = table->first();
        while (i-- > 0) r = table->next_of(*r);
        return r;
    };
    for (int step = 0; step < 3000; ++step) {
        const unsigned what = model.empty() ? 0 : rng() % 7;
        const size_t i = model.empty() ? 0 : size_t(rng() % model.size());
        const TwoKeys r = fresh();
        switch (what) {
        case 0: table->append(r); model.push_back(r); break;
        case 1: table->prepend(r); model.insert(model.begin(), r); break;
        case 2: table->remove_this(at(i)); model.erase(model.begin() + std::ptrdiff_t(i)); break;
        case 3: {
            // Mostly at one place in the middle.
            const size_t j = rng() % 4 ? model.size() / 2 : i;
            table->insert_before(at(j), r);
            model.insert(model.begin() + std::ptrdiff_t(j), r);
            break;
        }
        case 4: {
            std::vector<TwoKeys> run{r};
            for (unsigned k = rng() % 40; k > 0; --k) run.push_back(fresh());
            const std::vector<const TwoKeys*> put = table->insert_run_before(at(i), run);
            ASSERT_EQ(put.size(), run.size());
            for (size_t k = 0; k < run.size(); ++k) ASSERT_EQ(*put[k], run[k]);
            model.insert(model.begin() + std::ptrdiff_t(i), run.begin(), run.end());
            break;
        }
        default: {
            TwoKeys changed = model[i];
            changed.value = r.value;
            table->replace_in_place(at(i), changed);
            model[i] = changed;
            break;
        }
        }
        ASSERT_EQ(table->to_vector(), model) << "step " << step;
        for (uint64_t k : {uint64_t(7), uint64_t(7 + 0x10000), uint64_t(9)}) {
            std::vector<int> by_index, by_scan;
            for (const TwoKeys& x : table->each_with_key(k, 0)) by_index.push_back(x.value);
            for (const TwoKeys& x : model)
                if (x.big == k) by_scan.push_back(x.value);
            ASSERT_EQ(by_index, by_scan) << "step " << step;
        }
        for (int k = 0; k < 3; ++k) {
            const TwoKeys* first = table->first_with_key(uint64_t(k), [](const TwoKeys&) { return true; }, 1);
            const auto it = std::find_if(model.begin(), model.end(), [&](const TwoKeys& x) { return x.small == k; });
            ASSERT_EQ(first ? first->value : -1, it == model.end() ? -1 : it->value) << "step " << step;
        }
    }
    // A record replaced in place keeps its keys.
    TwoKeys other = model.front();
    other.small = (other.small + 1) % 3;
    EXPECT_THROW(table->replace_in_place(table->first(), other), std::logic_error);
    EXPECT_EQ(table->to_vector(), model);
}

TEST(FactTable, ARecordKeepsItsPlaceUntilItIsPutAnew) {
    FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(uint32_t(r.key)); });
    for (int i = 1; i <= 4; ++i) t.append({i, i});
    const auto place = [&](int key) { return t.place_of(*t.first_with_key(uint64_t(key))); };
    const FactPlace two = place(2);
    // Records added, removed and replaced around it leave it where it is.
    t.append({5, 5});
    t.prepend({0, 0});
    t.insert_before(t.first_with_key(3), {9, 9});
    t.insert_run_before(t.first_with_key(2), {{7, 7}, {8, 8}});
    t.remove_this(t.first_with_key(1));
    t.replace_in_place(t.first_with_key(2), {2, 20});
    EXPECT_EQ(place(2), two);
    // Put anew, even unchanged, it has another.
    t.move_to_end(t.first_with_key(2), [](Rec&) {});
    EXPECT_NE(place(2), two);
    EXPECT_EQ(values(t), (std::vector<int>{0, 7, 8, 9, 3, 4, 5, 20}));
}

TEST(FactTable, TablesOfOnePoolSwapTheirRecords) {
    FactTable<Rec>::NodePool pool;
    FactTable<Rec> a(pool), b(pool), own;
    a.append({1, 1});
    a.append({2, 2});
    b.append({3, 3});
    const uint64_t ga = a.generation(), gb = b.generation();
    const FactPlace was = a.place_of(*a.first());
    a.swap_records(b);
    EXPECT_EQ(values(a), (std::vector<int>{3}));
    EXPECT_EQ(values(b), (std::vector<int>{1, 2}));
    EXPECT_NE(a.generation(), ga);
    EXPECT_NE(b.generation(), gb);
    EXPECT_NE(b.place_of(*b.first()), was);  // a swap counts the places as new
    b.append({4, 4});
    EXPECT_EQ(values(b), (std::vector<int>{1, 2, 4}));
    EXPECT_THROW(a.swap_records(own), std::logic_error);
}

TEST(FactTable, EveryIndexAgreesWithAScanAfterClearsAndRemovalsDuringKeyedEnumerations) {
    // A mark table is emptied, refilled and thinned while keyed lookups run
    // over it; no index may keep an entry of a record that is gone, or miss
    // one that is there. After every change each index answers for every
    // key exactly what a scan of the list answers.
    std::mt19937 rng(4545);
    static const uint64_t bigs[] = {7, 7 + 0x10000, 7 + (uint64_t(1) << 32), 9};
    const std::vector<uint64_t> keys{0, 1, 2, 7, 7 + 0x10000, 7 + (uint64_t(1) << 32), 9};
    int next_value = 0;
    auto random_rec = [&] { return TwoKeys{bigs[rng() % 4], int(rng() % 3), next_value++}; };
    auto check = [&](const TwoKeyTable& t) {
        for (int index = 0; index < 2; ++index)
            for (uint64_t k : keys) {
                std::vector<int> by_index, by_scan;
                for (const TwoKeys& r : t.each_with_key(k, index)) by_index.push_back(r.value);
                for (const TwoKeys& r : t.each()) {
                    if ((index == 0 ? r.big : uint64_t(r.small)) == k) by_scan.push_back(r.value);
                }
                ASSERT_EQ(by_index, by_scan) << "index " << index << " key " << k;
                const TwoKeys* first = t.first_with_key(k, [](const TwoKeys&) { return true; }, index);
                ASSERT_EQ(first ? first->value : -1, by_scan.empty() ? -1 : by_scan.front());
            }
        ASSERT_EQ(t.to_vector().size(), t.size());
    };
    auto table = two_key_table(true);
    for (int step = 0; step < 3000; ++step) {
        TwoKeyTable& t = *table;
        const TwoKeys r = random_rec();
        switch (rng() % 8) {
        case 0:
        case 1: t.append(r); break;
        case 2: t.prepend(r); break;
        case 3:
            if (rng() % 6 == 0) t.clear();
            break;
        case 4: t.remove_all_with_key(r.big, [](const TwoKeys&) { return true; }, 0); break;
        case 5:
            if (const TwoKeys* f = t.first_with_key(r.big)) t.remove_this(f);
            break;
        case 6:
            // Changes made through one index while the other is enumerated.
            for (const TwoKeys& x : t.each_with_key(uint64_t(r.small), 1)) {
                switch (rng() % 4) {
                case 0: t.remove_all_with_key(x.big, [](const TwoKeys&) { return true; }, 0); break;
                case 1: t.append(random_rec()); break;
                case 2: t.clear(); break;
                default: t.remove_this(&x); break;
                }
            }
            break;
        default:
            for (const TwoKeys& x : t.each_with_key(r.big, 0))
                if (rng() % 2) t.remove_all_with_key(uint64_t(x.small), [](const TwoKeys&) { return true; }, 1);
            break;
        }
        check(t);
        if (HasFatalFailure()) FAIL() << "step " << step;
    }
}

TEST(FactTable, RecordsIndexedAtTheEndOfAReadAreFoundAsIfIndexedOneByOne) {
    // Runs of records appended as a read appends them, their indexing put
    // off, between every other kind of change: each index answers for every
    // key what a scan of the list answers, whether the put-off records were
    // indexed by the read's end, by a use of an index, or by a change that
    // came first, and also while a keyed enumeration runs; a watched table
    // notes their keys in order.
    std::mt19937 rng(45045);
    static const uint64_t bigs[] = {7, 7 + 0x10000, 7 + (uint64_t(1) << 32), 9, 0x30000 + 11, 65535};
    const std::vector<uint64_t> keys{0, 1, 2, 7, 9, 65535, 7 + 0x10000, 0x30000 + 11, 7 + (uint64_t(1) << 32)};
    int next_value = 0;
    auto random_rec = [&] { return TwoKeys{bigs[rng() % 6], int(rng() % 3), next_value++}; };
    auto read = [&](TwoKeyTable& t, int n) {
        for (int i = 0; i < n; ++i) {
            const TwoKeys r = random_rec();
            t.append_built([&](TwoKeys& rec) { rec = r; }, true);
        }
    };
    auto check = [&](const TwoKeyTable& t) {
        for (int index = 0; index < 2; ++index)
            for (uint64_t k : keys) {
                std::vector<int> by_index, by_scan;
                for (const TwoKeys& r : t.each()) {
                    if ((index == 0 ? r.big : uint64_t(r.small)) == k) by_scan.push_back(r.value);
                }
                const TwoKeys* first = t.first_with_key(k, [](const TwoKeys&) { return true; }, index);
                ASSERT_EQ(first ? first->value : -1, by_scan.empty() ? -1 : by_scan.front());
                for (const TwoKeys& r : t.each_with_key(k, index)) by_index.push_back(r.value);
                ASSERT_EQ(by_index, by_scan) << "index " << index << " key " << k;
            }
    };
    FactChangeLog log;
    auto table = two_key_table(true);
    table->watch(&log);
    std::vector<uint64_t> noted;
    for (int step = 0; step < 2000; ++step) {
        TwoKeyTable& t = *table;
        const uint64_t from = log.position();
        const int before = next_value;
        read(t, int(rng() % 40));
        const auto since = log.since(from);
        ASSERT_TRUE(since);
        ASSERT_EQ(since->size(), size_t(next_value - before));
        const TwoKeys r = random_rec();
        switch (rng() % 9) {
        case 0: t.index_pending(); break;
        case 1: t.append(r); break;
        case 2: t.prepend(r); break;
        case 3:
            if (rng() % 4 == 0) t.clear();
            break;
        case 4: t.remove_all_with_key(r.big, [](const TwoKeys&) { return true; }, 0); break;
        case 5:
            if (const TwoKeys* f = t.first_with_key(uint64_t(r.small), [](const TwoKeys&) { return true; }, 1))
                t.remove_this(f);
            break;
        case 6:
            t.remove_first([&](const TwoKeys& x) { return x.small == r.small; });
            break;
        case 7: {
            // A read goes on while a keyed enumeration runs: the records it
            // appends with that key are delivered, as to a filtered list.
            std::vector<int> got, want;
            for (const TwoKeys& x : t.each_with_key(r.big, 0)) {
                got.push_back(x.value);
                if (got.size() == 1) {
                    for (const TwoKeys& y : t.each()) {
                        if (y.big == r.big && y.value != x.value) want.push_back(y.value);
                    }
                    const int first_new = next_value;
                    read(t, 10);
                    for (const TwoKeys& y : t.each()) {
                        if (y.big == r.big && y.value >= first_new) want.push_back(y.value);
                    }
                }
            }
            if (!got.empty()) {
                want.insert(want.begin(), got.front());
                ASSERT_EQ(got, want) << "step " << step;
            }
            break;
        }
        default: break;  // the next check's lookups index what waits
        }
        check(t);
        if (HasFatalFailure()) FAIL() << "step " << step;
    }
}

TEST(FactTable, KeyedEnumerationsKeepTheirPlaceWhileTheBucketsOfLargeKeysGrow) {
    // Keys from 65,536 on (a link's two ends) share buckets that double as
    // more such records come: a keyed enumeration that runs while records
    // are added and removed delivers what an enumeration of the whole list
    // filtered by its key delivers, and afterwards the index finds for every
    // key what a scan finds.
    std::mt19937 rng(4546);
    std::vector<uint64_t> pool;
    for (uint64_t a = 1; a <= 6; ++a)
        for (uint64_t b = 1; b <= 6; ++b) pool.push_back(a << 16 | b);
    pool.push_back(uint64_t(1) << 40);
    int next_value = 0;
    auto random_rec = [&] { return TwoKeys{pool[rng() % pool.size()], 0, next_value++}; };
    for (int round = 0; round < 300; ++round) {
        auto keyed = two_key_table(true), plain = two_key_table(false);
        const int n = int(rng() % 120);
        for (int i = 0; i < n; ++i) {
            const TwoKeys r = random_rec();
            const bool front = rng() % 4 == 0;
            for (TwoKeyTable* t : {keyed.get(), plain.get()}) front ? (void)t->prepend(r) : (void)t->append(r);
        }
        const uint64_t key = pool[rng() % pool.size()];
        // One script of changes, drawn as the keyed enumeration runs and
        // replayed on the plain one.
        std::vector<std::vector<TwoKeys>> added;
        std::vector<bool> removed;
        std::vector<int> got_keyed, got_plain;
        for (const TwoKeys& r : keyed->each_with_key(key, 0)) {
            got_keyed.push_back(r.value);
            // Few enough of them with the key that the enumeration ends.
            std::vector<TwoKeys> fresh(got_keyed.size() < 200 ? rng() % 40 : 0);
            for (TwoKeys& f : fresh) f = random_rec();
            const bool remove = rng() % 3 == 0;
            for (const TwoKeys& f : fresh) keyed->append(f);
            if (remove) keyed->remove_this(&r);
            added.push_back(std::move(fresh));
            removed.push_back(remove);
        }
        size_t step = 0;
        for (const TwoKeys& r : plain->each_where([&](const TwoKeys& x) { return x.big == key; })) {
            got_plain.push_back(r.value);
            if (step >= added.size()) break;
            for (const TwoKeys& f : added[step]) plain->append(f);
            if (removed[step]) plain->remove_this(&r);
            ++step;
        }
        ASSERT_EQ(got_keyed, got_plain) << "round " << round;
        for (uint64_t k : pool) {
            std::vector<int> by_index, by_scan;
            for (const TwoKeys& r : keyed->each_with_key(k, 0)) by_index.push_back(r.value);
            for (const TwoKeys& r : keyed->each()) {
                if (r.big == k) by_scan.push_back(r.value);
            }
            ASSERT_EQ(by_index, by_scan) << "round " << round << " key " << k;
        }
    }
}

TEST(FactTable, ReservingRoomForLargeKeysChangesNoAnswer) {
    // Room made for many records with large keys, before any, among some
    // and while a keyed enumeration runs: every key still finds its records
    // in list order, and the enumeration delivers what a filtered one does.
    struct Case {
        size_t before, reserve, after;
    };
    const Case cases[] = {{1, 0, 50}, {1, 5000, 3000}, {40, 1, 40}, {300, 40000, 2000}, {2000, 2100, 500}};
    std::mt19937 rng(45);
    for (const Case& c : cases) {
        auto t = two_key_table(true);
        // A table that holds nothing yet gets its buckets at once.
        if (c.before <= 1) t->reserve(c.reserve);
        std::vector<uint64_t> keys;
        for (uint64_t a = 1; a <= 20; ++a) keys.push_back(a << 16 | (a * 7 % 13));
        int next_value = 0;
        auto add = [&](size_t n) {
            for (size_t i = 0; i < n; ++i) t->append(TwoKeys{keys[rng() % keys.size()], 0, next_value++});
        };
        // The enumeration starts on the first record, so that the records
        // added while it runs come after its place and are all delivered.
        const uint64_t key = keys[0];
        t->append(TwoKeys{key, 0, next_value++});
        add(c.before);
        std::vector<int> got, want;
        bool reserved = false;
        for (const TwoKeys& r : t->each_with_key(key, 0)) {
            got.push_back(r.value);
            if (!reserved) {
                t->reserve(c.reserve);
                add(c.after);
                reserved = true;
            }
        }
        for (const TwoKeys& r : t->each())
            if (r.big == key) want.push_back(r.value);
        EXPECT_EQ(got, want) << "reserve " << c.reserve;
        for (uint64_t k : keys) {
            std::vector<int> by_index, by_scan;
            for (const TwoKeys& r : t->each_with_key(k, 0)) by_index.push_back(r.value);
            for (const TwoKeys& r : t->each())
                if (r.big == k) by_scan.push_back(r.value);
            ASSERT_EQ(by_index, by_scan) << "reserve " << c.reserve << " key " << k;
        }
    }
}

// A table that is watched notes the key of every record its changes touch;
// a reader that asks from where it stopped gets those keys, and is told
// when they are no longer all known (the table was emptied, or more changed
// than the log keeps).
TEST(FactTable, ALargeTableKeepsItsRecordsInBigBlocksAndGivesThemBack) {
    // Past some thousands of records a table takes big blocks; emptied, it
    // uses them again; gone, it gives them back.
    const size_t before = big_blocks_in_use();
    {
        FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(uint32_t(r.key)); });
        for (int i = 0; i < 100000; ++i) t.append({i % 1000, i});
        const size_t taken = big_blocks_in_use() - before;
        EXPECT_GT(taken, 0u);
        EXPECT_EQ(t.first_with_key(999)->value, 999);
        t.remove_all_with_key(5, [](const Rec&) { return true; });
        t.clear();
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100000; ++i) t.append_built([&](Rec& r) { r = {i % 7, i}; }, true);
            t.index_pending();
            EXPECT_EQ(t.size(), 100000u);
            EXPECT_EQ(t.first_with_key(6)->value, 6);
            EXPECT_EQ(t.last()->value, 99999);
            t.clear();
        }
        EXPECT_EQ(big_blocks_in_use() - before, taken);
    }
    EXPECT_EQ(big_blocks_in_use(), before);
}

TEST(FactTable, AWatchedTableNotesTheKeysItsChangesTouch) {
    FactChangeLog log;
    FactTable<Rec> t(FactKind::many, [](const Rec& r) { return uint64_t(uint32_t(r.key)); });
    t.append({1, 10});
    t.watch(&log);
    const uint64_t start = log.position();
    t.append({2, 20});
    t.prepend({3, 30});
    t.remove_first([](const Rec& r) { return r.key == 1; });
    const auto keys = log.since(start);
    ASSERT_TRUE(keys);
    EXPECT_EQ(std::vector<uint64_t>(keys->begin(), keys->end()), (std::vector<uint64_t>{2, 3, 1}));
    EXPECT_TRUE(log.since(log.position())->empty());
    // The neighbours of a record in list order.
    EXPECT_EQ(t.next_of(*t.first())->value, 20);
    EXPECT_EQ(t.previous_of(*t.first()), nullptr);
    EXPECT_EQ(t.previous_of(*t.last())->value, 30);
    const uint64_t before_clear = log.position();
    t.clear();
    EXPECT_FALSE(log.since(before_clear));
    const uint64_t after_clear = log.position();
    for (size_t i = 0; i <= FactChangeLog::kept_max; ++i) t.append({int(i), 0});
    EXPECT_FALSE(log.since(after_clear));
    // Wherever the log stands when a reader stops, the next changes are
    // all found, also when the log drops its older changes meanwhile.
    for (size_t i = 0; i <= FactChangeLog::kept_max; ++i) {
        const uint64_t late = log.position();
        t.append({5, 5});
        t.remove_first([](const Rec& r) { return r.key == 5; });
        ASSERT_TRUE(log.since(late)) << i;
        EXPECT_EQ(log.since(late)->size(), 2u);
    }
}


TEST(FactTable, TablesSharingANodePoolKeepTheirOwnRecords) {
    // Three tables draw their nodes from one pool, as the undo steps and the
    // clipboard do: records are added, removed, handed from one table to
    // another, rewritten in place and whole tables emptied or dropped, many
    // times over, so that freed nodes are handed out again and again. After
    // every change each table holds exactly what a plain list holds, and no
    // two records anywhere share a node. The texts are longer than a string
    // keeps in place, so that a node freed twice or never destroyed shows
    // under the sanitizers.
    using Table = FactTable<TextRec>;
    auto key_of = [](const TextRec& r) { return uint64_t(uint32_t(r.key)); };
    Table::NodePool pool;
    std::vector<std::unique_ptr<Table>> tables;
    std::vector<std::vector<TextRec>> models(3);
    for (int i = 0; i < 3; ++i) tables.push_back(std::make_unique<Table>(pool, FactKind::many, key_of));
    std::mt19937 rng(4547);
    int next = 0;
    auto make = [&] {
        ++next;
        return TextRec{next % 17, "record number " + std::to_string(next) + " with a long text"};
    };
    for (int step = 0; step < 6000; ++step) {
        const size_t a = rng() % 3, b = (a + 1 + rng() % 2) % 3;
        Table& t = *tables[a];
        std::vector<TextRec>& m = models[a];
        switch (rng() % 10) {
        case 0:
        case 1:
        case 2: {
            // Bursts, so that the pool needs new blocks now and then.
            const int n = rng() % 8 == 0 ? 300 : 1;
            for (int i = 0; i < n; ++i) {
                m.push_back(make());
                t.append(m.back());
            }
            break;
        }
        case 3: {
            TextRec r = make();
            m.insert(m.begin(), r);
            t.prepend(r);
            break;
        }
        case 4:
            if (!m.empty()) {
                // The one at a random place goes.
                const size_t at = rng() % m.size();
                const TextRec* r = t.first();
                for (size_t i = 0; i < at; ++i) r = t.next_of(*r);
                t.remove_this(r);
                m.erase(m.begin() + std::ptrdiff_t(at));
            }
            break;
        case 5:
        case 6:
            // Every record of one key moves to another table, as Delete
            // moves records into its undo step.
            {
                const int k = int(rng() % 17);
                for (const TextRec& r : t.each_with_key(uint64_t(k))) tables[b]->append(t.take_this(&r));
                for (const TextRec& r : m)
                    if (r.key == k) models[b].push_back(r);
                std::erase_if(m, [k](const TextRec& r) { return r.key == k; });
            }
            break;
        case 7:
            if (!m.empty()) {
                // The first record of a key is rewritten and goes to the end.
                const TextRec* r = t.first();
                const TextRec changed{r->key + 1, r->text + " changed"};
                t.move_to_end(r, [&](TextRec& x) { x = changed; });
                m.erase(m.begin());
                m.push_back(changed);
            }
            break;
        case 8:
            t.clear();
            m.clear();
            break;
        default:
            if (rng() % 4 == 0) {
                // The table goes; its nodes stay in the pool for the others.
                tables[a] = std::make_unique<Table>(pool, FactKind::many, key_of);
                m.clear();
            }
            break;
        }
        std::set<const TextRec*> nodes;
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_EQ(tables[i]->to_vector(), models[i]) << "table " << i << " step " << step;
            ASSERT_EQ(tables[i]->size(), models[i].size());
            for (const TextRec& r : tables[i]->each()) ASSERT_TRUE(nodes.insert(&r).second) << "step " << step;
            for (int k = 0; k < 18; ++k) {
                const TextRec* first = tables[i]->first_with_key(uint64_t(k));
                const auto it = std::find_if(models[i].begin(), models[i].end(), [k](const TextRec& r) { return r.key == k; });
                ASSERT_EQ(first ? first->text : "", it == models[i].end() ? "" : it->text) << "step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace vp
