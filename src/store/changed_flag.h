// The document-changed flag: whether the open document differs from its
// file. The store's writers set it; saving and loading clear it.
#pragma once

#include <cstdint>

namespace vp {

struct StoreContext;

struct DocumentChangedFlag {
    bool changed = false;
    // How often the flag was set: a dialog that takes its own changes back
    // on Cancel tells by it whether anything else marked the document too.
    uint64_t marks = 0;
    // Marks made while a ChangedMarks batch is open, to be announced once
    // at its end.
    int batches = 0;
    bool announce_due = false;
};

// Sets the flag; refreshes nothing.
void file_set_document_changed(StoreContext& p);
// Sets the flag, then refreshes the toolbar buttons, whose Save button shows
// the changed state.
void file_mark_document_changed(StoreContext& p);
// Clears the flag; refreshes nothing.
void file_clear_document_changed(StoreContext& p);
// Whether the flag is set.
bool file_document_changed(const StoreContext& p);
// How many times the flag has been set in this run.
uint64_t file_document_change_marks(const StoreContext& p);

// While it lasts, file_mark_document_changed sets the flag and leaves the
// refresh to its end, once: a computation that rewrites thousands of
// records (a compute pass, the critical path's labels) refreshes the
// toolbar once instead of once a record.
class ChangedMarks {
public:
    explicit ChangedMarks(StoreContext& p);
    ~ChangedMarks();
    ChangedMarks(const ChangedMarks&) = delete;
    ChangedMarks& operator=(const ChangedMarks&) = delete;

private:
    StoreContext& p_;
};

}  // namespace vp
