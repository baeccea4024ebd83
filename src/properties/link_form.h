// What the Link Properties dialog shows of a link and how it becomes the
// link record again: the two objects, the end positions, the route, style
// and colour, the label with its cell, colour mode, tilt and line breaking,
// the arrowheads, thin or thick, and the curvature. Every conversion between
// the link record and the dialog's controls is here, in both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "store/records.h"

namespace vp {

struct Document;

// ---- the dialog and its controls
inline constexpr int link_ctl_from = 10368;
inline constexpr int link_ctl_to = 10369;
inline constexpr int link_ctl_from_end = 10370;
inline constexpr int link_ctl_to_end = 10371;
inline constexpr int link_ctl_route = 10372;
inline constexpr int link_ctl_style = 10373;
inline constexpr int link_ctl_colour = 10374;
inline constexpr int link_ctl_tilt = 10384;
inline constexpr int link_ctl_multiline = 10392;
inline constexpr int link_ctl_label = 10393;
inline constexpr int link_ctl_label_pos = 10395;
inline constexpr int link_ctl_set_default = 10396;
inline constexpr int link_ctl_curve = 10399;
// The first buttons of the radio groups are in links/link_defaults.h.

// Pos list: "Above", "Center", "Below", then "1" to "100".
std::vector<std::string> link_label_pos_list();
// Position 0, 1 and 2 are the cells 36, 46 and 56, any other position n the
// cell n - 2.
int32_t link_label_pos_code(int32_t position);
// Cells 36, 46 and 56 are positions 0, 1 and 2, any other cell c position
// c + 2; -1 (no entry) for a cell outside 1..100.
int32_t link_label_pos_index(int32_t cell);
std::vector<std::string> link_route_names();
std::vector<std::string> link_style_names();
std::vector<std::string> link_end_names();
// The Curve list of the route at a Shape list position.
std::vector<std::string> link_curve_choices(int32_t route_position);
// The curvature of a flag word: bit 7 + 2 x bit 13 + 4 x bit 14.
int32_t link_curvature(int32_t flags);

// ---- the dialog's values
struct LinkForm {
    uint16_t from = 0;
    uint16_t to = 0;
    int32_t from_end = 0;  // list positions; -1: no entry selected
    int32_t to_end = 0;
    int32_t colour_mode = 0;  // radio values; -1: none chosen
    bool tilt = false;
    bool multiline = false;
    int32_t label_pos = 0;
    int32_t route = 0;
    int32_t style = 0;
    int32_t colour = 0;
    int32_t arrow_kind = 0;
    int32_t from_arrows = 0;
    int32_t to_arrows = 0;
    int32_t thick = 0;
    int32_t curve = 0;
    std::string label;
    bool set_default = false;
    friend bool operator==(const LinkForm&, const LinkForm&) = default;
};

// The form of a link record; nothing for a route the route table does not
// list (the temporary sequence links among them).
std::optional<LinkForm> link_form_of(const BRec& rec);
// The record the form gives, from the record as it was: the flag bits the
// dialog does not show (2, 9, 15) stay, and a list or group without a
// selection keeps its field as it was. A stored cell 0 becomes its explicit
// cell.
BRec link_record_of(const LinkForm& form, const BRec& old);

// The dialog's initial fields (the object lists from the document) and the
// form of the values a closed dialog returns (an object of 0 where the
// chosen line names none).
std::vector<DialogField> link_form_fields(const Document& d, const LinkForm& form,
                                          const std::vector<std::string>& labels);
LinkForm link_form_from_values(const DialogValues& values);

}  // namespace vp
