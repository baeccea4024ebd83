// The builder's indexed passes against a plain builder that reads the
// document's tables directly at every step (key texts sorted as texts, every
// object scanned for candidates, the link table scanned for every test), over
// a table of generated documents: chains, a wide tree, a deep tree and a
// tangle of links, loose objects and filters that needs temporary links. Both
// must leave the same entries, the same object order and the same links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "interaction/mark_operations.h"
#include "links/link_tables.h"
#include "sequence/cluster_layout.h"
#include "sequence/sequence_builder.h"
#include "sequence_fixture.h"
#include "store/export.h"
#include "store/params.h"
#include "store/current_colour.h"
#include "util/lists.h"

namespace vp {
namespace {

// ---- the plain builder

void plain_move_to_front(Document& d, uint16_t id) {
    const JRec* rec = d.j.first([=](const JRec& o) { return o.id == id; });
    if (!rec) return;
    JRec copy = *rec;
    d.j.remove_this(rec);
    d.j.prepend(copy);
}

bool plain_has_link_from(const Document& d, uint16_t id) {
    return d.b.first([=](const BRec& b) { return b.from == id; }) != nullptr;
}
bool plain_has_link_to(const Document& d, uint16_t id) {
    return d.b.first([=](const BRec& b) { return b.to == id; }) != nullptr;
}

std::string five_wide(int64_t value) {
    std::string s = std::to_string(value);
    if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
    return s;
}

class PlainBuilder {
public:
    PlainBuilder(SequenceContext& p, int32_t colour) : p_(p), d_(p.doc), colour_(colour) {}

    void build() {
        const uint16_t start = uint16_t(doc_get_param(d_, param_seq_start_object));
        d_.obj_seq.clear();
        d_.b.remove_all([](const BRec& b) { return b.is_sequence_link(); });
        presort();
        std::vector<uint16_t> clusters;
        for (const CRec& c : d_.c.each()) clusters.push_back(c.id);
        for (uint16_t id : clusters) seq_arrange_cluster(p_, id, 0);
        temporary_links(start);
        walk(start);
    }

private:
    void presort() {
        const SeqDir* dir = doc_find_seq_dir(doc_get_param(d_, param_seq_direction));
        if (!dir || dir->direction == 8) return;
        std::vector<std::string> keys;
        for (const JRec& o : d_.j.each())
            if (!seq_has_cluster_parent(d_, o.id)) keys.push_back(seq_direction_key(dir->dx, dir->dy, o.x, o.y, o.id));
        for (const std::string& key : util_sort_strings(keys)) plain_move_to_front(d_, uint16_t(std::stoi(key.substr(5))));
    }

    void temporary_links(uint16_t start) {
        const int64_t window = 300 + 50 * int64_t(doc_get_param(d_, param_seq_min_distance));
        std::vector<JRec> objects = d_.j.to_vector();
        for (const JRec& o : objects) {
            if (plain_has_link_from(d_, o.id) || !seq_object_qualifies(p_, o.id)) continue;
            std::vector<std::string> keys;
            for (const JRec& c : d_.j.each()) {
                if (c.level != o.level || c.id == start || c.id == o.id) continue;
                if (plain_has_link_to(d_, c.id) || !seq_object_qualifies(p_, c.id)) continue;
                if (std::llabs(int64_t(c.x) - o.x) >= window || std::llabs(int64_t(c.y) - o.y) >= window) continue;
                if (seq_link_path_exists(d_, c.id, o.id)) continue;
                keys.push_back(five_wide(std::llabs(int64_t(c.y) - o.y) + 10000) + std::to_string(c.id));
            }
            if (keys.empty()) continue;
            const std::string best = *std::min_element(keys.begin(), keys.end());
            BRec b;
            b.from = o.id;
            b.to = uint16_t(std::stoi(best.substr(5)));
            b.route_style = route_style_sequence;
            b.colour_label_pos = uint32_t(colour_);
            d_.b.append(b);
        }
    }

