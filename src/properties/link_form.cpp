/*
 * Converts a link between its stored record and the controls of its dialog. On the way in,
 * link_form_of unpacks a BRec into a LinkForm of list positions and radio values, and
 * link_form_fields turns that into the initial controls. On the way back, link_form_from_values
 * reads the closed dialog and link_record_of packs the form over the record as it was. Position -1
 * stands for "nothing selected" in both directions, so the packing must test for it before it uses
 * a value. Nothing is kept between calls, and the document is only read, to list its objects.
 */
#include "properties/link_form.h"

#include <algorithm>

#include "dialogs/dialog_registry.h"
#include "links/label_boxes.h"
#include "links/link_defaults.h"
#include "links/link_tables.h"
#include "platform/colours.h"
#include "properties/form_support.h"
#include "store/object_lines.h"
#include "util/lists.h"
#include "util/strings.h"

namespace vp {
namespace {

constexpr int32_t named_cells = 3;
// Highest numbered label cell. The numbers follow the three named entries, so they fill list
// positions 3 to 102.
constexpr int32_t cell_highest = 100;
constexpr int32_t end_codes = 16;
constexpr int group_of_three = 3;
constexpr int group_of_two = 2;

// The flag bits the dialog writes: arrowhead counts, tilt, arrowhead kind,
// colour mode, multiline, thick and curvature.
constexpr int32_t flag_to_arrows = 0x0003;
// The count sits in bits 4 and 5, hence the shifts by 4 on reading and writing: 0x0020 means 2.
constexpr int32_t flag_from_arrows = 0x0030;
constexpr int32_t flag_kind_low = 0x0040;
// The three curvature bits are not adjacent, so the number has to be gathered and spread bit by
// bit: curvature 5 is 0x4080.
constexpr int32_t flag_curve_1 = 0x0080;
constexpr int32_t flag_kind_high = 0x0400;
constexpr int32_t flag_curve_2 = 0x2000;
constexpr int32_t flag_curve_4 = 0x4000;

// Clears as well as sets, so that an option switched off in the dialog also leaves the old flag
// word.
int32_t set_bits(int32_t word, int32_t mask, bool on) { return on ? (word | mask) : (word & ~mask); }

}  // namespace

// The order is tied to link_label_pos_code and link_label_pos_index: both count on three named
// entries first and on "1" at position 3.
std::vector<std::string> link_label_pos_list() {
    std::vector<std::string> out{"Above", "Center", "Below"};
    for (std::string& s : dlgs_number_list(1, cell_highest, 1)) out.push_back(std::move(s));
    return out;
}

// Position 3 gives cell 1 and position 102 gives cell 100. The named cells are also reachable by
// number: position 38 gives cell 36, the same as "Above". Position -1 must be caught by the
// caller, since it would come out as -3.
int32_t link_label_pos_code(int32_t position) {
    switch (position) {
    case 0: return link_label_above;
    case 1: return link_label_center;
    case 2: return link_label_below;
    default: return position - 2;
    }
}

// The named cells lie inside 1..100, so they are matched before the range is tried. Cell 36
// therefore shows as "Above" even if it was chosen as the number 36.
int32_t link_label_pos_index(int32_t cell) {
    switch (cell) {
    case link_label_above: return 0;
    case link_label_center: return 1;
    case link_label_below: return 2;
    default: return cell >= 1 && cell <= cell_highest ? cell + 2 : -1;
    }
}

// Entries stay in table order, because link_record_of looks the chosen route up again by its list
// position.
std::vector<std::string> link_route_names() {
    std::vector<std::string> out;
    for (const LinkRouteRow& r : link_each_route()) out.emplace_back(r.name);
    return out;
}

// A list position here is the style code itself: link_record_of stores it without conversion, so
// the list must not be sorted or filtered.
std::vector<std::string> link_style_names() {
    std::vector<std::string> out;
    for (std::string_view s : link_each_style()) out.emplace_back(s);
    return out;
}

std::vector<std::string> link_end_names() {
    std::vector<std::string> out;
    for (const LinkEndRow& r : link_each_end_position()) out.emplace_back(r.name);
    return out;
}

// A position that names no route gives an empty list.
std::vector<std::string> link_curve_choices(int32_t route_position) {
    std::vector<std::string> out;
    if (const std::optional<LinkRouteRow> r = link_route_by_index(route_position))
        for (std::string_view c : r->curve_choices) out.emplace_back(c);
    return out;
}

int32_t link_curvature(int32_t flags) {
    return ((flags & flag_curve_1) ? 1 : 0) + ((flags & flag_curve_2) ? 2 : 0) + ((flags & flag_curve_4) ? 4 : 0);
}

std::optional<LinkForm> link_form_of(const BRec& rec) {
    const std::optional<LinkRouteRow> route = link_route_by_code(rec.route());
    // The sequence route is refused by its code as well, whether or not the table has a row for
    // it.
    if (!route || rec.route() == link_route_sequence) return std::nullopt;
    const int32_t flags = rec.flags;
    const LinkLabelPlace place = link_unpack_label(flags, rec.colour_label_pos);
    LinkForm f;
    f.from = rec.from;
    f.to = rec.to;
    // Both ends share one number, the from end in the low byte: 770 is from end 2 and to end 3.
    f.from_end = list_position(rec.ends % 256, end_codes);
    f.to_end = list_position(rec.ends / 256, end_codes);
    f.colour_mode = (flags & link_flag_label_bkgrd) ? 1 : 0;
    f.tilt = (flags & link_flag_tilt) != 0;
    f.multiline = (flags & link_flag_multiline) != 0;
    f.label_pos = link_label_pos_index(place.cell);
    f.route = route->position;
    f.style = list_position(rec.style(), link_each_style().size());
    f.colour = list_position(place.colour, palette_size);
    f.arrow_kind = ((flags & flag_kind_low) ? 1 : 0) + ((flags & flag_kind_high) ? 2 : 0);
    f.from_arrows = (flags & flag_from_arrows) >> 4;
    f.to_arrows = flags & flag_to_arrows;
    f.thick = (flags & link_flag_thick) ? 1 : 0;
    // A curvature beyond the route's choices shows as the last one: 5 on a route with two choices
    // becomes 1. A route without choices gives -1, which makes link_record_of leave the curvature
    // bits alone.
    f.curve = std::min<int32_t>(link_curvature(flags), int32_t(route->curve_choices.size()) - 1);
    f.label = rec.label;
    return f;
}

// Starts from a copy of the old record, so whatever the form does not cover is carried over.
BRec link_record_of(const LinkForm& f, const BRec& old) {
    BRec rec = old;
    rec.from = f.from;
    rec.to = f.to;
    int32_t w = old.flags & 0xFFFF;
    if (f.from_arrows >= 0) w = (w & ~flag_from_arrows) | ((f.from_arrows << 4) & flag_from_arrows);
    if (f.to_arrows >= 0) w = (w & ~flag_to_arrows) | (f.to_arrows & flag_to_arrows);
    w = set_bits(w, link_flag_tilt, f.tilt);
    if (f.arrow_kind >= 0) {
        // The kind is split over two separate bits: kind 2 clears the low one and sets the high
        // one.
        w = set_bits(w, flag_kind_low, f.arrow_kind % 2 != 0);
        w = set_bits(w, flag_kind_high, f.arrow_kind / 2 != 0);
    }
    if (f.colour_mode >= 0) w = set_bits(w, link_flag_label_bkgrd, f.colour_mode != 0);
    w = set_bits(w, link_flag_multiline, f.multiline);
    if (f.thick >= 0) w = set_bits(w, link_flag_thick, f.thick != 0);
    // Without this test -1 would set all three bits, because every bit of -1 is set, and the link
    // would get curvature 7.
    if (f.curve >= 0) {
        w = set_bits(w, flag_curve_1, (f.curve & 1) != 0);
        w = set_bits(w, flag_curve_2, (f.curve & 2) != 0);
        w = set_bits(w, flag_curve_4, (f.curve & 4) != 0);
    }
    rec.flags = w & 0xFFFF;
    const int32_t route = link_route_by_index(f.route) ? link_route_by_index(f.route)->route : old.route();
    const int32_t style = f.style >= 0 ? f.style : old.style();
    rec.route_style = route * 256 + style;
    // Cell and colour share one field, so the old value is unpacked to let either half stay. It is
    // read with the old flags, the ones it was stored with, not with the new word.
    const LinkLabelPlace place = link_unpack_label(old.flags, old.colour_label_pos);
    const uint32_t cell = uint32_t(f.label_pos >= 0 ? link_label_pos_code(f.label_pos) : place.cell);
    const uint32_t colour = uint32_t(f.colour >= 0 ? f.colour : place.colour);
    // The cell goes above the low 16 bits: cell 46 with colour 5 gives 3014661.
    rec.colour_label_pos = cell * 65536 + colour;
    const int32_t from_end = f.from_end >= 0 ? f.from_end : old.ends % 256;
    const int32_t to_end = f.to_end >= 0 ? f.to_end : old.ends / 256;
    rec.ends = to_end * 256 + from_end;
    rec.label = f.label;
    return rec;
}

std::vector<DialogField> link_form_fields(const Document& d, const LinkForm& f,
                                          const std::vector<std::string>& labels) {
    // The list and the index lookup below must use this same sorted vector, or another object
    // would appear selected.
    const std::vector<std::string> lines = util_sort_strings(util_object_lines(d));
    const std::vector<std::string> ends = link_end_names();
    // The link's own label comes first, and appears twice if the suggestions contain it too.
    std::vector<std::string> label_list{f.label};
    label_list.insert(label_list.end(), labels.begin(), labels.end());
    auto line_of = [&](uint16_t id) { return id ? util_object_line_index(d, id, lines) : -1; };
    // A group is given by its first and last button, so a group of three runs from its first
    // button to that plus 2. The Curve choices must come from the same route the form selects,
    // because f.curve is a position in that list.
    return {
        field::listedit(link_ctl_label, label_list, f.label),
        field::listbutton(link_ctl_from, lines, line_of(f.from)),
        field::listbutton(link_ctl_to, lines, line_of(f.to)),
        field::listbutton(link_ctl_from_end, ends, f.from_end),
        field::listbutton(link_ctl_to_end, ends, f.to_end),
        field::radiobuttongroup(link_radio_label_colour, link_radio_label_colour + group_of_two - 1,
                                radio_button(link_radio_label_colour, f.colour_mode, group_of_two)),
        field::checkbox(link_ctl_tilt, f.tilt),
        field::checkbox(link_ctl_multiline, f.multiline),
        field::listbutton(link_ctl_label_pos, link_label_pos_list(), f.label_pos),
        field::listbutton(link_ctl_route, link_route_names(), f.route),
        field::listbutton(link_ctl_style, link_style_names(), f.style),
        field::listbutton(link_ctl_colour, dlgs_number_list(0, palette_size - 1, 1), f.colour),
        field::radiobuttongroup(link_radio_arrow_kind, link_radio_arrow_kind + group_of_three - 1,
                                radio_button(link_radio_arrow_kind, f.arrow_kind, group_of_three)),
        field::radiobuttongroup(link_radio_from_arrows, link_radio_from_arrows + group_of_three - 1,
                                radio_button(link_radio_from_arrows, f.from_arrows, group_of_three)),
        field::radiobuttongroup(link_radio_to_arrows, link_radio_to_arrows + group_of_three - 1,
                                radio_button(link_radio_to_arrows, f.to_arrows, group_of_three)),
        field::checkbox(link_ctl_set_default, f.set_default),
        field::radiobuttongroup(link_radio_thin, link_radio_thin + group_of_two - 1,
                                radio_button(link_radio_thin, f.thick, group_of_two)),
        field::listbutton(link_ctl_curve, link_curve_choices(f.route), f.curve),
    };
}

LinkForm link_form_from_values(const DialogValues& v) {
    LinkForm f;
    // The object is recovered from the text of the chosen line, not from its position, which has
    // meaning only within the sorted list.
    f.from = util_object_line_id(selected_text(v, link_ctl_from));
    f.to = util_object_line_id(selected_text(v, link_ctl_to));
    f.from_end = selected_position(v, link_ctl_from_end);
    f.to_end = selected_position(v, link_ctl_to_end);
    f.colour_mode = radio_value(v, link_radio_label_colour);
    f.tilt = v.checked(link_ctl_tilt);
    f.multiline = v.checked(link_ctl_multiline);
    f.label_pos = selected_position(v, link_ctl_label_pos);
    f.route = selected_position(v, link_ctl_route);
    f.style = selected_position(v, link_ctl_style);
    f.colour = selected_position(v, link_ctl_colour);
    f.arrow_kind = radio_value(v, link_radio_arrow_kind);
    f.from_arrows = radio_value(v, link_radio_from_arrows);
    f.to_arrows = radio_value(v, link_radio_to_arrows);
    f.thick = radio_value(v, link_radio_thin);
    f.curve = selected_position(v, link_ctl_curve);
    f.label = v.text(link_ctl_label);
    f.set_default = v.checked(link_ctl_set_default);
    return f;
}

}  // namespace vp
