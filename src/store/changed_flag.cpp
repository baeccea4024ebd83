#include "store/changed_flag.h"

#include "store/context.h"
#include "store/notifier.h"

namespace vp {

void file_set_document_changed(StoreContext& p) {
    p.document_changed.changed = true;
    ++p.document_changed.marks;
}

void file_mark_document_changed(StoreContext& p) {
    file_set_document_changed(p);
    if (p.document_changed.batches > 0) p.document_changed.announce_due = true;
    else doc_announce(p, change_flag);
}

ChangedMarks::ChangedMarks(StoreContext& p) : p_(p) { ++p_.document_changed.batches; }

ChangedMarks::~ChangedMarks() {
    DocumentChangedFlag& f = p_.document_changed;
    if (--f.batches > 0 || !f.announce_due) return;
    f.announce_due = false;
    doc_announce(p_, change_flag);
}

void file_clear_document_changed(StoreContext& p) { p.document_changed.changed = false; }

bool file_document_changed(const StoreContext& p) { return p.document_changed.changed; }

uint64_t file_document_change_marks(const StoreContext& p) { return p.document_changed.marks; }

}  // namespace vp
