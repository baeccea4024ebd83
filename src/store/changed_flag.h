// The document-changed flag: whether the open document differs from its
// file. An announcement of change_modified sets it (store/notifier.h);
// saving and loading clear it.
#pragma once

#include <cstdint>

namespace vp {

struct StoreContext;

struct DocumentChangedFlag {
    bool changed = false;
    // How often the flag was set: a dialog that takes its own changes back
    // on Cancel tells by it whether anything else marked the document too.
    uint64_t marks = 0;
};

// Sets the flag and announces nothing: the quiet writers (a drag, a
// freehand point, loading) repaint what they changed themselves.
void file_set_document_changed(StoreContext& p);
// Clears the flag; refreshes nothing.
void file_clear_document_changed(StoreContext& p);
// Whether the flag is set.
bool file_document_changed(const StoreContext& p);
// How many times the flag has been set in this run.
uint64_t file_document_change_marks(const StoreContext& p);

}  // namespace vp
