#include "store/changed_flag.h"

#include "store/context.h"

namespace vp {

void file_set_document_changed(StoreContext& p) {
    p.document_changed.changed = true;
    ++p.document_changed.marks;
}

void file_clear_document_changed(StoreContext& p) { p.document_changed.changed = false; }

bool file_document_changed(const StoreContext& p) { return p.document_changed.changed; }

uint64_t file_document_change_marks(const StoreContext& p) { return p.document_changed.marks; }

}  // namespace vp
