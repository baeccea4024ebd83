/*
 * Keeps at most one defaults record in p.links.link_defaults and builds a new link's starting
 * values from it, the toolbox route and a document parameter.
 */
#include "links/link_defaults.h"

#include "links/context.h"
#include "store/current_tools.h"
#include "store/params.h"

namespace vp {

const LinkDefaultsRec& link_read_defaults(const LinksContext& p) {
    // Stands in until a record is stored, so the reference returned is valid even with an empty
    // list.
    static const LinkDefaultsRec initial;
    const LinkDefaultsRec* r = p.links.link_defaults.first();
    return r ? *r : initial;
}

void link_store_defaults(LinksContext& p, LinkDefaultsRec rec) {
    // Clearing first keeps a single record, the one first() finds. As rec is taken by value, a
    // caller may pass the stored record itself.
    p.links.link_defaults.clear();
    p.links.link_defaults.append(std::move(rec));
}

LinkDefaults link_get_defaults(const LinksContext& p) {
    const LinkDefaultsRec& r = link_read_defaults(p);
    LinkDefaults d;
    d.label = r.label;
    d.tilt = r.tilt;
    d.multiline = r.multiline;
    // Radio ids become offsets from 0: the initial to_arrows_radio 10382 less 10381 gives one
    // arrowhead.
    d.label_colour = r.colour_mode_radio - link_radio_label_colour;
    d.cell = r.cell;
    d.route = doc_current_tool(p, toolbox_group_link_route);
    d.style = doc_get_param(p.doc, param_link_default_style);
    d.arrow_kind = r.arrow_kind_radio - link_radio_arrow_kind;
    d.from_arrows = r.from_arrows_radio - link_radio_from_arrows;
    d.to_arrows = r.to_arrows_radio - link_radio_to_arrows;
    d.curvature = r.curvature;
    d.from_end = r.from_end;
    d.to_end = r.to_end;
    return d;
}

}  // namespace vp
