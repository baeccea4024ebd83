#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "files/load.h"
#include "sequence/cluster_layout.h"
#include "sequence/sequence_builder.h"
#include "sequence_fixture.h"
#include "store/params.h"

namespace vp {
namespace {

using test::SequenceTest;

TEST(ClusterBearing, BearingsCountCounterClockwiseFromPlusX) {
    struct Case {
        int32_t dx, dy;
        std::string text;
    };
    const std::vector<Case> cases{
        {100, 0, "000"},  {-100, 0, "180"}, {0, 0, "180"},    {0, 100, "090"},   {0, -100, "270"},
        {100, 100, "045"}, {-100, 100, "135"}, {-100, -100, "225"}, {100, -100, "315"}, {173, 100, "030"},
        // Just below the +X axis the bearing rounds to 360, not 0.
        {1000, -1, "360"}, {1000, 1, "000"},
    };
    for (const Case& c : cases) EXPECT_EQ(seq_bearing_text(50, 50, 50 + c.dx, 50 + c.dy), c.text) << c.dx << "," << c.dy;
}

TEST(ClusterBearing, RingStepsRoundHalvesAwayFromZero) {
    std::vector<int32_t> seven;
    for (int32_t k = 1; k < 7; ++k) seven.push_back(seq_ring_step(k, 7));
    EXPECT_EQ(seven, (std::vector<int32_t>{51, 103, 154, 206, 257, 309}));
    EXPECT_EQ(seq_ring_step(1, 3), 120);
    EXPECT_EQ(seq_ring_step(2, 3), 240);
    EXPECT_EQ(seq_signed_bearing(179), 179);
    EXPECT_EQ(seq_signed_bearing(200), -160);
}

TEST(ClusterMirror, MirrorsOnlyAnEntryStrictlyOnTheSide) {
    ViewState v;
    v.branch.append(BranchRec{7, 100, 5, "0007"});
    v.branch.append(BranchRec{8, 0, 0, "0008"});
    seq_mirror_branch_x(v, +1, 7, 100);
    EXPECT_EQ(v.branch.first()->x, 100);
    v.branch.clear();
    v.branch.append(BranchRec{7, 130, 5, "0007"});
    v.branch.append(BranchRec{8, 0, 0, "0008"});
    seq_mirror_branch_x(v, +1, 7, 100);
    EXPECT_EQ(*v.branch.last(), (BranchRec{7, 70, 5, "0007"}));
    EXPECT_EQ(v.branch.first()->child_id, 8);
    seq_mirror_branch_y(v, -1, 7, 0);  // at Y 5, above: nothing
    EXPECT_EQ(v.branch.last()->y, 5);
    v.branch.append(BranchRec{9, 3, -40, "2709"});
    seq_mirror_branch_y(v, -1, 9, 0);
    EXPECT_EQ(*v.branch.last(), (BranchRec{9, 3, 40, "2709"}));
    // A child without an entry changes nothing.
    seq_mirror_branch_x(v, -1, 99, 0);
    EXPECT_EQ(v.branch.size(), 3u);
}

class ClusterLayoutTest : public SequenceTest {
protected:
    // A parent at (1000, 1000) and children at the given offsets.
    void ring(int32_t code, const std::vector<std::pair<int32_t, int32_t>>& offsets) {
        object(1, 1000, 1000);
        doc_set_cluster(prog().doc, 1, code);
        uint16_t id = 10;
        for (auto [dx, dy] : offsets) {
            object(id, 1000 + dx, 1000 + dy);
            link(1, id);
            ++id;
        }
    }
    Pnt offset(uint16_t id) {
        const Pnt p = at(id);
        return Pnt{p.x - 1000, p.y - 1000};
    }
};

// The polar offset rounded as the layout rounds it.
Pnt polar(double r, double degrees) {
    return Pnt{int32_t(std::lround(r * std::cos(degrees / 57.2958))), int32_t(std::lround(r * std::sin(degrees / 57.2958)))};
}

TEST_F(ClusterLayoutTest, CircleStepsForwardAntiClockwiseAndBackClockwise) {
    // Start child at bearing 30 and distance 200; the others anywhere.
    const Pnt s = polar(200, 30);
    ring(2, {{s.x, s.y}, {-50, 300}, {-300, -10}, {40, -500}});
    doc_set_param(prog(), param_seq_anticlockwise, 1);
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 10));
    // Key order: 030 (10), 099 (11), 182 (12), 275 (13).
    EXPECT_EQ(offset(10), s);
    EXPECT_EQ(offset(11), polar(std::hypot(s.x, s.y), 120));
    EXPECT_EQ(offset(12), polar(std::hypot(s.x, s.y), 210));
    EXPECT_EQ(offset(13), polar(std::hypot(s.x, s.y), 300));
    QCoreApplication::processEvents();  // the view repaints what the layout moved
    EXPECT_GT(window.whole + int(window.rects.size()), 0);
}

