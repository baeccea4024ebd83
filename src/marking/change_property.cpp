/*
 * Merges one property value into records and rewrites the marked ones. mark_change_property walks
 * the marks of objects, shapes and links in turn; it copies a record, takes it out of its table,
 * lets the prop_apply overload for that record type edit the copy and appends the result. A
 * property number that an overload has no case for sets nothing, so one number can go to a mixed
 * selection, but the record still moves to the end of its table.
 */
#include "marking/change_property.h"

#include <vector>

#include "objects/context.h"
#include "store/unmark.h"

namespace vp {

namespace {

// Bit `bit` of word set from the lowest bit of v.
int32_t with_bit(int32_t word, int bit, int32_t v) {
    // Just the lowest bit of v counts: with_bit(5, 1, 3) gives 7 and with_bit(5, 2, 2) gives 1.
    const int32_t mask = int32_t(1) << bit;
    return (v & 1) ? (word | mask) : (word & ~mask);
}

// Together with high_bit this splits a value from 0 to 3 into two flags: 2 gives low 0 and high 1.
// Testing against 0 also catches negative odd values, whose remainder is -1.
int32_t low_bit(int32_t v) { return v % 2 != 0 ? 1 : 0; }
int32_t high_bit(int32_t v) { return (v / 2) % 2 != 0 ? 1 : 0; }

}  // namespace

void prop_apply(JRec& obj, int32_t property, int32_t value) {
    switch (property) {
    case prop_colour: obj.colour = value; break;
    case prop_size: obj.size = value; break;
    case prop_symbol: obj.shape = value; break;
    case prop_action_kind: obj.action = value; break;
    // The flags are ORed in, so this property can add bits but not clear them; 0 changes nothing.
    case prop_object_flags: obj.flags = uint16_t(obj.flags | uint16_t(value)); break;
    default: break;
    }
}

void prop_apply(SRec& shape, int32_t property, int32_t value) {
    switch (property) {
    case prop_colour: shape.curve_colour = uint16_t((shape.curve_colour & 0xFF00) | (value & 0xFF)); break;
    case prop_shape_kind: shape.kind = value; break;
    // The value is stored one lower, above the low byte, whose bits (the group flag 0x20 among
    // them) must survive: value 3 over 0x0122 gives 2 * 256 + 0x22 = 0x0222. The product is taken
    // in 64 bits so that it cannot overflow.
    case prop_shape_fill: shape.fill_pen = int32_t((int64_t(value) - 1) * 256 + (shape.fill_pen & 0xFF)); break;
    case prop_thick_line: shape.fill_pen = with_bit(shape.fill_pen, 1, value); break;
    case prop_dash_style:
        shape.fill_pen = with_bit(shape.fill_pen, 2, low_bit(value));
        shape.fill_pen = with_bit(shape.fill_pen, 3, high_bit(value));
        break;
    default: break;
    }
}

void prop_apply(BRec& link, int32_t property, int32_t value) {
    int32_t f = link.flags;
    switch (property) {
    case prop_colour: link.colour_label_pos = (link.colour_label_pos & 0xFFFF0000u) | (uint32_t(value) & 0xFFFFu); break;
    // Route and style share one word, so each of the two cases keeps the other's part: route 2
    // over 0x0105 gives 0x0205.
    case prop_link_route: link.route_style = int32_t(int64_t(value) * 256 + (link.route_style & 0xFF)); break;
    case prop_link_style: link.route_style = (link.route_style & ~0xFF) | (value & 0xFF); break;
    case prop_link_curvature:
        // Value 5 sets the low and high curvature bits and clears the middle one.
        f = with_bit(f, link_bit_curvature_low, value & 1);
        f = with_bit(f, link_bit_curvature_mid, (value >> 1) & 1);
        f = with_bit(f, link_bit_curvature_high, (value >> 2) & 1);
        break;
    case prop_arrow_kind:
        f = with_bit(f, link_bit_arrow_kind_low, low_bit(value));
        f = with_bit(f, link_bit_arrow_kind_high, high_bit(value));
        break;
    case prop_thick_line: f = with_bit(f, link_bit_thick, value); break;
    case prop_arrows_from:
        f = with_bit(f, link_bit_from_arrows, low_bit(value));
        f = with_bit(f, link_bit_from_arrows + 1, high_bit(value));
        break;
    case prop_arrows_to:
        f = with_bit(f, link_bit_to_arrows, low_bit(value));
        f = with_bit(f, link_bit_to_arrows + 1, high_bit(value));
        break;
    case prop_link_ends: link.ends = value; break;
    case prop_label_multiline: f = with_bit(f, link_bit_multiline, value); break;
    case prop_label_tilt: f = with_bit(f, link_bit_tilt, value); break;
    case prop_link_bit9: f = with_bit(f, link_bit_label_below, value); break;
    case prop_label_colour_mode: f = with_bit(f, link_bit_label_background, value); break;
    default: break;
    }
    link.flags = f & 0xFFFF;
}

void mark_change_property(ObjectsContext& p, int32_t property, int32_t value) {
    Document& d = p.doc;
    for (const MarkedIdRec& m : p.registry.marked_obj.each()) {
        const JRec* found = d.j.first_with_key(m.id);
        if (!found) continue;
        JRec rec = *found;
        // The copy has to be made before this, since found points at the record inside the table.
        d.j.remove_this(found);
        prop_apply(rec, property, value);
        d.j.append(std::move(rec));
    }
    for (const MarkedIdRec& m : p.registry.marked_shape.each()) {
        // The rubber band and group frames only mark: they take no property.
        if (doc_is_marking_shape_id(d, m.id)) continue;
        // A group is several records under one id: each is changed and they
        // keep their order among themselves.
        std::vector<SRec> members;
        for (const SRec& s : d.s.each_with_key(m.id)) members.push_back(s);
        // A group with a mark on each member comes through here once per mark; the repeats set the
        // same value again and leave the members' order as it was.
        d.s.remove_all_with_key(m.id, [](const SRec&) { return true; });
        for (SRec& s : members) {
            prop_apply(s, property, value);
            d.s.append(std::move(s));
        }
    }
    for (const MarkedLinkRec& m : p.registry.marked_link.each()) {
        const BRec* found = d.b.first_with_key(link_key(m.from, m.to));
        if (!found) continue;
        BRec rec = *found;
        d.b.remove_this(found);
        prop_apply(rec, property, value);
        d.b.append(std::move(rec));
    }
}

}  // namespace vp
