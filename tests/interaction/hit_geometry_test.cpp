#include <gtest/gtest.h>

#include <optional>

#include "interaction/hit_geometry.h"

namespace vp {
namespace {

struct HandleCase {
    int x, y, l, t, r, b;
    std::optional<int> handle;
};

TEST(HandleAt, HandlesAndInsideOfARectangle) {
    const HandleCase cases[] = {
        {14, 86, 0, 100, 100, 0, 1},   {15, 100, 0, 100, 100, 0, 9},  {50, 114, 0, 100, 100, 0, 2},
        {50, 115, 0, 100, 100, 0, {}}, {-14, 50, 0, 100, 100, 0, 8},  {100, 100, 0, 100, 100, 0, 3},
        {114, 50, 0, 100, 100, 0, 4},  {100, 0, 0, 100, 100, 0, 5},   {50, -14, 0, 100, 100, 0, 6},
        {0, 0, 0, 100, 100, 0, 7},     {-15, 50, 0, 100, 100, 0, {}}, {10, 10, 0, 20, 20, 0, 1},
        // A rectangle stored reversed is used as stored.
        {100, 0, 100, 0, 0, 100, 1},   {0, 0, 100, 0, 0, 100, 3},
    };
    for (const HandleCase& c : cases)
        EXPECT_EQ(mouse_handle_at(c.x, c.y, c.l, c.t, c.r, c.b), c.handle) << c.x << "," << c.y;
}

struct LineCase {
    int x, y, x1, y1, x2, y2;
    bool near;
};

TEST(NearLine, BandAroundHorizontalVerticalAndDegenerateLines) {
    const LineCase cases[] = {
        {50, 6, 0, 0, 100, 0, true},    {50, -6, 0, 0, 100, 0, true},   {50, 7, 0, 0, 100, 0, false},
        {50, -7, 0, 0, 100, 0, false},  {-6, 0, 0, 0, 0, 100, true},    {5, 0, 0, 0, 0, 100, true},
        {6, 0, 0, 0, 0, 100, false},    {-7, 0, 0, 0, 0, 100, false},   {-6, 100, 0, 0, 0, 100, true},
        {6, 100, 0, 0, 0, 100, true},   {7, 100, 0, 0, 0, 100, false},
        // The line is unbounded.
        {500, 3, 0, 0, 100, 0, true},
        // A line of one point: every Y within 60 of it.
        {9999, 59, 0, 0, 0, 0, true},   {-9999, -59, 0, 0, 0, 0, true}, {0, 61, 0, 0, 0, 0, false},
        // A diagonal reaches farther.
        {50, 61, 0, 0, 100, 100, true}, {50, 63, 0, 0, 100, 100, false},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(mouse_near_line(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.near) << c.x << "," << c.y;
}

struct ArcCase {
    int x, y, bend, direction;
    bool near;
};

TEST(NearArc, BandAroundTheArcOnItsSideOfTheChord) {
    // Chord (0, 0)-(200, 0).
    const ArcCase cases[] = {
        {100, 148, 70, 1, true},   {100, 149, 70, 1, false}, {100, 1, 70, 1, true},
        {100, 0, 70, 1, false},    {100, -100, 70, 1, false}, {100, -148, 70, -1, true},
        {100, -149, 70, -1, false}, {100, 148, 70, -1, false},
        // Bend 6: the arc's top near (100, 8), a band of about 19 units.
        {100, 8, 6, 1, true},      {100, 26, 6, 1, true},     {100, 40, 6, 1, false},
    };
    for (const ArcCase& c : cases)
        EXPECT_EQ(mouse_near_arc(c.x, c.y, 0, 0, 200, 0, c.bend, c.direction), c.near) << c.x << "," << c.y;
}

struct RouteCase {
    int route, x, y, x1, y1, x2, y2, curvature;
    bool near;
};

TEST(NearPolyline, LinkLinesByRoute) {
    const RouteCase cases[] = {
        // Horizontal then vertical, bounded by the end points' box.
        {2, 50, -5, 0, 0, 100, -100, 0, true},
        {2, 50, 5, 0, 0, 100, -100, 0, false},
        {2, 95, -50, 0, 0, 100, -100, 0, true},
        {2, 50, -50, 0, 0, 100, -100, 0, false},
        // Vertical then horizontal.
        {1, 50, -95, 0, 0, 100, -100, 0, true},
        {1, 5, -50, 0, 0, 100, -100, 0, true},
        {1, 50, -5, 0, 0, 100, -100, 0, false},
        // Straight.
        {0, 50, -50, 0, 0, 100, -100, 0, true},
        {0, 30, -60, 0, 0, 100, -100, 0, false},
        // Quarter ellipse centred at (100, 0).
        {11, 29, -29, 0, 0, 100, -100, 0, false},
        {11, 29, -71, 0, 0, 100, -100, 0, true},
        // End points nearly level: one straight line whatever the route.
        {4, 100, 3, 0, 0, 200, 10, 0, true},
        {11, 100, 3, 0, 0, 200, 10, 0, true},
        // Nearly upright ends: one straight line too.
        {2, 3, 100, 0, 0, 5, 200, 0, true},
        // A curve is never tested as a straight line.
        {5, 100, 148, 0, 0, 200, 0, 7, true},
        {5, 100, -3, 0, 0, 200, 0, 7, false},
        {6, 100, -148, 0, 0, 200, 0, 7, true},
        // Three legs: horizontal, vertical at the middle X, horizontal.
        {4, 20, -3, 0, 0, 200, -200, 0, true},
        {4, 100, -100, 0, 0, 200, -200, 0, true},
        {4, 180, -197, 0, 0, 200, -200, 0, true},
        {4, 50, -100, 0, 0, 200, -200, 0, false},
        // Slope then horizontal: a 45-degree leg from the start.
        {9, 50, -50, 0, 0, 300, -100, 0, true},
        {9, 200, -100, 0, 0, 300, -100, 0, true},
        {9, 200, -50, 0, 0, 300, -100, 0, false},
        // Outside the end points' box.
        {0, 150, -150, 0, 0, 100, -100, 0, false},
    };
    for (const RouteCase& c : cases)
        EXPECT_EQ(mouse_near_polyline(c.route, c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.curvature), c.near)
            << "route " << c.route << " at " << c.x << "," << c.y;
}

struct OutlineCase {
    int kind, curvature, x, y, l, t, r, b;
    bool hit;
};

TEST(HitOutline, ShapesAreHitOnTheirOutlines) {
    const OutlineCase cases[] = {
        // Rectangle (and rounded rectangle): within 10 of an edge.
        {1, 0, 9, 30, 0, 60, 100, 0, true},
        {1, 0, 10, 30, 0, 60, 100, 0, false},
        {1, 0, 50, 30, 0, 60, 100, 0, false},
        {1, 0, 50, 51, 0, 60, 100, 0, true},
        {2, 0, 91, 30, 0, 60, 100, 0, true},
        // Small shapes: anywhere.
        {3, 0, 12, 100, 0, 200, 25, 0, true},
        {0, 0, 12, 100, 0, 200, 25, 0, true},
        // Ellipse.
        {3, 0, 198, 50, 0, 100, 200, 0, true},
        {3, 0, 195, 50, 0, 100, 200, 0, true},  // within the 6 units of a line
        {3, 0, 193, 50, 0, 100, 200, 0, false},
        {3, 0, 100, 50, 0, 100, 200, 0, false},
        {3, 0, 100, 99, 0, 100, 200, 0, true},
        // Diamond, folded into one quarter.
        {4, 0, 50, 25, 0, 100, 200, 0, true},
        {4, 0, 150, 75, 0, 100, 200, 0, true},
        {4, 0, 100, 50, 0, 100, 200, 0, false},
        {4, 0, 10, 90, 0, 100, 200, 0, false},
        // Triangle: apex at the middle of the top edge.
        {5, 0, 100, 3, 0, 100, 200, 0, true},
        {5, 0, 50, 50, 0, 100, 200, 0, true},
        {5, 0, 10, 90, 0, 100, 200, 0, false},
        // Line and arrows.
        {7, 0, 100, 50, 0, 100, 200, 0, true},
        {14, 0, 100, 80, 0, 100, 200, 0, false},
        // Corner and brackets.
        {8, 0, 100, 95, 0, 100, 200, 0, true},
        {8, 0, 100, 5, 0, 100, 200, 0, false},
        {21, 0, 100, 5, 0, 100, 200, 0, true},
        {22, 0, 195, 50, 0, 100, 200, 0, true},
        // Half ellipse over the bottom edge.
        {12, 0, 100, 99, 0, 100, 200, 0, true},
        {10, 0, 100, 3, 0, 100, 200, 0, true},
        {12, 0, 100, 3, 0, 100, 200, 0, false},
        // Kinds without a rule.
        {0, 0, 5, 5, 0, 100, 200, 0, false},
        {16, 0, 5, 5, 0, 100, 200, 0, false},
        {24, 0, 5, 5, 0, 100, 200, 0, false},
    };
    for (const OutlineCase& c : cases)
        EXPECT_EQ(mouse_hit_outline(c.kind, c.curvature, c.x, c.y, c.l, c.t, c.r, c.b), c.hit)
            << "kind " << c.kind << " at " << c.x << "," << c.y;
}

TEST(HitOutline, BothArcKindsAnswerAlike) {
    for (int y = 0; y <= 200; y += 7)
        for (int x = 0; x <= 200; x += 7)
            EXPECT_EQ(mouse_hit_outline(9, 70, x, y, 0, 200, 200, 0), mouse_hit_outline(23, 70, x, y, 0, 200, 200, 0));
}

}  // namespace
}  // namespace vp
