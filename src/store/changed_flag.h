// The document-changed flag: whether the open document differs from its
// file. It is not set by the edits: it follows the document's tables. The
// document counts as changed exactly when the records a save would write
// differ from those it was loaded with or last saved (objects, links,
// shapes, points, formula values, clusters and the parameters that are the
// document's content), so that no edit can forget to mark it, a write that
// leaves a record as it was marks nothing, and an edit taken back by hand
// or by Undo leaves the document unchanged again. Not compared: what a save
// drops (the sequence entries and links, the plain-text cache, zero cluster
// codes, the transient parameters, font faces equal to their defaults, the
// rubber band and group frames of the marks), the parameters the program
// computes afresh from the records (the format release, the range of levels
// in use, the counts of objects and links), and the place of an object's
// text window, which its record remembers without it being a change of the
// document, as the view position is none. Nor is what an open dialog sets
// live until its OK (the print preview's zoom, a background tried in its
// dialog): the parameters are compared as the open dialogs' Cancels would
// leave them, as a save writes them (store/held_params.h).
// Parameters and points are compared as sets: they are found by key and by
// place, and where they stand in their lists carries nothing.
//
// Two changes are not in the tables yet and mark the document by hand: the
// typing in an object's text window, whose text reaches the object only
// when the window closes (file_note_unstored_text, given up again once the
// windows holding such typing have closed), and a file converted from an
// older format, which asks to be saved (file_mark_document_changed).
//
// The tables and the marks signal every write (store/notifier.h); after the
// event that wrote them the store compares what changed and announces, at
// this one place, change_flag when the flag turned and what follows the
// tables written: the view's repaint, the status counts, the level range,
// the sequence display (doc_settle_changes).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vp {

struct StoreContext;

// What the flag compares with: for each table a save writes, a digest of
// each record it writes, in table order, as the document was loaded or
// last saved, and the last comparison of the table.
struct SavedImage {
    static constexpr size_t table_count = 9;  // j b s p q f x xy c
    struct Table {
        std::vector<uint64_t> records;
        uint64_t compared_generation = 0;  // the table's generation at the last comparison
        bool differs = false;
    };
    std::array<Table, table_count> tables;
};

struct DocumentChangedFlag {
    // The document as it was loaded or last saved (mutable: a comparison
    // is brought up to date when the flag is read).
    mutable SavedImage saved;
    // A change the tables do not hold yet (file_mark_document_changed).
    bool marked = false;
    // Typing in an object's text window that has not reached its object.
    bool unstored_text = false;
    // The value last announced.
    bool announced = false;
    // How often the flag turned from clear to set.
    uint64_t marks = 0;
    // A comparison waits for the event loop.
    bool settle_pending = false;
};

// Takes the document as it stands as the one in its file: after a load,
// a save, or a write of the document's file from elsewhere. Clears the flag
// and announces change_flag when it turned.
void file_clear_document_changed(StoreContext& p);
// Marks the document changed by a change its tables do not hold yet (see
// above), until it is saved or loaded again; announces change_flag.
void file_mark_document_changed(StoreContext& p);
// Whether an object's text window holds typing that its object does not
// hold yet; announces change_flag when the flag turned.
void file_note_unstored_text(StoreContext& p, bool unstored);
// Whether the document differs from its file: compares the tables written
// since the last comparison.
bool file_document_changed(const StoreContext& p);
// How many times the flag has turned from clear to set in this run.
uint64_t file_document_change_marks(const StoreContext& p);

// Compares the tables written since the last comparison and announces what
// followers need: change_flag when the flag turned; change_content and
// change_drawing when the document was written, change_items and
// change_layout when its objects or links were, change_levels when its
// objects or shapes were; change_marks and change_drawing when the marks
// were. Runs after every event that wrote the tables; a test without an
// event loop may call it.
void doc_settle_changes(StoreContext& p);
// Called by the tables' change logs: makes sure doc_settle_changes runs
// once the current event is over.
void doc_note_table_change(StoreContext& p);

// The digests of the records of each table a save writes, in table order
// (exposed for the tests and the benchmarks).
SavedImage doc_saved_image(const StoreContext& p);

}  // namespace vp
