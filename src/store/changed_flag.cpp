#include "store/changed_flag.h"

#include "store/context.h"
#include "store/toolbar_service.h"

namespace vp {

void file_set_document_changed(StoreContext& p) {
    p.document_changed.changed = true;
    ++p.document_changed.marks;
}

void file_mark_document_changed(StoreContext& p) {
    file_set_document_changed(p);
    if (p.services.toolbar) p.services.toolbar->tbar_refresh_buttons();
}

void file_clear_document_changed(StoreContext& p) { p.document_changed.changed = false; }

bool file_document_changed(const StoreContext& p) { return p.document_changed.changed; }

uint64_t file_document_change_marks(const StoreContext& p) { return p.document_changed.marks; }

}  // namespace vp
