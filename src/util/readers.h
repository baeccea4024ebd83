// Readers of the global registry: the main window, the marked objects,
// shapes and links, and the selection kind that tells what is marked.
#pragma once

#include <cstdint>

#include "util/registry.h"

class QWidget;

namespace vp {

// The main frame window; nullptr while none is recorded (as before it is
// created).
QWidget* util_main_window();
QWidget* util_main_window(const Registry& g);

// The marked objects, shapes and links, each in the order in which they were
// marked; ranges for range-for that stay valid while the marks change.
inline auto util_marked_objects(const Registry& g) { return g.marked_obj.each(); }
inline auto util_marked_shapes(const Registry& g) { return g.marked_shape.each(); }
inline auto util_marked_links(const Registry& g) { return g.marked_link.each(); }

// What is marked, tested in this order: an object, a shape, a link.
enum : int32_t { selkind_none = 0, selkind_object = 1, selkind_link = 2, selkind_shape = 3 };
int32_t util_selection_kind(const Registry& g);
int32_t util_selection_kind();

}  // namespace vp
