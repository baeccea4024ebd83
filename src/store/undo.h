// One step of undo and one of redo.
//
// An undoable change follows one protocol: mark the items about to change,
// take the snapshot doc_edit_op(edit_snapshot) (their before_ copies), change
// the document, mark any item the change created, and close the step with
// doc_commit_undo(name) (their after_ copies). An UndoStep object keeps it:
// made, it takes the snapshot; commit(name) closes the step. Cut, Delete, Clear and Paste
// record their steps themselves. Undo and Redo move the document between the
// two states of the last step and can alternate over it any number of times:
// Undo gives back the records as they stood before the step, in their
// places, and Redo as the step left them, so that the file saved after each
// is the file before and after the step, byte for byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "store/records.h"
#include "store/undo_state.h"

namespace vp {

struct Document;
struct StoreContext;
struct UndoState;

// Step names with effects of their own in Undo and Redo.
inline constexpr std::string_view step_name_move_object = "Move Object";
inline constexpr std::string_view step_name_change_para = "Change Para";

// Copies of the records of the marked items, in the order of a snapshot:
// each marked object's records followed by its cluster codes, the records
// of every marked shape id, of every marked link and of every marked
// parameter.
std::vector<DocRecord> doc_marked_records(const StoreContext& p);
// Appends the same copies to a table of records.
void doc_copy_marked_records(const StoreContext& p, FactTable<DocRecord>& to);
// Notes, right after the snapshot, where each object, link, shape,
// parameter and cluster code the step keeps stands in its table, so that
// Undo of the step puts each back in its place instead of at the front of
// its table.
void doc_keep_places(StoreContext& p);
// Notes, as the step is recorded, where each record of `after` stands, so
// that Redo puts each back where the step left it.
void doc_keep_after_places(StoreContext& p);
// A record a step keeps, where it stands in its table; none for the kinds
// that have no place of their own (points, texts, formula values).
using PlacedRecord = std::variant<std::monostate, const JRec*, const BRec*, const SRec*, const PRec*, const CRec*>;
// Where each of the records stands, in the form Undo puts them back by:
// before another of them, before a record with a key, or last.
std::vector<UndoPlace> doc_places_of(const Document& d, const std::vector<PlacedRecord>& records);

// The snapshot (edit_snapshot): before_ copies of the marked items with
// their places. The step recorded until now goes aside while the snapshot
// is open; it comes back when the commit finds that nothing changed, and
// goes when another step is recorded.
void doc_take_snapshot(StoreContext& p);

// Closes the step opened by the snapshot: appends after_ copies of the marked
// objects (with their cluster codes), shapes, links and parameters, and of
// what became of the items marked at the snapshot that are no longer
// marked, with their places. Then it takes out of the step every record
// that is the same before and after, in every field and in its place: the
// step holds exactly what changed. A step that changed nothing is not
// recorded, and the step before stays to be undone; any other is recorded
// (step_change, name) and refreshes the toolbar buttons.
void doc_commit_undo(StoreContext& p, const std::string& name);
// Ends an open snapshot when a step is recorded: the step before it is no
// longer kept.
void doc_close_snapshot(UndoState& u);
// Adds to the open snapshot the items marked now that it does not keep yet.
void doc_join_snapshot(StoreContext& p);
// Adds to the open step the items marked now that it does not keep yet as
// items its change created: Undo takes them away, Redo puts them back.
void doc_join_created(StoreContext& p);
// Adds a copy of a record, as it stands now, to the open snapshot, with its
// place: for the records a step keeps that are no marked items.
void doc_keep_before(StoreContext& p, const DocRecord& rec);
// The open step keeps the whole table of formula values, of points or of
// the document's values (q_), as it stands now and as it stands at the
// commit, so that Undo and Redo give it back record for record in its
// order: for a step that computes the formulas again, removes points or
// sets a value. Nothing when no step is open or it keeps the table already.
// A table that the step leaves as it was goes from the step again at the
// commit.
void doc_keep_formula_values(StoreContext& p);
// The same with the formula values as they stood before the step wrote them
// (records of the table, in its order).
void doc_keep_formula_values_as(StoreContext& p, std::span<const FRec> as_they_were);
void doc_keep_points(StoreContext& p);
void doc_keep_values(StoreContext& p);

// One undoable change, made once the items about to change are marked:
//     UndoStep step(p);   // the snapshot
//     ... change the document, mark what the change created ...
//     step.commit("Align");
// A step left without a commit (other than by an exception) is a fault in
// the caller, caught in debug builds. A step made while another is open
// (a command that runs another one within it) is part of the open one: its
// snapshot adds the items marked now to the open step's, and its commit
// adds the items marked then (those it created) and leaves the recording
// to the open step.
class UndoStep {
public:
    // in_place: Undo puts the records back where they stood, so that the
    // drawing order and the file are as before the step; to_front: at the
    // front of their tables.
    enum Places { to_front, in_place };
    explicit UndoStep(StoreContext& p, Places places = in_place);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    // Closes the step under its name, as doc_commit_undo does.
    void commit(const std::string& name);

private:
    StoreContext& p_;
    bool nested_;
    bool committed_ = false;
    [[maybe_unused]] int exceptions_at_start_;  // read by the assertion alone
};

// Sets the integer parameter as one undo step named "Change Para". Clears
// the selection first.
void doc_set_param_undo(StoreContext& p, int32_t key, int32_t value);

// Undo and Redo of the last step (the common first step of doc_edit_op has
// run before). Nothing when the step cannot be undone or redone.
void doc_undo(StoreContext& p);
void doc_redo(StoreContext& p);

// Item edit_undo: the step name when the step can be undone; item
// edit_redo: "" when it can be redone; nothing otherwise.
std::optional<std::string> doc_undo_menu_state(const UndoState& u, int32_t item);

// The look of the Edit menu's Undo and Redo items.
inline constexpr std::string_view undo_menu_shortcut = "\tCtr+Z";
inline constexpr std::string_view redo_menu_text = "&Redo\tAlt+Z";
struct UndoMenuItems {
    bool undo_enabled = false;
    std::string undo_text;  // "Undo " + step name + "\tCtr+Z"; empty when greyed
    bool redo_enabled = false;
};
UndoMenuItems doc_undo_menu_items(const UndoState& u);

}  // namespace vp
