// What the view's commands ask of the operations on marked items that
// arrange and select them (grouping is marking/group_shapes.h).
#pragma once

#include <cstdint>

#include "platform/mapping.h"

namespace vp {

class MarkCommandsService {
public:
    virtual ~MarkCommandsService() = default;
    // Marks every item of the kind that the Edit menu id names.
    virtual void mark_select_all(int32_t menu_id) = 0;
    // The bounding box of the positions of the marked objects of the
    // current level.
    virtual Rct mark_objects_extent() = 0;
    // Puts the marked objects in one row (ratio below 1) or one column.
    virtual void mark_distribute(double ratio, int32_t count) = 0;
    // The area in which Randomize scatters the marked objects.
    virtual Rct mark_randomize() = 0;
};

}  // namespace vp
