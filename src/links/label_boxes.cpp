/*
 * Turns a link's route into an anchor, the anchor and label cell into a text position, and keeps
 * the outcome as a record in p.links.label_pt. Painting fills that list through
 * link_store_label_box, and the queries below read it until link_clear_label_boxes empties it.
 * Records carry the scale they were made at, which is how link_get_drawn_box notices that one must
 * be laid out again.
 */
#include "links/label_boxes.h"

#include <cmath>

#include "links/context.h"
#include "links/link_draw.h"
#include "links/link_render.h"
#include "links/link_tables.h"
#include "platform/draw_context.h"

namespace vp {

LinkLabelPlace link_unpack_label(int32_t flags, uint32_t pos_colour) {
    LinkLabelPlace out;
    // The low 16 bits hold the colour and the rest the cell: 2359301 is 36 * 65536 + 5, so cell 36
    // and colour 5.
    out.colour = int32_t(pos_colour % 65536);
    const int32_t position = int32_t(pos_colour / 65536);
    out.cell = position != 0 ? position : (link_flags_of(flags).label_below ? link_label_below : link_label_above);
    return out;
}

Pnt link_label_reference(int32_t cell, Pnt anchor) {
    // Cells count from 1, ten to a row, and rows go downward. Cell 36 is column 5, row 3, which
    // puts the reference at (anchor.x, anchor.y + 85).
    const int32_t c = cell - 1;
    return {anchor.x - 175 + 35 * (c % 10), anchor.y + 190 - 35 * (c / 10)};
}

uint32_t link_store_label_box(LinksContext& p, DrawContext& dc, const LinkLabelInput& in) {
    // A given slot wins over record_in_front, and replacing keeps the record's slot number.
    const auto put = [&](const LabelPtRec& rec) -> uint32_t {
        if (in.record_into) {
            p.links.label_pt.replace(in.record_into, rec);
            return in.record_into;
        }
        return in.record_in_front ? p.links.label_pt.prepend(rec) : p.links.label_pt.append(rec);
    };
    const int32_t l = round_to_int(in.len);
    // On the curves the distance grows with the curvature: length 140 and curvature 4 give 80.
    // Other routes pass half the length, here 70.
    const int32_t dist = (in.route == link_route_curve1 || in.route == link_route_curve2)
                             ? int32_t(int64_t(l) * in.curvature / 7)
                             : l / 2;
    const RealPnt anchor = link_route_point(in.route, dist, in.inv_len, in.e1, in.e2);
    const Pnt a{round_to_int(anchor.x), round_to_int(anchor.y)};
    LabelPtRec rec{in.from, in.to, in.route,     in.e1.x,      in.e1.y,         in.e2.x, in.e2.y,
                   a.x,     a.y,   a.x,          a.y,          in.curvature, std::nullopt, p.objects.scale};
    // A link without a label is still recorded, with no text box, so that queries find the link
    // itself.
    if (in.label_len == 0) return in.record ? put(rec) : 0;
    if (!in.record && !in.draw_label) return 0;
    const Pnt ref = link_label_reference(in.cell, a);
    rec.lx = ref.x;
    rec.ly = ref.y - 60;
    const uint32_t format = in.multiline ? text_format::word_break : text_format::bottom;
    // Empty for a tilt other than 0 or 1; the link is then recorded without a text box and no
    // label is drawn.
    const std::optional<PlacedText> placed = link_place_label(dc, in.tilt, format, ref, in.text, in.e1, in.e2);
    // Where the text lies, also when this paint leaves it out of an update
    // elsewhere: the window still shows it from an earlier paint.
    uint32_t slot = 0;
    if (in.record) {
        if (placed && in.label_shown) rec.text = dc.text_box(*placed);
        // Recorded before the label is drawn, so that a hit test finds the
        // link whatever happens to its label.
        slot = put(rec);
    }
    if (placed && in.draw_label) dc.draw_placed_text(*placed);
    return slot;
}

bool link_label_text_at(const LabelPtRec& r, Pnt at) { return r.text && r.text->contains(at); }

void link_clear_label_boxes(LinksContext& p) {
    // The records, laid_out and patch are emptied together, so that none of them outlasts the
    // others.
    p.links.label_pt.clear();
    p.links.laid_out.clear();
    p.links.patch.reset();
}

std::optional<LabelPtRec> link_get_drawn_box(const LinksContext& p, uint16_t from, uint16_t to) {
    const LabelPtRec* r = p.links.label_pt.first_with_key(from, [&](const LabelPtRec& x) { return x.to == to; });
    if (!r) return std::nullopt;
    // The record is read through r after this call, so link_bring_up_to_date has to update it in
    // place and not move it.
    if (r->scale != p.objects.scale) link_bring_up_to_date(p, from, to);
    return *r;
}

std::vector<LabelPtRec> link_drawn_geometry(const LinksContext& p) {
    // This has to come before the copy, or the caller would get records of an older scale.
    link_bring_all_up_to_date(p);
    return p.links.label_pt.to_vector();
}

std::vector<DrawnLinkOrder> link_drawn_order(const LinksContext& p) {
    std::vector<DrawnLinkOrder> out;
    out.reserve(p.links.label_pt.size());
    for (const LabelPtRec& r : p.links.label_pt.each()) out.push_back(DrawnLinkOrder{r.from, r.to, r.route});
    return out;
}

}  // namespace vp