    bool numbered(uint16_t id) const {
        return d_.obj_seq.first([=](const ObjSeqRec& e) { return e.id == id; }) != nullptr;
    }
    void append(uint16_t id) {
        const int32_t n = d_.obj_seq.first()->seq_no + 1;
        d_.obj_seq.prepend(ObjSeqRec{id, n, " " + std::to_string(n) + " "});
    }
    void follow(uint16_t id) {
        for (const BRec& b : d_.b.to_vector()) {
            if (b.from != id) continue;
            if (b.style() == link_style_dash || numbered(b.to) || !seq_object_qualifies(p_, b.to)) continue;
            append(b.to);
            follow(b.to);
        }
    }
    void walk(uint16_t start) {
        plain_move_to_front(d_, start);
        d_.obj_seq.prepend(ObjSeqRec{0, 0, "0"});
        for (const JRec& h : d_.j.to_vector())
            if (!plain_has_link_to(d_, h.id) && plain_has_link_from(d_, h.id) && seq_object_qualifies(p_, h.id) &&
                !numbered(h.id)) {
                append(h.id);
                follow(h.id);
            }
        if (!numbered(start)) {
            append(start);
            follow(start);
        }
    }

    SequenceContext& p_;
    Document& d_;
    int32_t colour_;
};

// ---- generated documents

// A small deterministic generator, so that every run builds the same
// documents.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int32_t below(int32_t n) { return int32_t(next() % uint32_t(n)); }
    bool chance(int32_t percent) { return below(100) < percent; }

private:
    uint32_t state_;
};

enum class Shape { chains, wide_tree, deep_tree, tangle };

struct DocCase {
    const char* name;
    Shape shape;
    int objects;
    int32_t direction;     // key 318
    int32_t min_distance;  // key 317
    bool filters;          // some objects flagged, a colour filter, several levels
    bool cluster;          // a circle cluster among the objects
    uint32_t seed;
};

void PrintTo(const DocCase& c, std::ostream* os) { *os << c.name; }

class SequenceOrderTest : public test::SequenceTest, public ::testing::WithParamInterface<DocCase> {
protected:
    SequenceOrderTest() { doc_set_current_colour(prog(), CurrentColour{6, 0x0000FF}); }

    void generate(const DocCase& c) {
        Document& d = prog().doc;
        d.j.clear();
        d.b.clear();
        d.c.clear();
        d.obj_seq.clear();
        Dice dice(c.seed);
        // Ids spread over 1..3n in a shuffled order.
        std::vector<uint16_t> pool;
        for (int i = 1; i <= 3 * c.objects; ++i) pool.push_back(uint16_t(i));
        for (size_t i = pool.size(); i > 1; --i) std::swap(pool[i - 1], pool[size_t(dice.below(int32_t(i)))]);
        std::vector<uint16_t> id(pool.begin(), pool.begin() + c.objects);
        const auto add = [&](int place, int32_t x, int32_t y) {
            JRec& j = object(id[size_t(place)], x, y);
            if (c.filters) {
                j.level = dice.chance(15) ? 2 : 1;
                j.colour = dice.chance(20) ? 3 : 5;
                if (dice.chance(10)) j.flags |= obj_flag_no_print_seq;
            }
        };
        const auto join = [&](int from, int to) { link(id[size_t(from)], id[size_t(to)], dice.chance(8) ? 1 : 0); };
        const int n = c.objects;
        switch (c.shape) {
        case Shape::chains: {
            // Chains of eight in rows; each chain ends 250 units before the
            // next one's head, some objects stand loose between the rows.
            for (int i = 0; i < n; ++i) {
                const int chain = i / 8, step = i % 8;
                add(i, (chain % 6) * 1300 + step * 150 - 4000, 4000 - (chain / 6) * 250 + (dice.chance(20) ? 100 : 0));
                if (step > 0 && !dice.chance(10)) join(i - 1, i);
            }
            break;
        }
        case Shape::wide_tree: {
            // A root with many children close around it, a fifth of them
            // loose.
            add(0, 0, 0);
            for (int i = 1; i < n; ++i) {
                add(i, (i % 25 - 12) * 100, (i / 25 - 4) * 100 + dice.below(3) * 50);
                if (i % 5 != 0) join(0, i);
            }
            break;
        }
        case Shape::deep_tree: {
            // Each object hangs off one of the few made just before it, so
            // the tree runs deep; they lie close on a coarse grid.
            add(0, 0, 0);
            for (int i = 1; i < n; ++i) {
                add(i, dice.below(40) * 100 - 2000, dice.below(40) * 100 - 2000);
                if (!dice.chance(12)) join(std::max(0, i - 1 - dice.below(4)), i);
            }
            break;
        }
        case Shape::tangle: {
            // Links in every direction, with loops, between objects on a
            // small area; many objects loose.
            for (int i = 0; i < n; ++i) add(i, dice.below(30) * 100 - 1500, dice.below(30) * 100 - 1500);
            for (int k = 0; k < n; ++k)
                if (dice.chance(60)) {
                    const int a = dice.below(n), b = dice.below(n);
                    if (a != b) join(a, b);
                }
            break;
        }
        }
        if (c.cluster) d.c.append(CRec{id[0], cluster_circle});
        doc_put_param(d, param_seq_start_object, id[size_t(n / 3)]);
        doc_put_param(d, param_seq_direction, c.direction);
        doc_put_param(d, param_seq_min_distance, c.min_distance);
        if (c.filters) {
            doc_put_param(d, param_seq_selected_colour_only, 1);
            doc_put_param(d, param_seq_colour, 5);
        }
    }

