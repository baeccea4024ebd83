/*
 * Derives a shape's snap points from its box and moves a point onto the first one in reach. Where
 * several are in reach, the order of the shapes and then of each shape's point list decides, not
 * which is nearest.
 */
#include "interaction/shape_ends.h"

#include <cstdlib>

#include "interaction/context.h"
#include "interaction/mouse_handling.h"
#include "store/lookups.h"

namespace vp {

namespace {

inline constexpr int64_t gravity_radius = 40;

// Adds in 64 bits because two large coordinates can overflow 32. Division rounds toward zero: -3
// and 0 give -1.
int32_t middle_of(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

}  // namespace

std::vector<Pnt> mouse_shape_end_points(int32_t kind, const Rct& r) {
    const int32_t mx = middle_of(r.left, r.right), my = middle_of(r.top, r.bottom);
    const Pnt lt{r.left, r.top}, rt{r.right, r.top}, rb{r.right, r.bottom}, lb{r.left, r.bottom};
    switch (kind) {
    case 7: return {rb, lt};
    case 1:
    case 21:
    case 22: return {lt, rb, rt, lb};
    case 4: return {{r.left, my}, {mx, r.top}, {r.right, my}, {mx, r.bottom}};
    case 5:
    case 10:
    case 12: return {lb, rb, {mx, r.top}};
    case 6:
    case 11:
    case 13: return {lt, lb, {r.right, my}};
    case 8: return {lt, rt, lb};
    case 9:
    case 14:
    case 15: return {rb, lt};
    default: return {};
    }
}

Pnt mouse_gravity_snap(const InteractionContext& p, int32_t flag, uint16_t exclude, Pnt at) {
    if (flag != 1) return at;
    for (const SRec& s : doc_each_shape_on_level(p.doc, mouse_current_level(p))) {
        if (s.id == exclude) continue;
        // Offsets of 20 and 19 sum to 39 and snap; 20 and 20 reach the radius and do not.
        for (const Pnt& e : mouse_shape_end_points(s.kind, Rct{s.left, s.top, s.right, s.bottom}))
            if (std::llabs(int64_t(at.x) - e.x) + std::llabs(int64_t(at.y) - e.y) < gravity_radius) return e;
    }
    return at;
}

}  // namespace vp