TEST_F(ClusterLayoutTest, CircleClockwiseTakesThePreviousKeysFirst) {
    const Pnt s = polar(200, 30);
    ring(2, {{s.x, s.y}, {-50, 300}, {-300, -10}, {40, -500}});
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 10));
    const double r = std::hypot(s.x, s.y);
    EXPECT_EQ(offset(13), polar(r, 300));  // k=1: the key before the start's, 30 - 90
    EXPECT_EQ(offset(12), polar(r, 210));
    EXPECT_EQ(offset(11), polar(r, 120));
    // Each placed child's record and incoming link went to the end, in
    // placement order.
    EXPECT_EQ(object_order(), (std::vector<uint16_t>{1, 10, 13, 12, 11}));
    std::vector<uint16_t> link_targets;
    for (const BRec& b : prog().doc.b.each()) link_targets.push_back(b.to);
    EXPECT_EQ(link_targets, (std::vector<uint16_t>{10, 13, 12, 11}));
}

TEST_F(ClusterLayoutTest, EllipseHalvesTheVerticalOffsets) {
    ring(1, {{200, 0}, {10, 50}, {-90, 5}, {10, -70}});
    doc_set_param(prog(), param_seq_anticlockwise, 1);
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 10));
    EXPECT_EQ(offset(11), (Pnt{0, 100}));
    EXPECT_EQ(offset(12), (Pnt{-200, 0}));
    EXPECT_EQ(offset(13), (Pnt{0, -100}));
}

TEST_F(ClusterLayoutTest, ALoneRingChildIsItsRingsStartAndStaysWhereItIs) {
    // Moving it would move it again at every layout: on an ellipse its
    // bearing changes with each placement, so it would drift.
    for (int32_t code : {cluster_ellipse, cluster_circle, cluster_star}) {
        prog().doc.clear();
        ring(code, {{100, 100}});
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
            EXPECT_EQ(offset(10), (Pnt{100, 100})) << code;
        }
    }
}

TEST_F(ClusterLayoutTest, LayingOutAgainLeavesEveryChildWhereTheFirstLayoutPutIt) {
    for (int32_t code : {cluster_ellipse, cluster_circle, cluster_star}) {
        prog().doc.clear();
        ring(code, {{173, 100}, {-50, 310}, {-300, -13}, {41, -497}, {220, 5}});
        link(12, 1);  // a child with a link of its own keeps its distance
        ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
        std::vector<Pnt> first;
        for (uint16_t id = 10; id < 15; ++id) first.push_back(offset(id));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
            std::vector<Pnt> again;
            for (uint16_t id = 10; id < 15; ++id) again.push_back(offset(id));
            EXPECT_EQ(again, first) << code;
        }
    }
}

TEST_F(ClusterLayoutTest, ChildrenWithLinksOrClustersOfTheirOwn) {
    ring(1, {{200, 0}, {10, 50}, {-90, 5}, {10, -70}});
    doc_set_param(prog(), param_seq_anticlockwise, 1);
    object(50, 0, 0);
    link(11, 50);  // 11 keeps its own distance, on a circle
    doc_set_cluster(prog().doc, 12, 3);
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 10));
    EXPECT_EQ(offset(11), polar(std::hypot(10, 50), 90));
    EXPECT_EQ(offset(12), (Pnt{-90, 5}));  // its own cluster: stays
    EXPECT_EQ(offset(13), (Pnt{0, -100}));
    EXPECT_EQ(prog().doc.b.last()->to, 13);
}

TEST_F(ClusterLayoutTest, StartChildNearestTheStartingSide) {
    struct Case {
        int32_t side;
        std::vector<double> bearings;
        uint16_t start;
    };
    const std::vector<Case> cases{
        {0, {350, 15}, 10},
        {2, {170, 185}, 11},
        {3, {179, 270}, 11},
    };
    for (const Case& c : cases) {
        prog().doc.clear();
        std::vector<std::pair<int32_t, int32_t>> offsets;
        for (double b : c.bearings) {
            const Pnt p = polar(300, b);
            offsets.push_back({p.x, p.y});
        }
        ring(2, offsets);
        doc_set_param(prog(), param_seq_start_side, c.side);
        ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
        const Pnt start = offset(c.start);
        const Pnt expected = polar(300, c.bearings[c.start - 10]);
        EXPECT_EQ(start, expected) << "side " << c.side;  // the start child stays
    }
}

