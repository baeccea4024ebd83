// The lookups that go through the tables' indexes (by object, shape, link,
// source, target, parameter and value key, and the objects, shapes and
// points of a level) answer what a scan of the whole table answers, in the
// same order, in documents changed at random.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "store/document.h"
#include "store/lookups.h"

namespace vp {
namespace {

// Copies a lookup's result into a vector so that it can be compared with a scan, order included.
// The element type is read from begin() inside decltype, which is not evaluated, so an empty range
// is fine.
template <class Range>
auto collect(Range&& range) {
    std::vector<std::decay_t<decltype(*range.begin())>> out;
    for (const auto& r : range) out.push_back(r);
    return out;
}

// The reference answer: it walks the whole table in list order and tests every record, without
// using a key index.
template <class R, class Pred>
std::vector<R> scan(const FactTable<R>& t, Pred pred) {
    std::vector<R> out;
    for (const R& r : t.each())
        if (pred(r)) out.push_back(r);
    return out;
}

// After each of 300 rounds of six random changes, every lookup is compared with a scan. An index
// that misses a change shows up in the round that made it, and ASSERT_EQ ends the test there.
TEST(IndexedLookups, AnswerWhatAScanAnswersAfterRandomChanges) {
    // The fixed seed makes each run draw the same numbers, so a failure can be repeated. Adding or
    // removing a draw anywhere shifts all the later ones.
    std::mt19937 rng(4545);
    Document d;
    // Few ids, so that ids repeat (shape groups, several records of one
    // object) and links share their ends; negative keys among the
    // parameters.
    auto id = [&] { return uint16_t(rng() % 12); };
    // Levels in use and far beyond them, either way.
    const int32_t levels[] = {-300, -1, 0, 1, 2, 70000};
    // Half of the draws take a level from 0 to 2, which keeps those levels crowded; the other half
    // pick from the list, so the far levels fill up as well.
    auto level = [&] { return rng() % 2 ? int32_t(rng() % 3) : levels[rng() % 6]; };
    // y is left at its default of 0, which the lookup by place below relies on.
    auto object = [&] {
        JRec j;
        j.id = id();
        j.level = level();
        j.action = int32_t(rng() % 2);
        j.ext = rng() % 2 ? "a" : "b";
        j.x = int32_t(rng() % 8);
        return j;
    };
    auto shape = [&] {
        SRec s;
        s.id = id();
        s.level = level();
        s.kind = int32_t(rng() % 3);
        // The wide range makes shapes with the same id tell apart, so a wrong order among them is
        // noticed.
        s.left = int32_t(rng() % 1000);
        return s;
    };
    auto link = [&] { return BRec{id(), id(), int32_t(rng() % 5), 0, 0, 0, ""}; };
    for (int round = 0; round < 300; ++round) {
        for (int k = 0; k < 6; ++k) {
            // About one insertion in three goes to the front, where an index that simply adds new
            // records at its end would give the wrong order.
            const bool front = rng() % 3 == 0;
            switch (rng() % 7) {
            // The casts to void give both arms of the conditional the same type and drop the
            // results.
            case 0: front ? (void)d.j.prepend(object()) : (void)d.j.append(object()); break;
            case 1: front ? (void)d.s.prepend(shape()) : (void)d.s.append(shape()); break;
            case 2: front ? (void)d.b.prepend(link()) : (void)d.b.append(link()); break;
            case 3:
                d.c.append(CRec{id(), int32_t(rng() % 4)});
                front ? (void)d.xy.prepend(XYRec{int32_t(rng() % 3), level(), int32_t(rng() % 4), 0, 0})
                      : (void)d.xy.append(XYRec{int32_t(rng() % 3), level(), int32_t(rng() % 4), 0, 0});
                break;
            // Keys run from -2 to 2, the range the last loop checks. The cast comes before the
            // subtraction because the generator's numbers are unsigned.
            case 4: d.p.append(PRec{int32_t(rng() % 5) - 2, int32_t(rng() % 9)}); break;
            case 5: {
                const uint16_t gone = id();
                // Links are removed through the target index, yet the lookups by source and by
                // pair must lose them too.
                if (rng() % 2) d.b.remove_all_with_key(gone, [](const BRec&) { return true; }, link_index_to);
                else d.j.remove_first([&](const JRec& j) { return j.id == gone; });
                break;
            }
            default: {
                const uint16_t gone = id();
                d.s.remove_first([&](const SRec& s) { return s.id == gone; });
                d.b.remove_first([&](const BRec& b) { return b.from == gone; });
                // An object sent to another level, as a writer stores it
                // again; a point taken away.
                if (const JRec* o = d.j.first_with_key(id())) d.j.move_to_end(o, [&](JRec& j) { j.level = level(); });
                // The predicate draws a new number for each point it sees, so the point removed
                // varies and sometimes none is.
                d.xy.remove_first([&](const XYRec& r) { return r.x == int32_t(rng() % 4); });
                break;
            }
            }
        }
        // Ids 0 to 11 are all that id() can give, so each key in use is checked, along with those
        // that have no records at the moment.
        for (uint16_t i = 0; i < 12; ++i) {
            ASSERT_EQ(collect(doc_find_object(d, i)), scan(d.j, [&](const JRec& r) { return r.id == i; }));
            ASSERT_EQ(collect(doc_find_object_on_level(d, i, 1)),
                      scan(d.j, [&](const JRec& r) { return r.id == i && r.level == 1; }));
            ASSERT_EQ(collect(doc_find_object_with_action(d, i, 1)),
                      scan(d.j, [&](const JRec& r) { return r.id == i && r.action == 1; }));
            ASSERT_EQ(collect(doc_object_has_action(d, i, 0, "a")),
                      scan(d.j, [&](const JRec& r) { return r.id == i && r.action == 0 && r.ext == "a"; }));
            ASSERT_EQ(collect(doc_find_shape(d, i)), scan(d.s, [&](const SRec& r) { return r.id == i; }));
            ASSERT_EQ(collect(doc_find_shape_on_level(d, i, 2)),
                      scan(d.s, [&](const SRec& r) { return r.id == i && r.level == 2; }));
            ASSERT_EQ(collect(doc_find_shape_of_kind(d, i, 1)),
                      scan(d.s, [&](const SRec& r) { return r.id == i && r.kind == 1; }));
            ASSERT_EQ(collect(doc_each_link_from(d, i)), scan(d.b, [&](const BRec& r) { return r.from == i; }));
            ASSERT_EQ(collect(doc_each_link_to(d, i)), scan(d.b, [&](const BRec& r) { return r.to == i; }));
            ASSERT_EQ(collect(doc_find_cluster(d, i)), scan(d.c, [&](const CRec& r) { return r.id == i; }));
            // All 144 ordered pairs are tried, including links from an object to itself.
            for (uint16_t j = 0; j < 12; ++j)
                ASSERT_EQ(collect(doc_find_link(d, i, j)),
                          scan(d.b, [&](const BRec& r) { return r.from == i && r.to == j; }));
        }
        // The list includes 0, 1 and 2, so it covers each level that level() can draw.
        for (int32_t l : levels) {
            ASSERT_EQ(collect(doc_each_object_on_level(d, l)), scan(d.j, [&](const JRec& r) { return r.level == l; }));
            // Objects have x from 0 to 7 and y at 0, so place (7, 0) can match, while other
            // objects on the level must be filtered out.
            ASSERT_EQ(collect(doc_find_object_at_place(d, l, 7, 0)),
                      scan(d.j, [&](const JRec& r) { return r.level == l && r.x == 7 && r.y == 0; }));
            ASSERT_EQ(collect(doc_each_shape_on_level(d, l)), scan(d.s, [&](const SRec& r) { return r.level == l; }));
            ASSERT_EQ(collect(doc_each_point_on_level(d, l)), scan(d.xy, [&](const XYRec& r) { return r.level == l; }));
            ASSERT_EQ(collect(doc_each_point_of_symbol(d, 1, l)),
                      scan(d.xy, [&](const XYRec& r) { return r.level == l && r.shape == 1; }));
            ASSERT_EQ(collect(doc_find_point_at_place(d, l, 2, 0)),
                      scan(d.xy, [&](const XYRec& r) { return r.level == l && r.x == 2 && r.y == 0; }));
        }
        for (int32_t key = -2; key <= 2; ++key)
            ASSERT_EQ(collect(doc_find_param(d, key)), scan(d.p, [&](const PRec& r) { return r.key == key; }));
    }
}

}  // namespace
}  // namespace vp
