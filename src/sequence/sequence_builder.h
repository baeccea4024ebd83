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
#include <vector>

namespace vp {

struct Document;
struct SequenceContext;

// Rebuilds the sequence. Without a start object (and with other than one
// object in the document) it shows "Starting Object not defined", opens the
// Sequence Settings and leaves the earlier entries as they were.
void seq_start(SequenceContext& p);

// Rebuilds the sequence when its numbers are shown (menu item 10821).
void seq_refresh_if_shown(SequenceContext& p);

// The proximity window of the temporary links, D = 300 + 50 times
// parameter 317 ("Min. Distance"), in diagram units; no window when 0 or
// less.
int64_t seq_min_distance(const Document& d);

// Why an object that takes part but has no link at all, after a build,
// was joined to no chain by a temporary link: no other object that takes
// part stands on its level within the window; or every one that does
// already has a link coming in (it can take no temporary link), the
// Starting object excepted, which never takes one.
enum class SeqUnjoined { beyond_distance, near_linked_into, near_start };
std::vector<SeqUnjoined> seq_why_unjoined(const SequenceContext& p, const std::vector<uint16_t>& ids);

// Whether the object takes part: not flagged "No Print/Seq" and passing the
// colour and level filters of the Sequence Settings.
bool seq_object_qualifies(const SequenceContext& p, uint16_t id);

// The presort key of a position for the direction (dx, dy): the integer
// dx * x + dy * y + 10000 right-aligned in five characters, then the id.
// Keys of values beyond five digits are wider; they still sort by value.
std::string seq_direction_key(int32_t dx, int32_t dy, int32_t x, int32_t y, uint16_t id);

}  // namespace vp