TEST_F(ClusterLayoutTest, ManualArbitraryAndChildlessClustersChangeNothing) {
    ring(0, {{100, 0}});
    prog().view_state.branch.append(BranchRec{3, 0, 0, "0003"});
    EXPECT_TRUE(seq_arrange_cluster(prog(), 1, 0));
    doc_set_cluster(prog().doc, 1, 8);
    EXPECT_TRUE(seq_arrange_cluster(prog(), 1, 0));
    EXPECT_EQ(prog().view_state.branch.size(), 1u);  // not even emptied
    EXPECT_EQ(offset(10), (Pnt{100, 0}));

    // Dashed links and children on other levels make no child.
    prog().doc.clear();
    object(1, 0, 0);
    object(2, 100, 0);
    object(3, 0, 100, 2);
    link(1, 2, 1);
    link(1, 3);
    doc_set_cluster(prog().doc, 1, 2);
    const int repaints = window.whole;
    EXPECT_FALSE(seq_arrange_cluster(prog(), 1, 0));
    EXPECT_EQ(window.whole, repaints);
    // A cluster code without its object.
    doc_set_cluster(prog().doc, 99, 2);
    EXPECT_FALSE(seq_arrange_cluster(prog(), 99, 0));
}

TEST_F(ClusterLayoutTest, ARingFromAGivenChildThatIsNoChildPlacesNothing) {
    ring(2, {{100, 0}, {0, 100}});
    EXPECT_TRUE(seq_arrange_cluster(prog(), 1, 77));
    EXPECT_EQ(offset(10), (Pnt{100, 0}));
    EXPECT_EQ(offset(11), (Pnt{0, 100}));
}

TEST_F(ClusterLayoutTest, RightTreeIsAColumnFromTheTopmostChildMirroredRight) {
    // The topmost child (11) lies left of the parent: it is mirrored right.
    object(1, 0, 0);
    doc_set_cluster(prog().doc, 1, 3);
    object(10, 400, -200);
    object(11, -300, 150);
    object(12, 350, 20);
    for (uint16_t id : {10, 11, 12}) {
        link(1, id);
        drawn(id, id == 11 ? 120 : 80);
    }
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
    // Left edge = 300 - 60 = 240; keys reversed from the start child:
    // 11 (146), 12 (003), 10 (333) wrapped.
    EXPECT_EQ(at(11), (Pnt{240 + 60, 150}));
    EXPECT_EQ(at(12), (Pnt{240 + 40, 50}));
    EXPECT_EQ(at(10), (Pnt{240 + 40, -50}));
}

TEST_F(ClusterLayoutTest, BottomTreeIsARowFromTheLeftmostChild) {
    object(1, 0, 0);
    doc_set_cluster(prog().doc, 1, 5);
    object(10, -200, 100);  // leftmost, above the parent: mirrored below
    object(11, 100, -300);
    object(12, 50, -100);
    for (uint16_t id : {10, 11, 12}) {
        link(1, id);
        drawn(id, 100);
    }
    doc_set_param(prog(), param_cluster_horz_spacing, 10);  // 400 apart
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
    // Key order: 10 (153, before mirroring), 11 (288), 12 (297).
    EXPECT_EQ(at(10), (Pnt{-200, -100}));
    EXPECT_EQ(at(11), (Pnt{200, -100}));
    EXPECT_EQ(at(12), (Pnt{600, -100}));
}

TEST_F(ClusterLayoutTest, TreeDefaultsStepAHundredDownAndChildrenNeverDrawnStay) {
    object(1, 0, 0);
    doc_set_cluster(prog().doc, 1, 4);
    object(10, -300, 200);
    object(11, -300, 0);
    object(12, -300, -500);
    for (uint16_t id : {10, 11, 12}) link(1, id);
    drawn(10);
    drawn(11);
    ASSERT_TRUE(seq_arrange_cluster(prog(), 1, 0));
    EXPECT_EQ(at(10), (Pnt{-300, 200}));
    EXPECT_EQ(at(11), (Pnt{-300, 100}));
    EXPECT_EQ(at(12), (Pnt{-300, -500}));  // no drawn rectangle
}

