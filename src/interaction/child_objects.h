// Child objects from text lines: the one place where text becomes diagram
// objects. The text windows (plain and rich), the label box, the checklist
// and the Random Words dialog hand their lines to seq_create_children.
//
// With a parent, each paragraph becomes one object linked from the parent,
// and the parent's children are then laid out by its cluster code (as a
// right tree when it has none) as one undo step "Cluster Layout". A
// paragraph is a heading line of 1 to 63 characters with the body lines of
// 64 characters or more after it (empty lines inside a body stay in the
// text); the label is the heading's first 30 characters, the text the rest
// of the heading followed by the body. Without a parent every non-empty
// line becomes an object of its own near the mouse pointer, unlinked.
//
// The lines come in reverse reading order, the last line of the text first,
// as the text splitter delivers them (split at the line feed, a trailing CR
// stripped from each piece). New objects get the action Open Hypertext, and
// the object defaults keep it afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vp {

struct InteractionContext;

// Creates the objects and links from the lines (last line first) and lays
// out the parent's cluster. False when an object cannot be placed (the
// parent was not drawn by the last paint, or there is no view) or the
// layout finds no children; what was made before stays. Every call ends:
// each round consumes at least one line.
bool seq_create_children(InteractionContext& p, uint16_t parent, std::vector<std::string> lines);

// Consumes one paragraph from line and the lines after it (rest, count
// lines in all after line, acc the body gathered so far, "" at the start)
// and creates its object: with a parent at the right of the parent's drawn
// rectangle, 100 units lower for each of the count lines; without one at
// the mouse pointer. Answers the lines not consumed; nothing when the object
// cannot be placed.
std::optional<std::vector<std::string>> view_objects_from_lines(InteractionContext& p, uint16_t parent,
                                                                std::string line, std::vector<std::string> rest,
                                                                int32_t count, std::string acc);

// Whether a link starts or ends at the object.
bool seq_object_is_linked(InteractionContext& p, uint16_t id);

}  // namespace vp
