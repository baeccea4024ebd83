// The Edit operations on the marked items: the undo snapshot before a
// change, Cut, Copy, Paste, Delete, Undo, Redo and Clear of the whole
// document, all through one entry selected by a code.
//
// The codes mark the document changed by what they write to its tables
// (store/changed_flag.h): Copy, which writes nothing there, marks nothing.
// Copy puts the marked items on the clipboard in the private
// format (store/clipboard.h) and nothing else; Cut and Delete remove them
// and keep them in the undo record; Clear moves the whole document into the
// undo record. Paste is in store/paste.h, Undo, Redo and the commit that
// closes a snapshot in store/undo.h.
#pragma once

#include <cstdint>
#include <string>

#include "formats/command_ids.h"

namespace vp {

struct StoreContext;

// Edit codes.
inline constexpr int32_t edit_cut = 1;
inline constexpr int32_t edit_copy = 2;
inline constexpr int32_t edit_paste = 3;
inline constexpr int32_t edit_delete = 4;
inline constexpr int32_t edit_clear = 5;
inline constexpr int32_t edit_snapshot = 7;
inline constexpr int32_t edit_undo = 9;
inline constexpr int32_t edit_redo = 10;

// Step codes kept in last_do_, and the names of the steps the store records
// itself.
inline constexpr int32_t step_cut = 1;
inline constexpr int32_t step_paste = 3;
inline constexpr int32_t step_delete = 4;
inline constexpr int32_t step_clear = 5;
inline constexpr int32_t step_change = 8;
inline constexpr const char* step_name_cut = "Cut";
inline constexpr const char* step_name_paste = "Paste";
inline constexpr const char* step_name_delete = "Delete";
inline constexpr const char* step_name_clear = "Clear";

// Runs the operation of the code. False for a code without an operation,
// for a Copy or Cut whose clipboard write failed, and for a Paste that
// pasted nothing because of a fault (store/paste.h).
bool doc_edit_op(StoreContext& p, int32_t code);

// Marks every link that starts at the object, then every link that ends at
// it, each in link-list order and only when it is not marked yet.
void doc_mark_object_links(StoreContext& p, uint16_t id);

// Removes, in point-list order, every point of the level inside the
// rectangle (bounds included, each pair in either order); with keep_in_undo
// each removed point is also appended to before_.
void doc_take_level_points(StoreContext& p, bool keep_in_undo, int32_t level, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);

// Replaces last_do_ by the step, sets can_undo_ and removes can_redo_:
// recording a step ends the chance to redo the one before. The step's change
// is made by then: the step and the levels in use are announced
// (change_undo, change_levels).
void doc_record_step(StoreContext& p, int32_t code, const std::string& name);

}  // namespace vp
