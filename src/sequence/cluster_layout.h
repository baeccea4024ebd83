// Cluster layout: an object whose cluster code names a layout places the
// objects its links point to (its children, on the level the view shows)
// on a ring around it or in a tree beside it.
//
//   codes 1 Ellipse, 2 Circle, 7 Star      a ring from the start child on
//                                          (the ellipse halves the vertical
//                                          offsets; on a star, and for a
//                                          child with links of its own,
//                                          every child keeps its distance)
//   codes 3 Right tree, 4 Left tree        a column from the topmost child
//   codes 5 Bottom tree, 6 Top tree        a row from the leftmost child
//   codes 0 (Manual), 8 Arbitrary          no layout
//
// The children are collected into the view state's work list branch_ with
// a key of their bearing from the parent (three digits, "000" to "360",
// counter-clockwise from +X) and their id, and placed in key order. A
// placed child's object record moves to the end of the object table and the
// first link into it to the end of the link table, so that the sequence
// builder meets the children in the order of the layout. A child with a
// cluster code of its own keeps its place. The layout records no undo step
// and does not mark the document changed: the callers do.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "objects/object_tables.h"  // the cluster codes

namespace vp {

struct SequenceContext;
struct ViewState;

// The bearing of point 2 seen from point 1 in whole degrees, as three
// digits: "000" straight right, "090" straight up (diagram Y grows upward),
// "180" also for two equal points, and "360" just below the +X axis.
std::string seq_bearing_text(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// A bearing of 180 or more as its negative counterpart (200 gives -160).
int32_t seq_signed_bearing(int32_t bearing);

// k * 360 / n rounded to the nearest integer, halves away from zero.
int32_t seq_ring_step(int32_t k, int32_t n);

// Mirrors the child's first work-list entry that lies strictly on the sign
// side of the vertical line X = x0 (of the horizontal line Y = y0) across
// it; the entry keeps its other coordinate and its key and moves to the end
// of the work list. Nothing changes when there is no such entry.
void seq_mirror_branch_x(ViewState& v, int32_t sign, uint16_t child, int32_t x0);
void seq_mirror_branch_y(ViewState& v, int32_t sign, uint16_t child, int32_t y0);

// The start child of a layout from the work list: for rings the given child
// when not 0, else the child nearest in bearing to the "Starting Pos" side
// of the Sequence Settings; for columns the topmost child, for rows the
// leftmost. Nothing when none can be chosen or the code has no layout.
std::optional<uint16_t> seq_cluster_start_child(const SequenceContext& p, int32_t code, uint16_t given);

// Lays out the children of the object by its cluster code from the start
// child (0: the layout chooses it) and repaints the whole view. True at once
// for the codes 0 and 8; false, with nothing changed, when the object is
// missing, has no children or no start child can be chosen.
bool seq_arrange_cluster(SequenceContext& p, uint16_t id, uint16_t start_child);

// Lays out every object's cluster, in object-table order; failures pass.
// Settled (below): laying out again changes nothing.
void seq_arrange_all_clusters(SequenceContext& p);

// Runs pass, a layout of clusters, until the places and the table order it
// gives are those it starts from. One layout places the children by the
// order of their bearings, and the places it gives can order them otherwise
// (a column aligns left edges, and bearings are taken from centres), so a
// second layout could undo part of the first: the sequence and its outline
// would then depend on how often the layout ran since the document was
// opened. A settled layout is a function of the document. Should the
// passes come round in a cycle, the layout stops at the state of the cycle
// whose fingerprint is smallest, which each later layout reaches again.
void seq_settle_layout(SequenceContext& p, const std::function<void()>& pass);

// Lays out the cluster of the object's parent (the from-object of the first
// link into it) starting from the object; true when no link ends at it.
bool seq_arrange_parent_cluster(SequenceContext& p, uint16_t id);

}  // namespace vp
