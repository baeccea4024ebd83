/*
 * Turns a link's end code into the point where the link touches its object. An automatic code is
 * first resolved to a concrete one, which then picks a corner, side or curve of the rectangle the
 * geometry cache holds for that level. The object must be recorded there before its links are
 * anchored; otherwise the link runs to the object's position. Y grows upward, so a rectangle's top
 * is its greater value.
 */
#include "objects/object_anchor.h"

#include <algorithm>
#include <cstdlib>

#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "store/access.h"
#include "util/numbers.h"

namespace vp {
namespace {

// max(min(v, hi), lo): lo wins when lo > hi.
int32_t clamp_lo_wins(int32_t v, int32_t lo, int32_t hi) { return std::max(std::min(v, hi), lo); }

}  // namespace

// The line1 shape wins over the cluster layout, and a tree layout over the other shapes. An
// ellipse in a right tree thus gets link_end_right, and with cluster code 0 link_end_ellipse.
int32_t obj_auto_end_position(int32_t cluster_code, int32_t shape_code) {
    if (shape_code == obj_shape_line1) return link_end_line1;
    switch (cluster_code) {
        case cluster_right_tree: return link_end_right;
        case cluster_left_tree: return link_end_left;
        case cluster_bottom_tree: return link_end_bottom;
        case cluster_top_tree: return link_end_top;
        default: break;
    }
    switch (shape_code) {
        case obj_shape_ellipse: return link_end_ellipse;
        case obj_shape_circle: return link_end_circle;
        case obj_shape_diamond: return link_end_diamond;
        case obj_shape_line2: return link_end_t_or_b;
        case obj_shape_polygon3: return link_end_triangle;
        case obj_shape_polygon4: return link_end_diamond;
        case obj_shape_polygon5:
        case obj_shape_polygon6:
        case obj_shape_polygon7:
        case obj_shape_polygon8: return link_end_circle;
        default: return link_end_rectangle;
    }
}

// Both coordinate pairs come in with y before x, while Pnt takes x first.
Pnt obj_link_anchor(const ObjectsContext& p, int32_t end_code, int32_t shape_code, uint16_t id, int32_t level, int32_t y,
                    int32_t x, int32_t other_y, int32_t other_x) {
    if (end_code == link_end_auto_from) end_code = obj_auto_end_position(doc_get_cluster(p.doc, id), shape_code);
    else if (end_code == link_end_auto_to) end_code = obj_auto_end_position(0, shape_code);

    const bool known = (end_code >= 1 && end_code <= 15) || end_code == link_end_l_or_r || end_code == link_end_triangle;
    if (!known) return {x, y};
    const ObjRectRec* rec = obj_level_rect(p, id, level);
    if (!rec) return {x, y};
    const int32_t l = rec->left, t = rec->top, r = rec->right, b = rec->bottom;
    const int32_t mx = (l + r) / 2, my = (t + b) / 2;

    const auto left_or_right = [&]() -> Pnt { return x > other_x ? Pnt{l, my} : Pnt{r, my}; };

    switch (end_code) {
        case link_end_center: return {mx, my};
        case link_end_left: return {l, my};
        case link_end_top: return {mx, t};
        case link_end_right: return {r, my};
        case link_end_bottom: return {mx, b};
        case link_end_l_t: return {l, t};
        case link_end_r_t: return {r, t};
        case link_end_r_b: return {r, b};
        case link_end_l_b: return {l, b};
        case link_end_rectangle: {
            const int64_t dx = int64_t(other_x) - x, dy = int64_t(other_y) - y;
            // A direction flatter than one in two leaves through a side, others through top or
            // bottom. For dx 300 and dy 100 the test is 200 < 300, so the right side is taken, and
            // a side_spread of 1 slides the point 10 up from the middle; a spread of 0 keeps the
            // middle.
            if (2 * std::llabs(dy) < std::llabs(dx)) {
                const int32_t ax = x > other_x ? l : r;
                const int64_t slide = my + (dy * rec->side_spread) / 10;
                return {ax, clamp_lo_wins(int32_t(std::clamp<int64_t>(slide, INT32_MIN, INT32_MAX)), b, t)};
            }
            const int32_t ay = other_y > y ? t : b;
            const int64_t slide = mx + (dx * rec->top_bottom_spread) / 10;
            return {clamp_lo_wins(int32_t(std::clamp<int64_t>(slide, INT32_MIN, INT32_MAX)), l, r), ay};
        }
        case link_end_ellipse:
        case link_end_circle: {
            const double radius = (r - l) / 2;
            const UtilDistance dist = util_distance(other_x, other_y, mx, my);
            const double px = mx - (mx - double(other_x)) * radius * dist.inv;
            const double py = my - (my - double(other_y)) * radius * dist.inv;
            if (end_code == link_end_circle) return {round_to_int(px), round_to_int(py)};
            // The ellipse counts as half as high as wide: a circle point 100 above the centre
            // becomes 50.
            return {round_to_int(px), round_to_int(my + 0.5 * (py - my))};
        }
        case link_end_diamond:
            // A height difference of exactly 200 still goes to a side.
            if (y < int64_t(other_y) - 200) return {mx, t};
            if (y > int64_t(other_y) + 200) return {mx, b};
            return left_or_right();
        case link_end_line1: return x > other_x ? Pnt{l, b} : Pnt{r, b};
        case link_end_t_or_b: return y < other_y ? Pnt{mx, t} : Pnt{mx, b};
        case link_end_l_or_r: return left_or_right();
        case link_end_triangle:
            if (y < int64_t(other_y) - 200) return {mx, t};
            // A quarter of the height up from the bottom: top 100 and bottom -100 give (100 - 300)
            // / 4 = -50.
            if (x > other_x) return {l, int32_t((int64_t(t) + 3 * int64_t(b)) / 4)};
            return {r, int32_t((int64_t(t) + 3 * int64_t(b)) / 4)};
        default: return {x, y};
    }
}

}  // namespace vp
