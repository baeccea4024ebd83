#include "util/readers.h"

#include "util/context.h"

namespace vp {

QWidget* util_main_window() {
    const MainInstRec* rec = util_context().registry.main_inst.first();
    return rec ? rec->window : nullptr;
}

int32_t util_selection_kind(const Registry& g) {
    if (!g.marked_obj.empty()) return selkind_object;
    if (!g.marked_shape.empty()) return selkind_shape;
    if (!g.marked_link.empty()) return selkind_link;
    return selkind_none;
}

int32_t util_selection_kind() { return util_selection_kind(util_context().registry); }

}  // namespace vp
