// The sequence builder: puts the objects of the document into one numbered
// reading order along their links, from the start object of the Sequence
// Settings (document parameter 216).
//
// A rebuild (seq_start) removes the old entries and temporary links, sorts
// the objects by the chosen direction, lays out the clusters, joins each
// chain end that has no outgoing link to the nearest free object of its
// level by a temporary sequence link (route 16, never saved), and numbers
// the objects depth-first from the heads of link chains: each object at its
// first visit, so a cycle ends where it meets a numbered object. The
// entries obj_seq_ stand newest first, numbered N..1, with a seed entry
// (0, 0, "0") last. The object records are reordered (the start object
// first) and the view repaints; no undo step is taken.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

struct Document;
struct SequenceContext;

// Rebuilds the sequence. Without a start object (and with other than one
// object in the document) it shows "Starting Object not defined", opens the
// Sequence Settings and leaves the earlier entries as they were.
void seq_start(SequenceContext& p);

// Rebuilds the sequence when its numbers are shown (menu item 10821).
void seq_refresh_if_shown(SequenceContext& p);

// Whether the object takes part: not flagged "No Print/Seq" and passing the
// colour and level filters of the Sequence Settings.
bool seq_object_qualifies(const SequenceContext& p, uint16_t id);

// The presort key of a position for the direction (dx, dy): the integer
// dx * x + dy * y + 10000 right-aligned in five characters, then the id.
// Keys of values beyond five digits are wider; they still sort by value.
std::string seq_direction_key(int32_t dx, int32_t dy, int32_t x, int32_t y, uint16_t id);

}  // namespace vp
