// The label boxes of the links drawn in the last paint: placing a link's
// label on its route, drawing it, and the queries that hit tests, marking
// and the analyses make between paints.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "links/links_state.h"
#include "platform/mapping.h"

namespace vp {

struct LinksContext;
class DrawContext;

// The label cells the Link Properties dialog names.
inline constexpr int32_t link_label_above = 36;
inline constexpr int32_t link_label_center = 46;
inline constexpr int32_t link_label_below = 56;

// A link's label cell and colour index from its flags and its colour and
// position word; a stored cell 0 means "Below" with flag bit 9, else "Above".
struct LinkLabelPlace {
    int32_t cell = link_label_above;
    int32_t colour = 0;
    friend bool operator==(const LinkLabelPlace&, const LinkLabelPlace&) = default;
};
LinkLabelPlace link_unpack_label(int32_t flags, uint32_t pos_colour);

// The top left reference point of a label in cell (1..100) around the
// anchor: (px - 175 + 35 * column, py + 190 - 35 * row).
Pnt link_label_reference(int32_t cell, Pnt anchor);

// What link_store_label_box is given.
struct LinkLabelInput {
    uint16_t from = 0, to = 0;
    int32_t route = 0;
    std::string_view text;
    int32_t label_len = 0;  // 0: no label drawn
    double len = 0;         // distance between the ends
    double inv_len = 0;     // 1 / (len + 0.01)
    Pnt e1, e2;             // e2 not snapped
    int32_t tilt = 0;
    int32_t cell = link_label_above;
    int32_t multiline = 0;
    int32_t curvature = 0;
    bool draw_label = true;  // false: recorded only (off the screen, or too small to read)
    bool label_shown = true;  // false: too small to read, so its text is not on the screen at all
    bool record = true;       // false: the paint keeps the last paint's record of the link
    bool record_in_front = false;  // the record goes before every other in drawing order
    uint32_t record_into = 0;      // a slot: the record replaces the link's record there
};

// Records the link in the label cache (unless record is off) and, when label_len is not 0 and
// draw_label is set, draws the label with the font, text colour and
// background in force. Answers the slot of the record, 0 when none was made.
uint32_t link_store_label_box(LinksContext& p, DrawContext& dc, const LinkLabelInput& in);
// Whether a diagram point lies on the drawn text of the record's label.
bool link_label_text_at(const LabelPtRec& r, Pnt at);
// Empties the label cache.
void link_clear_label_boxes(LinksContext& p);
// The first record of the link since the cache was last emptied.
std::optional<LabelPtRec> link_get_drawn_box(const LinksContext& p, uint16_t from, uint16_t to);
// Every record, in drawing order.
std::vector<LabelPtRec> link_drawn_geometry(const LinksContext& p);
// A link of the last paint, as a reader that needs none of its places reads
// it.
struct DrawnLinkOrder {
    uint16_t from = 0;
    uint16_t to = 0;
    int32_t route = 0;
};
// The links of every record, in drawing order. Nothing is laid out: a
// record of another scale (after a zoom step) stands for its link as well.
std::vector<DrawnLinkOrder> link_drawn_order(const LinksContext& p);

}  // namespace vp
