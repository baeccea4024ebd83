#include "store/unmark.h"

#include "store/context.h"
#include "store/notifier.h"
#include "store/view_window_service.h"

namespace vp {

void mark_unmark_all(StoreContext& p) {
    if (p.services.view_window) p.services.view_window->view_redraw_marked();
    p.registry.marked_obj.clear();
    p.registry.marked_shape.clear();
    p.registry.marked_link.clear();
    p.registry.marked_para.clear();
    p.doc.s.remove_all([](const SRec& s) { return shape_is_marking(s); });
    doc_announce(p, change_marks);
}

}  // namespace vp