    struct Result {
        std::vector<ObjSeqRec> entries;
        std::vector<uint16_t> order;
        std::vector<BRec> links;
        bool operator==(const Result&) const = default;
    };
    Result result() {
        return Result{prog().doc.obj_seq.to_vector(), object_order(), prog().doc.b.to_vector()};
    }
};

TEST_P(SequenceOrderTest, IndexedBuildMatchesThePlainBuild) {
    const DocCase& c = GetParam();
    // Two builds each, as the second starts from the order the first left.
    generate(c);
    seq_start(prog());
    const Result fast_first = result();
    seq_start(prog());
    const Result fast_second = result();

    generate(c);
    PlainBuilder plain(prog(), doc_current_colour(prog()).index);
    plain.build();
    const Result plain_first = result();
    plain.build();
    const Result plain_second = result();

    EXPECT_EQ(fast_first.entries, plain_first.entries);
    EXPECT_EQ(fast_first.order, plain_first.order);
    EXPECT_EQ(fast_first.links, plain_first.links);
    EXPECT_EQ(fast_second.entries, plain_second.entries);
    EXPECT_EQ(fast_second.order, plain_second.order);
    EXPECT_EQ(fast_second.links, plain_second.links);
    // The document holds temporary links where the case asks for them, so
    // the candidate search is compared, not only the walk.
    size_t temporary = 0;
    for (const BRec& b : fast_first.links) temporary += b.is_sequence_link() ? 1 : 0;
    if (c.min_distance != -6) EXPECT_GT(temporary, 0u);
    EXPECT_GT(fast_first.entries.size(), 1u);
}

const DocCase doc_cases[] = {
    {"chains_left_to_right", Shape::chains, 400, 4, 0, false, false, 1},
    {"chains_no_direction", Shape::chains, 400, 8, 0, false, false, 2},
    {"chains_wide_window", Shape::chains, 400, 6, 4, false, false, 3},
    {"chains_no_window", Shape::chains, 200, 4, -6, false, false, 4},
    {"wide_tree_top_left", Shape::wide_tree, 300, 0, 0, false, false, 5},
    {"wide_tree_circle_cluster", Shape::wide_tree, 300, 1, 2, false, true, 6},
    {"wide_tree_filtered", Shape::wide_tree, 300, 5, 0, true, false, 7},
    {"deep_tree_bottom_right", Shape::deep_tree, 600, 2, 0, false, false, 8},
    {"deep_tree_filtered", Shape::deep_tree, 600, 7, 1, true, false, 9},
    {"tangle_bottom_left", Shape::tangle, 500, 3, 0, false, false, 10},
    {"tangle_none_filtered", Shape::tangle, 500, 8, 2, true, false, 11},
    {"tangle_top_to_bottom", Shape::tangle, 500, 6, -2, false, false, 12},
};

INSTANTIATE_TEST_SUITE_P(Documents, SequenceOrderTest, ::testing::ValuesIn(doc_cases),
                         [](const ::testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp
