#include <gtest/gtest.h>

#include "objects/context.h"
#include "objects/object_anchor.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "store/access.h"
#include "test_support.h"

namespace vp {
namespace {

class AnchorTest : public test::ContextTest<ObjectsContext> {
protected:
    // Object 1 at (0, 0) drawn on level 0 as (-100, 50, 100, -50).
    void record(int32_t side = 0, int32_t top_bottom = 0) {
        prog().objects.objrect.append({1, 0, -100, 50, 100, -50, side, top_bottom});
    }
    Pnt anchor(int32_t code, int32_t other_x, int32_t other_y, int32_t shape = obj_shape_box) {
        return obj_link_anchor(prog(), code, shape, 1, 0, 0, 0, other_y, other_x);
    }
};

struct AnchorCase {
    int32_t code;
    int32_t other_x, other_y;
    int32_t side, top_bottom;
    Pnt expected;
};

TEST_F(AnchorTest, EveryEndCode) {
    const AnchorCase cases[] = {
        {1, 500, 0, 0, 0, {0, 0}},
        {2, 500, 0, 0, 0, {-100, 0}},
        {3, 500, 0, 0, 0, {0, 50}},
        {4, -500, 0, 0, 0, {100, 0}},
        {5, 500, 0, 0, 0, {0, -50}},
        {6, 500, 0, 0, 0, {-100, 50}},
        {7, 500, 0, 0, 0, {100, 50}},
        {8, 500, 0, 0, 0, {100, -50}},
        {9, 500, 0, 0, 0, {-100, -50}},
        // Rectangle: level with it, the side facing it; straight above, the top.
        {10, 500, 0, 0, 0, {100, 0}},
        {10, -500, 0, 0, 0, {-100, 0}},
        {10, 0, 500, 0, 0, {0, 50}},
        {10, 0, 0, 0, 0, {0, -50}},  // same position: the bottom
        // Side spread 1: 400 right, 150 higher: 15 above the middle.
        {10, 400, 150, 1, 0, {100, 15}},
        // ... never past the corner.
        {10, 4000, 1900, 1, 0, {100, 50}},
        // Top-bottom spread 1: 300 right, 800 higher: 30 right of the middle.
        {10, 300, 800, 0, 1, {30, 50}},
        {10, 300, 800, 0, 0, {0, 50}},
        // Circle: radius (R - L) div 2 = 100 toward the other end.
        {12, 1000, 0, 0, 0, {100, 0}},
        {12, 0, 0, 0, 0, {0, 0}},  // other end at the centre
        {12, 0, -1000, 0, 0, {0, -100}},
        // Ellipse: the vertical offset halved.
        {11, 0, 1000, 0, 0, {0, 50}},
        {11, 1000, 0, 0, 0, {100, 0}},
        // Diamond: more than 200 above or below picks the vertex.
        {13, 0, 201, 0, 0, {0, 50}},
        {13, 0, -201, 0, 0, {0, -50}},
        {13, 50, 200, 0, 0, {100, 0}},  // exactly 200 higher: the side facing it
        {13, -50, 200, 0, 0, {-100, 0}},
        {14, -500, 0, 0, 0, {-100, -50}},
        {14, 500, 0, 0, 0, {100, -50}},
        {15, 0, 10, 0, 0, {0, 50}},
        {15, 0, 0, 0, 0, {0, -50}},
        {53, -10, 0, 0, 0, {-100, 0}},
        {53, 10, 0, 0, 0, {100, 0}},
        // Triangle: 201 higher the top middle, else low on the facing side.
        {54, 0, 201, 0, 0, {0, 50}},
        {54, -10, 200, 0, 0, {-100, (50 + 3 * -50) / 4}},
        {54, 10, 0, 0, 0, {100, -25}},
        // Codes outside the table: the object's own position.
        {0, 500, 0, 0, 0, {0, 0}},
        {16, 500, 0, 0, 0, {0, 0}},
        {50, 500, 0, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        prog().objects.objrect.clear();
        record(c.side, c.top_bottom);
        const Pnt got = anchor(c.code, c.other_x, c.other_y);
        EXPECT_EQ(got, c.expected) << "code " << c.code << " other (" << c.other_x << ", " << c.other_y
                                   << ") got (" << got.x << ", " << got.y << ")";
    }
}

TEST_F(AnchorTest, NoRecordGivesThePosition) {
    for (int32_t code : {1, 4, 10, 11, 12, 13, 14, 15, 51, 52, 53, 54})
        EXPECT_EQ(obj_link_anchor(prog(), code, obj_shape_box, 1, 0, 70, 30, 500, 500), (Pnt{30, 70}));
    // A record on another level is not this level's.
    prog().objects.objrect.append({1, 2, -100, 50, 100, -50, 0, 0});
    EXPECT_EQ(obj_link_anchor(prog(), 4, obj_shape_box, 1, 0, 70, 30, 500, 500), (Pnt{30, 70}));
}

TEST_F(AnchorTest, AutomaticEnds) {
    struct Case {
        int32_t cluster, shape, expected;
    };
    const Case cases[] = {
        {cluster_right_tree, obj_shape_line1, 14}, {cluster_right_tree, obj_shape_box, 4},
        {cluster_left_tree, obj_shape_ellipse, 2}, {cluster_bottom_tree, obj_shape_box, 5},
        {cluster_top_tree, obj_shape_box, 3},      {0, obj_shape_ellipse, 11},
        {0, obj_shape_circle, 12},                 {0, obj_shape_diamond, 13},
        {0, obj_shape_line2, 15},                  {0, obj_shape_polygon3, 54},
        {0, obj_shape_polygon4, 13},               {0, obj_shape_polygon5, 12},
        {0, obj_shape_polygon8, 12},               {0, obj_shape_bar, 10},
        {0, 225, 10},                              {cluster_star, obj_shape_square, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(obj_auto_end_position(c.cluster, c.shape), c.expected) << c.cluster << " " << c.shape;

    // 51 reads the object's cluster, 52 does not.
    record();
    doc_set_cluster(prog().doc, 1, cluster_right_tree);
    EXPECT_EQ(anchor(51, -500, 0), (Pnt{100, 0}));
    EXPECT_EQ(anchor(52, 500, 0), (Pnt{100, 0}));
    EXPECT_EQ(anchor(52, -500, 0), (Pnt{-100, 0}));
    EXPECT_EQ(anchor(51, -500, 0, obj_shape_line1), (Pnt{-100, -50}));
}

}  // namespace
}  // namespace vp
