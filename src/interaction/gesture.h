// The gesture record: the one record (drag_ of the view state) that ties a
// press, the moves and the release of one mouse gesture together, the
// auto-scroll marks (bumping_) that skip the feedback after the view has
// scrolled itself, and the arithmetic of handles, resizing and auto-scroll
// steps the gestures share. The arithmetic takes its inputs as values and
// is tested without a view.
#pragma once

#include <QPoint>

#include <cstdint>
#include <optional>

#include "platform/mapping.h"
#include "store/view_state.h"

namespace vp {

// Gesture kinds (there is no kind 2).
inline constexpr int32_t dragkind_move_objects = 1;
inline constexpr int32_t dragkind_pan = 3;
inline constexpr int32_t dragkind_resize = 4;
inline constexpr int32_t dragkind_link = 5;
inline constexpr int32_t dragkind_plot_points = 6;
inline constexpr int32_t dragkind_erase_points = 7;
inline constexpr int32_t dragkind_move_label = 8;

// What the press was on (the record's code) where no hit code says it: a
// new link drawn from an object, and the corner of a new shape.
inline constexpr int32_t dragcode_new_link = 11;
inline constexpr int32_t dragcode_new_shape_corner = 5;

// A record from its fields: kind, code, ids, extra, start box, current box
// and press point.
DragRec drag_record(int32_t kind, int32_t code, uint16_t id1, uint16_t id2, int32_t extra, const Rct& start,
                    const Rct& current, Pnt press);
inline Rct drag_start_box(const DragRec& d) { return Rct{d.l1, d.t1, d.r1, d.b1}; }
inline Rct drag_current_box(const DragRec& d) { return Rct{d.l2, d.t2, d.r2, d.b2}; }
inline Pnt drag_press_point(const DragRec& d) { return Pnt{d.x, d.y}; }
inline void drag_set_current_box(DragRec& d, const Rct& r) { d.l2 = r.left, d.t2 = r.top, d.r2 = r.right, d.b2 = r.bottom; }

// Starts a gesture: the record replaces whatever an earlier gesture left,
// so the table never holds more than one.
void mouse_start_gesture(ViewState& v, const DragRec& d);
// Ends every gesture: the table is emptied.
void mouse_end_gesture(ViewState& v);
// The record of the running gesture, a copy; nothing while none runs.
std::optional<DragRec> mouse_gesture(const ViewState& v);
// Rewrites the running gesture's record; false, changing nothing, when no
// gesture runs or the kinds differ (a move never changes the kind).
bool mouse_update_gesture(ViewState& v, const DragRec& d);

// The view has scrolled itself: the next three feedback steps draw nothing.
void mouse_note_autoscroll(ViewState& v);
// One feedback step has been completed: one auto-scroll mark less.
void mouse_consume_bumping(ViewState& v);

// The point of a handle on each of two boxes: 1 (left, top), 2 the middle
// of the top edge, 3 (right, top), 4 the middle of the right edge, 5
// (right, bottom), 6 the middle of the bottom edge, 7 (left, bottom), 8 the
// middle of the left edge, 9 the centre; a handle above 100 stands for the
// handle 100 less. Middles truncate toward zero; each box gives its own.
struct HandlePoints {
    Pnt first, second;
    friend bool operator==(const HandlePoints&, const HandlePoints&) = default;
};
HandlePoints mouse_handle_point(int32_t handle, const Rct& box1, const Rct& box2);

// The box after its handle was dragged from the press point to the pointer:
// handles 1..8 move that corner or edge to the pointer, 9 moves the whole
// box; an object's handles 101..108 scale the box about its centre by the
// ratio of the pointer's and the press point's distances from it, so that
// the object keeps its proportions (a press at the very centre leaves the
// box as it is).
Rct mouse_resize_by_handle(int32_t handle, Pnt press, Pnt pointer, const Rct& box);

// The auto-scroll step for a pointer at (x, y) in client pixels of a client
// area (0, 0, right, bottom): 60 units toward the side it left, one axis at
// a time, the horizontal one first; nothing while it is inside (the right
// and bottom edges count as inside).
std::optional<Pnt> mouse_autoscroll_step(QPoint pointer, int32_t right, int32_t bottom);

}  // namespace vp
