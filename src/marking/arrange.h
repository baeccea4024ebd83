// Arranging and selecting the marked objects: the extent of their
// positions, Distribute (one row or one column at equal steps), Randomize
// (scattered over an area) and the select-all commands of the Edit menu.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/mapping.h"

namespace vp {

struct ObjectsContext;

// The extent (left the least X, top the greatest Y) of the positions of the
// marked objects of the level; the empty extent (32000, -32000, -32000,
// 32000) when they all lie on other levels. Nothing when no object is
// marked.
std::optional<Rct> mark_objects_extent(const ObjectsContext& p, int32_t level);

// The axis of a distribution from an extent's height / (width + 0.1): a
// row (h 1) below 1, else a column (v 1).
struct DistributeAxis {
    int32_t h = 0, v = 0;
    friend bool operator==(const DistributeAxis&, const DistributeAxis&) = default;
};
DistributeAxis seq_ratio_flags(double ratio);

// One entry of the Distribute work list: the object, where it stood and its
// sort key (X in a row, -Y in a column, so the leftmost or topmost comes
// first).
struct DistributeEntry {
    uint16_t id = 0;
    int32_t x = 0, y = 0, key = 0;
};

// The work list: each marked object that has a record (any level), in
// marking order.
std::vector<DistributeEntry> mark_distribute_collect(const ObjectsContext& p, int32_t h);

// Places n objects from the work list, smallest key first (ties in list
// order): the i-th (from 0) goes to (x0 + h * i * step, y0 - v * i * step),
// its record stored again at the end of the object table. False when the
// list ran out before n.
bool mark_distribute_place(ObjectsContext& p, std::vector<DistributeEntry>& list, int32_t n, DistributeAxis axis,
                           int32_t step, int32_t x0, int32_t y0);

// Distribute: with two or more marked objects, lines them up along the
// axis that the shape of their extent gives, keeping the leftmost (row) or
// topmost (column) in place, at equal steps (truncated) over the span of
// their keys. Records no undo step: the caller brackets it.
void mark_distribute(ObjectsContext& p, int32_t level);

// The area Randomize scatters into: the rectangle of the first shape with
// id 0 (the provisional shape of a drag), else the extent of the marked
// objects grown by 90 on every side. Nothing without either, or when the
// area has no width or no height.
std::optional<Rct> mark_randomize_area(const ObjectsContext& p, int32_t level);

// Randomize: each marked object of the level goes to a random place inside
// the area (left edge and bottom edge included, right and top excluded),
// stored again at the end of the object table. Records no undo step: the
// caller brackets it.
void mark_randomize(ObjectsContext& p, int32_t level, const Rct& area);

// Marks every object (menu 10766), link (10767) or shape record (10768) of
// the document, or every object and shape of the level and every link
// between two objects of the level (10769), one mark per record, after the
// marks already set. Marks the document changed whatever the menu id.
void mark_select_all(ObjectsContext& p, int32_t menu_id, int32_t level);

}  // namespace vp
