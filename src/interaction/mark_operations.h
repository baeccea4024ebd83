// The operations on the marked items that the menu commands, the context
// menus, the view's user events and the mouse gestures share, in one place:
//
//   mark_change_property   one property set on every marked item
//   mark_align_objects, mark_align_shapes, mark_align
//                          the Align commands (and mouse_resize_marked_shape,
//                          the same-size pick of shapes)
//   level_clear            everything on a level, as one undo step
//   mark_connect, mark_create_link
//                          links between the marked objects, by pattern
//   mark_create_object_at, mark_create_text_object_at
//                          a new object at a diagram point
//   mark_delete            the marked items removed
//   seq_resequence_marked  the marked objects moved to the end of the tables
//
// and the checks and helpers they use. Every operation reads the marks as
// they stand (marking order) and leaves them as its comment says.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marking/change_property.h"
#include "marking/level_items.h"
#include "marking/marked_items.h"
#include "platform/mapping.h"

namespace vp {

struct Document;
struct InteractionContext;

// ---- aligning

// The Align command (menu id 10859..10864): the marked objects drawn on the
// current level and the marked shapes are lined up along the side or middle
// of their common extent, as one undo step "Align", and the view repaints.
// With nothing marked the note "First mark two or more Objects or Shapes"
// is shown and nothing changes.
void mark_align(InteractionContext& p, int32_t menu_id);

// ---- links

// The connect patterns (the parameter of the view's connect event).
inline constexpr int32_t connect_pattern_pair = 0;      // A->B, asked for with more than two
inline constexpr int32_t connect_pattern_star_out = 1;  // A->B, A->C, ...
inline constexpr int32_t connect_pattern_chain = 2;     // A->B, B->C, ...
inline constexpr int32_t connect_pattern_star_in = 3;   // B->A, C->A, ...

// The link's arrowhead-kind bits of the flag word: 0 gives 0, 1 gives 64,
// 2 gives 1024; nothing for another kind.
std::optional<int32_t> mouse_arrow_style_bits(int32_t kind);

// Whether a link from `from` to `to` exists; when one does, the error box
// "A Link already exists" is shown and the view repainted first. A link the
// other way does not count.
bool mouse_link_exists(InteractionContext& p, uint16_t from, uint16_t to);

// After a link between levels `difference` apart: when fewer lower levels
// are shown than that, asks "Display additional levels?" and on Yes shows
// as many.
void mouse_cross_link_question(InteractionContext& p, int32_t difference);

// Whether a chain of links leads from `from` to `to`, or from is to: depth
// first along the outgoing links, never through an object twice, so that it
// ends on every diagram, loops included. targets(id) gives the to-ids of the
// links that start at id, in link-table order (nullptr for none); the
// document's form reads them from its link table.
using LinkTargetsFn = std::function<const std::vector<uint16_t>*(uint16_t)>;
bool seq_link_path_exists(uint16_t from, uint16_t to, const LinkTargetsFn& targets);
bool seq_link_path_exists(const Document& d, uint16_t from, uint16_t to);

// One new link from `from` to `to` with the link defaults, the toolbox's
// route and line width and the drawing colour: refused with "A Link already
// exists" when that link exists, silently when from is to; warns "Closed
// loop created (warn only)" when the loop warning is on and the link closes
// a loop. With count 2 and "Always create Label" on, the label box opens on
// the new link. True when a link was added. Records no undo step.
bool mark_create_link(InteractionContext& p, uint16_t from, uint16_t to, int32_t count);

// Links the marked objects (count of them, repeats counted) by the pattern,
// in marking order, as one undo step "Create Link" that holds only the new
// links and the number of lower levels shown when the user chose to see
// more; the pair pattern asks which pattern to use when more than two are
// marked, and a Cancel there records no step. Leaves nothing marked.
void mark_connect(InteractionContext& p, int32_t pattern, int32_t count);

// The view's connect command: with fewer than two marked objects the note
// "Mark two or more Objects to link"; otherwise every other mark and the
// temporary shapes go and mark_connect runs.
void view_connect_marked(InteractionContext& p, int32_t pattern);

// ---- objects

// The first of (x, y), (x + 30, y - 30), (x + 60, y - 60), ... at which no
// object of any level stands exactly.
Pnt mouse_free_spot(const Document& d, int32_t x, int32_t y);

// Whether the name ends exactly (case counts) in ".bmp", ".wmf" or ".ico".
bool mouse_is_picture_file(const std::string& name);

// The shape, action and text of a new object from the toolbox's object
// shape, the default action and the file name: an existing picture file
// becomes a picture with No Action, an existing folder a folder object that
// opens it; the Picture button, the two navigation icons and any other
// shape as their rules say. The file name is the object's text as the
// document stores it (formats/codec.h, path_from_stored).
struct FileObject {
    int32_t shape = 0;
    int32_t action = 0;
    std::string text;
    friend bool operator==(const FileObject&, const FileObject&) = default;
};
FileObject mouse_file_object(InteractionContext& p, int32_t tool_shape, int32_t default_action,
                             const std::string& file_name);

// A new object on the current level at the free spot from (x, y), snapped to
// the object grid, with the object defaults, the toolbar's colour and what
// mouse_file_object makes of file_name. With box_mode 1 the label box opens
// on it and completes the undo step "Create Object"; without a label box the
// step is completed here. Answers the new object's id; nothing is marked
// afterwards. A spot beyond the diagram's reach makes nothing: it is
// reported and the answer is 0.
uint16_t mark_create_object_at(InteractionContext& p, const std::string& label, int32_t x, int32_t y,
                               const std::string& file_name, int32_t box_mode);

// The same with box_mode 0 for an object whose text is given: the text is
// the object's text as it stands, never taken for a file name (a tool that
// makes its own text, such as the picture button, keeps it).
uint16_t mark_create_text_object_at(InteractionContext& p, const std::string& label, int32_t x, int32_t y,
                                    const std::string& text);

// ---- order

// Moves the first link into each marked object, then each marked object, to
// the end of its table, in marking order, as one undo step ("Re-sequence
// Marked"); the marks stay as they were.
inline constexpr std::string_view step_name_resequence = "Re-sequence Marked";
void seq_resequence_marked(InteractionContext& p);

}  // namespace vp
