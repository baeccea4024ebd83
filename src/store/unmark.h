// Removing every mark.
#pragma once

namespace vp {

struct StoreContext;

// Repaints the marked items, then removes every mark of objects, shapes,
// links and parameters, and every marking record among the shapes: the
// shapes of kind 0 (the marked region among them), the group frames (kind
// 25) and any shape record with id 0.
void mark_unmark_all(StoreContext& p);

}  // namespace vp
