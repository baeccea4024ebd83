// The lookups that go through the tables' indexes (by object, shape, link,
// source, target, parameter and value key) answer what a scan of the whole
// table answers, in the same order, in documents changed at random.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "store/document.h"
#include "store/lookups.h"

namespace vp {
namespace {

template <class Range>
auto collect(Range&& range) {
    std::vector<std::decay_t<decltype(*range.begin())>> out;
    for (const auto& r : range) out.push_back(r);
    return out;
}

template <class R, class Pred>
std::vector<R> scan(const FactTable<R>& t, Pred pred) {
    std::vector<R> out;
    for (const R& r : t.each())
        if (pred(r)) out.push_back(r);
    return out;
}

TEST(IndexedLookups, AnswerWhatAScanAnswersAfterRandomChanges) {
    std::mt19937 rng(4545);
    Document d;
    // Few ids, so that ids repeat (shape groups, several records of one
    // object) and links share their ends; negative keys among the
    // parameters.
    auto id = [&] { return uint16_t(rng() % 12); };
    auto object = [&] {
        JRec j;
        j.id = id();
        j.level = int32_t(rng() % 3);
        j.action = int32_t(rng() % 2);
        j.ext = rng() % 2 ? "a" : "b";
        j.x = int32_t(rng() % 1000);
        return j;
    };
    auto shape = [&] {
        SRec s;
        s.id = id();
        s.level = int32_t(rng() % 3);
        s.kind = int32_t(rng() % 3);
        s.left = int32_t(rng() % 1000);
        return s;
    };
    auto link = [&] { return BRec{id(), id(), int32_t(rng() % 5), 0, 0, 0, ""}; };
    for (int round = 0; round < 300; ++round) {
        for (int k = 0; k < 6; ++k) {
            const bool front = rng() % 3 == 0;
            switch (rng() % 7) {
            case 0: front ? (void)d.j.prepend(object()) : (void)d.j.append(object()); break;
            case 1: front ? (void)d.s.prepend(shape()) : (void)d.s.append(shape()); break;
            case 2: front ? (void)d.b.prepend(link()) : (void)d.b.append(link()); break;
            case 3: d.c.append(CRec{id(), int32_t(rng() % 4)}); break;
            case 4: d.p.append(PRec{int32_t(rng() % 5) - 2, int32_t(rng() % 9)}); break;
            case 5: {
                const uint16_t gone = id();
                if (rng() % 2) d.b.remove_all_with_key(gone, [](const BRec&) { return true; }, link_index_to);
                else d.j.remove_first([&](const JRec& j) { return j.id == gone; });
                break;
            }
            default: {
                const uint16_t gone = id();
                d.s.remove_first([&](const SRec& s) { return s.id == gone; });
                d.b.remove_first([&](const BRec& b) { return b.from == gone; });
                break;
            }
            }
        }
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
            for (uint16_t j = 0; j < 12; ++j)
                ASSERT_EQ(collect(doc_find_link(d, i, j)),
                          scan(d.b, [&](const BRec& r) { return r.from == i && r.to == j; }));
        }
        for (int32_t key = -2; key <= 2; ++key)
            ASSERT_EQ(collect(doc_find_param(d, key)), scan(d.p, [&](const PRec& r) { return r.key == key; }));
    }
}

}  // namespace
}  // namespace vp
