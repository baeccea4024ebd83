// Grouping and ungrouping the marked shapes. A group is a set of shape
// records that share one shape id and all carry the group flag (bit 0x20
// of FillPen); there is no record for the group itself.
#pragma once

#include <cstdint>

namespace vp {

struct ObjectsContext;

// Mode 1 groups, mode 0 ungroups; any other mode only marks the document
// changed. Grouping removes the group frames and the provisional shapes
// (kind 0), then gives the first record of the current level of each
// marked id one new id with the flag, moved to the end of the shape table
// in the order of the marks. Ungrouping gives every record of each marked
// id an id of its own without the flag, moved to the end, then removes the
// group frames with their marks. Afterwards no shape is marked (the marks
// of objects and links stay), the view is repainted and the document is
// changed; no undo step is made.
void mark_group_shapes(ObjectsContext& p, int32_t mode);

}  // namespace vp
