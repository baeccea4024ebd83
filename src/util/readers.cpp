#include "util/readers.h"

#include "util/context.h"

namespace vp {

QWidget* util_main_window() { return util_main_window(util_context().registry); }

QWidget* util_main_window(const Registry& g) {
    const MainInstRec* rec = g.main_inst.first();
    return rec ? rec->window : nullptr;
}

int32_t util_selection_kind(const Registry& g) {
    if (!g.marked_obj.empty()) return selkind_object;
    // Shape id 0, the rubber band or the provisional shape of a drag, only
    // marks; a group frame is marked with its members.
    if (g.marked_shape.first([](const MarkedIdRec& m) { return m.id != 0; })) return selkind_shape;
    if (!g.marked_link.empty()) return selkind_link;
    return selkind_none;
}

int32_t util_selection_kind() { return util_selection_kind(util_context().registry); }

}  // namespace vp
