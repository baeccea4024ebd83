// The defaults of new links: the one record link_defaults_ that "Set as
// Default" of the Link Properties dialog replaces, and what a new link
// starts with, read from it, the toolbox's link route and the document's
// default line style.
//
// The record keeps three of its values as the ids of the dialog's radio
// buttons (colour mode, arrowhead kind, arrowheads at each end); a reader
// subtracts the group's first id. It lives in memory only: every run starts
// with the initial record.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

struct LinksContext;

// The radio buttons of the Link Properties dialog whose ids the record keeps.
inline constexpr int32_t link_radio_arrow_kind = 10375;   // 10375 " >", 10376 "->", 10377 "-+"
inline constexpr int32_t link_radio_from_arrows = 10378;  // none, one, two at the from end
inline constexpr int32_t link_radio_to_arrows = 10381;    // none, one, two at the to end
inline constexpr int32_t link_radio_label_colour = 10385; // "Color as in Link", "Bkgrd line Color"
inline constexpr int32_t link_radio_thin = 10397;         // "Thin", "Thick"

// link_defaults_: label text, tilt, multiline, colour-mode radio id, label
// cell, arrowhead-kind radio id, from-end and to-end radio ids, curvature,
// from-end and to-end position codes.
struct LinkDefaultsRec {
    std::string label;
    int32_t tilt = 0;
    int32_t multiline = 0;
    int32_t colour_mode_radio = link_radio_label_colour;
    int32_t cell = 36;
    int32_t arrow_kind_radio = link_radio_arrow_kind;
    int32_t from_arrows_radio = link_radio_from_arrows;
    int32_t to_arrows_radio = link_radio_to_arrows + 1;
    int32_t curvature = 0;
    int32_t from_end = 0;
    int32_t to_end = 0;
    friend bool operator==(const LinkDefaultsRec&, const LinkDefaultsRec&) = default;
};

// The values a new link starts with.
struct LinkDefaults {
    std::string label;
    int32_t tilt = 0;
    int32_t multiline = 0;
    int32_t label_colour = 0;  // 0 the link's colour, 1 the background line colour
    int32_t cell = 36;
    int32_t route = 0;         // the toolbox's link route; 0 without a toolbox
    int32_t style = 0;         // document parameter 313
    int32_t arrow_kind = 0;
    int32_t from_arrows = 0;
    int32_t to_arrows = 1;
    int32_t curvature = 0;
    int32_t from_end = 0;
    int32_t to_end = 0;
    friend bool operator==(const LinkDefaults&, const LinkDefaults&) = default;
};

// The record as it stands.
const LinkDefaultsRec& link_read_defaults(const LinksContext& p);
// Replaces the record.
void link_store_defaults(LinksContext& p, LinkDefaultsRec rec);
LinkDefaults link_get_defaults(const LinksContext& p);

}  // namespace vp
