// Operations on the items of one level and on the marks as a whole: marking
// every item of a level, the extent of the marked items as last drawn, the
// first free level, deleting the marked items and clearing a level.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mapping.h"

namespace vp {

struct ObjectsContext;
struct Document;

// Marks every object and every shape record of the level (links and points
// are not marked), one mark per record, after the marks already set.
void mark_level_items(ObjectsContext& p, int32_t level);

// The bounding box (top the largest Y) of the rectangles the last paint drew
// the marked objects of the level in and of the rectangles of the marked
// shapes of the level (the commands ask for the current level); the rubber
// band and group frames are no items and take no part. Nothing when there
// is none.
std::optional<Rct> mark_extent(const ObjectsContext& p, int32_t level);

// The first level from start + 1 up to 250 that holds no object when start
// is 0 or more; else, or when there is none, the first from start down to
// -250. Nothing when every level holds objects.
std::optional<int32_t> level_find_free(const Document& d, int32_t start);

// Removes every marked object with its cluster entry and its links, every
// marked shape and every marked link, then clears all marks. No undo step.
void mark_delete(ObjectsContext& p);

// Deletes everything on the level as one undo step "Clear Level": its
// objects with their links, its shapes and its points. Leaves nothing marked.
void level_clear(ObjectsContext& p, int32_t level);

}  // namespace vp
