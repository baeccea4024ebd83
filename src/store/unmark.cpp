#include "store/unmark.h"

#include "store/context.h"

namespace vp {

void mark_unmark_all(StoreContext& p) {
    // Each mark goes on its own, so that the view repaints only where the
    // marked items stand (the marks note what they lose).
    const auto every = [](const auto&) { return true; };
    p.registry.marked_obj.remove_all(every);
    p.registry.marked_shape.remove_all(every);
    p.registry.marked_link.remove_all(every);
    p.registry.marked_para.clear();
    p.doc.s.remove_all([](const SRec& s) { return shape_is_marking(s); });
}

}  // namespace vp