TEST_F(ClusterLayoutTest, ATreeBelowTheSearchLimitFindsNoStartChild) {
    object(1, 0, 0);
    doc_set_cluster(prog().doc, 1, 3);
    object(10, 100, -40000);
    link(1, 10);
    drawn(10);
    EXPECT_FALSE(seq_arrange_cluster(prog(), 1, 0));
    EXPECT_EQ(at(10), (Pnt{100, -40000}));
}

TEST_F(ClusterLayoutTest, TheParentClusterStartsFromTheMovedChild) {
    ring(2, {{100, 0}, {0, 100}, {-100, 0}});
    doc_set_param(prog(), param_seq_anticlockwise, 1);
    // Child 11 was dragged to bearing 45: the ring follows it.
    prog().doc.j.remove_all([](const JRec& j) { return j.id == 11; });
    object(11, 1000 + 100, 1000 + 100);
    ASSERT_TRUE(seq_arrange_parent_cluster(prog(), 11));
    const double r = std::hypot(100, 100);
    EXPECT_EQ(offset(11), (Pnt{100, 100}));
    EXPECT_EQ(offset(12), polar(r, 165));
    EXPECT_EQ(offset(10), polar(r, 285));
    EXPECT_TRUE(seq_arrange_parent_cluster(prog(), 1));  // no parent: nothing to do
}

TEST_F(ClusterLayoutTest, ArrangingAllClustersVisitsEachObjectOnce) {
    // Two clusters that are each other's children keep their places.
    object(1, 0, 0);
    object(2, 300, 0);
    object(3, 0, 300);
    link(1, 2);
    link(2, 1);
    link(1, 3);
    doc_set_cluster(prog().doc, 1, 2);
    doc_set_cluster(prog().doc, 2, 2);
    seq_arrange_all_clusters(prog());
    EXPECT_EQ(at(1), (Pnt{0, 0}));
    EXPECT_EQ(at(2), (Pnt{300, 0}));
}

TEST_F(ClusterLayoutTest, ArrangingAllClustersWithoutALaidOutClusterMovesNothing) {
    ring(cluster_manual, {{300, 0}, {0, 300}});
    doc_set_cluster(prog().doc, 10, cluster_arbitrary);
    const uint64_t objects = prog().doc.j.generation();
    seq_arrange_all_clusters(prog());
    EXPECT_EQ(prog().doc.j.generation(), objects);
    // A laid-out cluster among them is arranged.
    doc_set_cluster(prog().doc, 1, 2);
    seq_arrange_all_clusters(prog());
    EXPECT_NE(prog().doc.j.generation(), objects);
}

// A layout places children by the order of their bearings, and the places it
// gives may order them otherwise: the layout settles, so that the sequence,
// its outline and the places are the same however often the layout runs.
TEST_F(ClusterLayoutTest, TheLayoutAndTheSequenceAreTheSameHoweverOftenTheyAreBuilt) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"nested right trees whose column aligns left edges of different widths (nested-clusters.vrn)",
         [&] {
             ASSERT_TRUE(doc_consult_file(prog(), std::string(VORNPAD_FIXTURES) + "/outline/nested-clusters.vrn"));
             // The widths the view drew the spacecraft in.
             const int32_t widths[] = {274, 277, 262, 262, 189, 427, 358, 349, 141, 463};
             for (uint16_t id = 1; id <= 40; ++id) drawn(id, id >= 31 ? widths[id - 31] : 200);
         }},
        {"a circle whose children all lie on one side: its start child changes once laid out",
         [&] {
             ring(2, {{-87, 492}, {-250, 433}, {-383, 321}, {-470, 171}});
             doc_set_param(prog(), param_seq_start_object, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prog().doc.clear();
        prog().objects.objrect.clear();
        c.make();
        seq_start(prog());
        const std::vector<uint16_t> first = sequence();
        std::map<uint16_t, std::pair<int32_t, int32_t>> places;
        for (uint16_t id : object_order()) places[id] = {at(id).x, at(id).y};
        seq_start(prog());
        EXPECT_EQ(sequence(), first);
        seq_arrange_all_clusters(prog());
        seq_start(prog());
        EXPECT_EQ(sequence(), first);
        std::map<uint16_t, std::pair<int32_t, int32_t>> again;
        for (uint16_t id : object_order()) again[id] = {at(id).x, at(id).y};
        EXPECT_EQ(again, places);
    }
}

}  // namespace
}  // namespace vp
