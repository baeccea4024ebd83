/*
 * Carries one mouse gesture as a single record in the view state's drag table, and computes the
 * boxes and scroll steps a gesture needs. drag_record builds the record, mouse_start_gesture
 * stores it, mouse_gesture and mouse_update_gesture read and rewrite it, and mouse_end_gesture
 * drops it. Starting or ending a gesture leaves the marks in the bumping table alone.
 */
#include "interaction/gesture.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "formats/rounding.h"

namespace vp {

namespace {

inline constexpr int32_t autoscroll_marks = 3;
inline constexpr int32_t autoscroll_units = 60;

// The sum is formed in 64 bits, so two large coordinates cannot overflow. The division truncates
// toward zero: -3 and 0 give -1, not -2.
int32_t middle(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

Pnt handle_on(int32_t h, const Rct& r) {
    switch (h) {
    case 1: return {r.left, r.top};
    case 2: return {middle(r.left, r.right), r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, middle(r.top, r.bottom)};
    case 5: return {r.right, r.bottom};
    case 6: return {middle(r.left, r.right), r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, middle(r.top, r.bottom)};
    default: return {middle(r.left, r.right), middle(r.top, r.bottom)};
    }
}

int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A real rounded as round_to_int, held within the 32-bit range first.
int32_t round_clamped(double v) { return round_to_int(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); }

}  // namespace

DragRec drag_record(int32_t kind, int32_t code, uint16_t id1, uint16_t id2, int32_t extra, const Rct& start,
                    const Rct& current, Pnt press) {
    DragRec d;
    d.kind = kind;
    d.hit = code;
    d.id1 = id1;
    d.id2 = id2;
    d.extra = extra;
    d.l1 = start.left, d.t1 = start.top, d.r1 = start.right, d.b1 = start.bottom;
    drag_set_current_box(d, current);
    d.x = press.x;
    d.y = press.y;
    return d;
}

void mouse_start_gesture(ViewState& v, const DragRec& d) {
    v.drag.clear();
    v.drag.append(d);
}

void mouse_end_gesture(ViewState& v) { v.drag.clear(); }

std::optional<DragRec> mouse_gesture(const ViewState& v) {
    if (const DragRec* d = v.drag.first()) return *d;
    return std::nullopt;
}

// Pass d as a copy, such as mouse_gesture gives, not as a reference into the table, which is
// emptied before d is appended.
bool mouse_update_gesture(ViewState& v, const DragRec& d) {
    const DragRec* now = v.drag.first();
    if (!now || now->kind != d.kind) return false;
    v.drag.clear();
    v.drag.append(d);
    return true;
}

void mouse_note_autoscroll(ViewState& v) {
    // Emptying first makes a second scroll restart the count at three instead of adding to marks
    // left over.
    v.bumping.clear();
    for (int32_t i = 0; i < autoscroll_marks; ++i) v.bumping.append(BumpingRec{});
}

void mouse_consume_bumping(ViewState& v) {
    v.bumping.remove_first([](const BumpingRec&) { return true; });
}

// 108 becomes 8, while exactly 100 is not reduced and falls to the centre in handle_on.
HandlePoints mouse_handle_point(int32_t handle, const Rct& box1, const Rct& box2) {
    while (handle > 100) handle -= 100;
    return HandlePoints{handle_on(handle, box1), handle_on(handle, box2)};
}

Rct mouse_resize_by_handle(int32_t handle, Pnt press, Pnt pointer, const Rct& box) {
    // Edges are not put back in order: handle 4 on a box from x 0 to 100, with the pointer at -20,
    // gives left 0 and right -20.
    Rct r = box;
    switch (handle) {
    case 1: r.left = pointer.x, r.top = pointer.y; return r;
    case 2: r.top = pointer.y; return r;
    case 3: r.right = pointer.x, r.top = pointer.y; return r;
    case 4: r.right = pointer.x; return r;
    case 5: r.right = pointer.x, r.bottom = pointer.y; return r;
    case 6: r.bottom = pointer.y; return r;
    case 7: r.left = pointer.x, r.bottom = pointer.y; return r;
    case 8: r.left = pointer.x; return r;
    case 9: {
        const int64_t dx = int64_t(pointer.x) - press.x, dy = int64_t(pointer.y) - press.y;
        return Rct{clamp32(box.left + dx), clamp32(box.top + dy), clamp32(box.right + dx), clamp32(box.bottom + dy)};
    }
    default: break;
    }
    // Scaling about the centre, the proportions kept.
    const int32_t mx = middle(box.left, box.right), my = middle(box.top, box.bottom);
    const double from = std::hypot(double(press.x) - mx, double(press.y) - my);
    // A zero distance would be the divisor of the ratio below.
    if (from == 0.0) return box;
    const double f = std::hypot(double(pointer.x) - mx, double(pointer.y) - my) / from;
    // Left and top are scaled, then right and bottom mirrored about the centre so that it stays
    // put. With x from 0 to 200 and a ratio of 1.5, left becomes -50 and right 250.
    const int32_t left = round_clamped(mx - (double(mx) - box.left) * f);
    const int32_t top = round_clamped(my + (double(box.top) - my) * f);
    return Rct{left, top, clamp32(2 * int64_t(mx) - left), clamp32(2 * int64_t(my) - top)};
}

std::optional<Pnt> mouse_autoscroll_step(QPoint pointer, int32_t right, int32_t bottom) {
    if (pointer.x() < 0) return Pnt{-autoscroll_units, 0};
    if (pointer.x() > right) return Pnt{autoscroll_units, 0};
    if (pointer.y() < 0) return Pnt{0, -autoscroll_units};
    if (pointer.y() > bottom) return Pnt{0, autoscroll_units};
    return std::nullopt;
}

}  // namespace vp
