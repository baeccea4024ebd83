#include "links/link_render.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

#include "links/context.h"
#include "links/draw_helpers.h"
#include "links/label_boxes.h"
#include "links/link_draw.h"
#include "links/link_tables.h"
#include "links/shape_draw.h"
#include "objects/object_anchor.h"
#include "objects/object_cache.h"
#include "objects/object_labels.h"
#include "objects/object_render.h"
#include "objects/object_target.h"
#include "platform/draw_limits.h"
#include "formats/rounding.h"
#include "platform/draw_context.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"

namespace vp {

namespace {

constexpr int32_t critical_colour_index = 4;

std::optional<int32_t> read_integer(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v >= INT32_MIN && v <= INT32_MAX ? std::optional<int32_t>(int32_t(v)) : std::nullopt;
}

// The pen of a link's line style.
Pen link_pen(int32_t style, bool thick, std::string_view label, ColourValue colour) {
    switch (style) {
    case link_style_thin: return Pen{PenStyle::solid, thick ? 1 : 0, colour};
    case link_style_variable_width: return Pen{PenStyle::solid, link_variable_width(label), colour};
    case link_style_unused: return Pen{PenStyle::solid, 8, colour};
    default:
        if (style >= 0 && style <= 5) return Pen{PenStyle(style), thick ? 7 : 1, colour};
        // A style without a pen of its own: a plain solid line.
        return Pen{PenStyle::solid, thick ? 7 : 1, colour};
    }
}

int32_t end_level(const JRec& o) { return o.level; }

// The box from (x1, y1) to (x2, y2), corners in any order, grown by reach on
// every side, as a rectangle that stays within the coordinate range.
Rct reach_box(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t reach) {
    const auto at = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
    return Rct{at(std::min(x1, x2) - reach), at(std::max(y1, y2) + reach), at(std::max(x1, x2) + reach),
               at(std::min(y1, y2) - reach)};
}

}  // namespace

int32_t link_variable_width(std::string_view label) {
    // Only a sane width is taken from the label: a huge number would flood
    // the view with one stroke and a negative one means nothing.
    const std::optional<int32_t> w = read_integer(label);
    if (!w || *w < 0 || *w > link_variable_width_max) return 8;
    return *w;
}

std::optional<std::string> view_link_label_text(int32_t show_length, std::string_view label, int32_t length) {
    if (show_length == 0) return std::string(label);
    if (show_length == 1) return std::string(label) + " " + std::to_string(length);
    return std::nullopt;
}

void view_draw_links_and_objects(LinksContext& p, DrawContext& dc, int32_t level, bool printer,
                                 const LevelPlace& place) {
    ObjTarget target(dc);
    target.kind = printer ? ObjTargetKind::printer : ObjTargetKind::view_window;
    target.current_level = place.current_level;
    target.zoom_percent = place.zoom_percent;
    target.client_height = dc.device_size().height();
    target.draw_resize_handles = [](DrawContext& c, const Rct& r) { draw_resize_handles(c, r); };
    const bool links_shown = menu_is_checked(p, mid_links_hidden) == 0;
    if (links_shown) view_draw_links(p, dc, level, link_phase_cross_level);
    obj_draw_level(p, target, level, printer || place.page ? paint_kind_printer : paint_kind_window);
    if (links_shown) view_draw_links(p, dc, level, link_phase_same_level);
    if (menu_is_checked(p, mid_sequence_shown)) obj_draw_sequence_numbers(p, target, level);
}

namespace {

// How far a label can reach from its anchor, in diagram units: its cell
// lies within 190 units of the anchor and its text runs on by about a
// character height per character, in any direction once tilted.
int64_t label_char_reach(const FontDesc& label_font) {
    return std::max<int64_t>(std::llabs(int64_t(label_font.height)), 100);
}

// The look of one link as drawn: its route, pen, colours and label text.
struct LinkLook {
    LinkFlags flags;
    int32_t route = 0;
    LinkLabelPlace place;
    Pen pen;
    ColourValue text_colour = colour_black;
    std::string_view text;
    int32_t label_len = 0;  // 0: no label drawn
    double len = 0;         // distance between the ends
    double inv = 0;         // 1 / (len + 0.01)
};

// Draws and lays out the links of one level and phase of a paint, with the
// document's settings for links read once.
class LinkPainter {
public:
    LinkPainter(LinksContext& p, DrawContext& dc, int32_t level, int32_t phase, const FontDesc& label_font,
                bool labels_readable)
        : p_(p), dc_(dc), level_(level), phase_(phase),
          label_char_(label_char_reach(label_font)),
          labels_readable_(labels_readable),
          snap_(doc_get_param(p.doc, param_snap_links)),
          tilt_long_(doc_get_param(p.doc, param_no_tilt_long_labels) == 0),
          bg_line_index_(doc_get_param(p.doc, param_level_pattern_colour)),
          labels_hidden_(menu_is_checked(p, mid_labels_hidden) != 0),
          show_length_(doc_get_param(p.doc, param_show_link_length)) {
        if (const auto found = p.objects.laid_out.find(level); found != p.objects.laid_out.end())
            objects_ = &found->second;
    }

    // Draws one link between its ends as laid out; records it unless the
    // paint keeps the last paint's records. Answers the box its drawing can
    // reach, or nothing when it has no drawing.
    std::optional<Rct> draw_link(const BRec& link, Pnt e1, Pnt e2, bool record);
    // Lays out and records one link; answers whether it has a drawing.
    bool lay_out(const BRec& link, LaidOutLink& laid);
    // Lays out again, in its places, the link of a laid-out slot (one an
    // edit moved, or one laid out at another scale), and draws it where the
    // target shows it; a link that no longer has a drawing loses its
    // records.
    void lay_out_in_place(LaidOutLinks& laid_out, uint32_t slot, const BRec& link);
    // Lays out again the links an edit changed or moved, without drawing
    // them yet.
    void bring_patch_up_to_date(LaidOutLinks& laid_out, const LinksPatch& patch);
    // Lays out and records every link of the level and phase.
    void lay_out_all(LaidOutLinks& laid_out);
    // Draws the link between its ends as the objects at them are drawn now,
    // recording nothing (a paint that measures over the records).
    void draw_measured(const BRec& link) {
        if (const std::optional<Ends> ends = ends_of(link)) draw_link(link, ends->e1, ends->e2, false);
    }
    // Visits, in drawing order, the laid-out links of the level and phase
    // whose drawing can meet the visible area of the painter's context:
    // those laid out at scale `now` as their drawing reached, the others as
    // their bounds reach at the scale of the objects' fonts given.
    template <class Visit>
    void for_each_reaching(LaidOutLinks& laid_out, const ReachScale& scale, int64_t label_char, uint64_t now,
                           Visit visit);
    // The box a link of this level to an object behind it, laid out at
    // another scale, can reach in the paint under way: from its end here to
    // anywhere its end behind can lie, where that object's centre can
    // (obj_behind_centre_reach); nothing when that is unknown.
    std::optional<Rct> behind_reach(const LaidOutLink& l, int64_t label_char);

private:
    std::optional<LinkLook> look_of(const BRec& link, Pnt e1, Pnt e2);
    // Where a link qualifies for this level and phase: its ends as drawn,
    // and its end objects.
    struct Ends {
        Pnt e1, e2;
        const JRec* from = nullptr;
        const JRec* to = nullptr;
    };
    std::optional<Ends> ends_of(const BRec& link);
    // What the link's drawing can reach at any scale, once draw_link has
    // drawn it between its ends.
    LinkReach bound_of(const Ends& ends) const;
    // The label of the object at an end, whose width moves the end; false
    // when the end can move otherwise.
    bool end_label(const JRec& o, LabelWidths& label) const;
    // Each end: its anchor on the object's outline when the object lies on
    // this level (its place, for a link to a level behind), else the centre
    // it was drawn at on its own level.
    std::optional<Pnt> end_point(const JRec& o, int32_t code, const JRec& other);
    int32_t label_tilt(const LinkLook& look) const;
    // Once laid out, the label's place is known: the link reaches no
    // further than its line and arrows and the text it recorded (with a
    // character's height about it for the strokes of the glyphs), which
    // spares the paints that keep this record the links whose label room
    // meets the visible area while the label itself lies outside.
    Rct reach_once_laid_out(Pnt e1, Pnt e2, int64_t line_reach) const;
    void draw_marked_handles(const BRec& link, Pnt e1, Pnt snapped);

    LinksContext& p_;
    DrawContext& dc_;
    const int32_t level_, phase_;
    const int64_t label_char_;
    const bool labels_readable_;
    const int32_t snap_;
    const bool tilt_long_;
    const int32_t bg_line_index_;
    const bool labels_hidden_;
    const int32_t show_length_;
    std::string text_storage_;
    // The slot of the link's record, once draw_link has recorded it, and
    // its pen and label as drawn.
    uint32_t recorded_ = 0;
    int32_t drawn_pen_ = 0;
    bool drawn_curve_ = false;
    uint32_t drawn_label_chars_ = 0;
    // The objects laid out on the level, whose reach the ends' bounds take.
    const LaidOutLevel* objects_ = nullptr;
    LinkLabelInput placing_;  // where draw_link records: behind, in front or in place
};

std::optional<LinkLook> LinkPainter::look_of(const BRec& link, Pnt e1, Pnt e2) {
    LinkLook look;
    look.flags = link_flags_of(link.flags);
    int32_t style = link.route_style % 256;
    look.route = link.route_style / 256;
    look.place = link_unpack_label(link.flags, link.colour_label_pos);
    if (look.flags.critical) {
        look.place.colour = critical_colour_index;
        style = link_style_unused;
    }
    const std::optional<ColourValue> colour = obj_palette_color(p_, look.place.colour);
    if (!colour) return std::nullopt;
    look.pen = link_pen(style, look.flags.thick, link.label, *colour);
    const double dx = double(e2.x) - e1.x, dy = double(e2.y) - e1.y;
    look.len = std::sqrt(dx * dx + dy * dy);
    look.inv = 1.0 / (look.len + 0.01);
    look.text_colour = *colour;
    if (look.flags.label_background) {
        const std::optional<ColourValue> c = obj_palette_color(p_, bg_line_index_);
        if (!c) return std::nullopt;
        look.text_colour = *c;
    }
    look.text = link.label;
    if (show_length_ != 0) {
        const std::optional<std::string> with_length =
            view_link_label_text(show_length_, link.label, round_to_int(look.len));
        if (!with_length) return std::nullopt;
        look.text = text_storage_ = *with_length;
    }
    look.label_len = labels_hidden_ ? 0 : int32_t(look.text.size());
    return look;
}

int32_t LinkPainter::label_tilt(const LinkLook& look) const {
    if (look.flags.tilt) return 1;
    if (look.route >= link_route_vert_horz && look.route <= link_route_horz_vert_horz) return 0;
    if (tilt_long_) return look.label_len >= 7 ? 1 : 0;
    return 0;
}

Rct LinkPainter::reach_once_laid_out(Pnt e1, Pnt e2, int64_t line_reach) const {
    Rct reached = reach_box(e1.x, e1.y, e2.x, e2.y, line_reach);
    if (recorded_)
        if (const std::optional<TextBox>& text = p_.links.label_pt.at_slot(recorded_).text)
            for (const Pnt& c : text->corners) {
                const Rct around = reach_box(c.x, c.y, c.x, c.y, label_char_);
                reached = union_box(reached, around);
            }
    return reached;
}

void LinkPainter::draw_marked_handles(const BRec& link, Pnt e1, Pnt snapped) {
    const std::optional<LabelPtRec> drawn = link_get_drawn_box(p_, link.from, link.to);
    dc_.set_pen(Pen{PenStyle::solid, 1, colour_black});
    dc_.set_brush(Brush::solid(colour_white));
    draw_handle(dc_, e1.x, e1.y);
    draw_handle(dc_, snapped.x, snapped.y);
    if (drawn) draw_handle(dc_, drawn->px, drawn->py);
}

std::optional<Rct> LinkPainter::draw_link(const BRec& link, Pnt e1, Pnt e2, bool record) {
    recorded_ = 0;
    const std::optional<LinkLook> look = look_of(link, e1, e2);
    if (!look) return std::nullopt;
    drawn_pen_ = int32_t(std::min<int64_t>(std::llabs(int64_t(look->pen.width)), INT32_MAX));
    drawn_curve_ = look->route == link_route_curve1 || look->route == link_route_curve2;
    // The length a label shows has as many digits as the length at any
    // scale, give or take one.
    drawn_label_chars_ = uint32_t(look->label_len) + (show_length_ != 0 ? 12 : 0);

    // A link wholly outside the visible area is recorded but not drawn.
    // Its reach: the box of its ends, widened by its pen and arrow heads,
    // by its length for the routes that leave that box (the slopes, the
    // quarter ellipse) and by seven lengths for the curves, whose circle
    // has its centre up to 3.2 lengths away and a radius of up to 3.3,
    // and by its label (centred on its point, tilted or wrapped).
    int64_t line_reach = 600 + std::llabs(int64_t(look->pen.width)) + int64_t(look->len) + 1;
    if (look->route == link_route_curve1 || look->route == link_route_curve2) line_reach += 6 * (int64_t(look->len) + 1);
    const int64_t reach = look->label_len != 0 ? line_reach + 400 + 2 * label_char_ * look->label_len : line_reach;
    const Rct box = reach_box(e1.x, e1.y, e2.x, e2.y, reach);
    const bool visible = dc_.rect_visible(box);
    if (!visible && !record) return box;

    dc_.set_pen(look->pen);
    dc_.set_text_colour(look->text_colour);
    // The arrow heads are marks of the line's colour: on white paper they
    // take the ink the line takes.
    dc_.set_brush(link.is_sequence_link() ? Brush::hollow() : Brush::solid_mark(look->text_colour));

    Pnt snapped = e2;
    if (snap_ != 0 && std::llabs(int64_t(e1.x) - e2.x) <= snap_) snapped.x = e1.x;
    if (snap_ != 0 && std::llabs(int64_t(e1.y) - e2.y) <= snap_) snapped.y = e1.y;
    const LinkFlags& flags = look->flags;
    if (visible)
        link_draw(dc_, look->route, flags.to_arrows, flags.from_arrows, flags.arrow_kind, flags.curvature, look->inv,
                  e1, snapped);

    LinkLabelInput in;
    in.from = link.from;
    in.to = link.to;
    in.route = look->route;
    in.text = look->text;
    in.label_len = look->label_len;
    in.len = look->len;
    in.inv_len = look->inv;
    in.e1 = e1;
    in.e2 = e2;
    in.tilt = label_tilt(*look);
    in.cell = look->place.cell;
    in.multiline = flags.multiline ? 1 : 0;
    in.curvature = flags.curvature;
    in.draw_label = visible && labels_readable_;
    in.label_shown = labels_readable_;
    in.record = record;
    in.record_in_front = placing_.record_in_front;
    in.record_into = placing_.record_into;
    recorded_ = link_store_label_box(p_, dc_, in);
    const Rct reached = record && look->label_len != 0 ? reach_once_laid_out(e1, e2, line_reach) : box;

    if (visible && doc_is_marked_link(p_.registry, link.from, link.to)) draw_marked_handles(link, e1, snapped);
    return reached;
}

std::optional<Pnt> LinkPainter::end_point(const JRec& o, int32_t code, const JRec& other) {
    // A link to a level behind is drawn before the objects of its level,
    // which have no outline yet: it ends at the object's place.
    if (o.level == level_ && phase_ == link_phase_cross_level) return Pnt{draw_coord(o.x), draw_coord(o.y)};
    if (o.level == level_)
        return obj_link_anchor(p_, code, o.shape, o.id, o.level, draw_coord(o.y), draw_coord(o.x), draw_coord(other.y),
                               draw_coord(other.x));
    // A paint that measures over the records finds the centre where it
    // draws that level.
    const std::optional<Pnt> d =
        p_.objects.measuring ? obj_measured_device_centre(p_, o.id) : obj_get_device_centre(p_, o.id);
    if (!d) return std::nullopt;
    return dc_.mapping().to_logical(*d);
}

std::optional<LinkPainter::Ends> LinkPainter::ends_of(const BRec& link) {
    const JRec* from = doc_first_object(p_.doc, link.from);
    const JRec* to = doc_first_object(p_.doc, link.to);
    if (!from || !to) return std::nullopt;
    const int32_t lf = end_level(*from), lt = end_level(*to);
    const bool here = (level_ == lf && lt >= level_) || (level_ == lt && lf > level_);
    if (!here) return std::nullopt;
    if ((phase_ == link_phase_same_level) != (lf == lt)) return std::nullopt;
    if (phase_ != link_phase_same_level && phase_ != link_phase_cross_level) return std::nullopt;
    if (from->flags & obj_flag_hide_links) return std::nullopt;

    const int32_t route = link.route_style / 256;
    const int32_t from_code = (link.ends & 0xFF) == 0 ? link_end_auto_from : (link.ends & 0xFF);
    int32_t to_code = (link.ends >> 8) & 0xFF;
    if (to_code == 0) {
        to_code = link_end_auto_to;
        if (route == link_route_vert_horz || route == link_route_horz_vert_horz || route == link_route_slope_horz ||
            route == link_route_arc)
            to_code = link_end_l_or_r;
        else if (route == link_route_horz_vert || route == link_route_vert_horz_vert)
            to_code = link_end_t_or_b;
    }
    const std::optional<Pnt> p1 = end_point(*from, from_code, *to);
    const std::optional<Pnt> p2 = end_point(*to, to_code, *from);
    if (!p1 || !p2) return std::nullopt;
    return Ends{*p1, *p2, from, to};
}

bool LinkPainter::end_label(const JRec& o, LabelWidths& label) const {
    // An end on another level stands at its device centre there.
    if (o.level != level_) return false;
    // On the outline of the object as laid out, which moves with its
    // label; at its place when it has no drawing.
    if (objects_)
        if (const LaidOutObject* laid = objects_->objects.first_with_key(o.id)) {
            if (laid->bound.unbounded) return false;
            label = laid->bound.label;
        }
    return true;
}

LinkReach LinkPainter::bound_of(const Ends& ends) const {
    LinkReach b;
    b.any = true;
    b.unbounded = !end_label(*ends.from, b.from) || !end_label(*ends.to, b.to);
    b.ends = Rct{std::min(ends.e1.x, ends.e2.x), std::max(ends.e1.y, ends.e2.y), std::max(ends.e1.x, ends.e2.x),
                 std::min(ends.e1.y, ends.e2.y)};
    const double dx = double(ends.e2.x) - ends.e1.x, dy = double(ends.e2.y) - ends.e1.y;
    b.length = int64_t(std::ceil(std::sqrt(dx * dx + dy * dy)));
    b.pen = drawn_pen_;
    b.curve = drawn_curve_;
    b.label_chars = drawn_label_chars_;
    return b;
}

bool LinkPainter::lay_out(const BRec& link, LaidOutLink& laid) {
    const std::optional<Ends> ends = ends_of(link);
    if (!ends) return false;
    const std::optional<Rct> reach = draw_link(link, ends->e1, ends->e2, true);
    if (!reach) return false;
    laid = LaidOutLink{link.from, link.to, recorded_, &link, ends->e1, ends->e2, *reach, p_.objects.scale, bound_of(*ends)};
    return true;
}

void LinkPainter::lay_out_in_place(LaidOutLinks& laid_out, uint32_t slot, const BRec& link) {
    auto& table = laid_out.links;
    placing_.record_into = table.at_slot(slot).record;
    LaidOutLink laid;
    if (placing_.record_into && lay_out(link, laid)) {
        table.replace(slot, laid);
    } else {
        if (const uint32_t record = table.at_slot(slot).record) p_.links.label_pt.erase(record);
        table.erase(slot);
    }
    placing_.record_into = 0;
}

// A changed link's old record goes and its new one stands before or behind
// the others as its record stands in the table; a link whose object moved
// keeps its place.
void LinkPainter::bring_patch_up_to_date(LaidOutLinks& laid_out, const LinksPatch& patch) {
    const bool suppressed = dc_.drawing_suppressed();
    dc_.set_drawing_suppressed(true);
    auto& table = laid_out.links;
    const auto erase = [&](uint32_t slot) {
        if (const uint32_t record = table.at_slot(slot).record) p_.links.label_pt.erase(record);
        table.erase(slot);
    };
    for (uint64_t key : patch.keys) {
        const uint16_t from = uint16_t(key >> 16), to = uint16_t(key & 0xFFFF);
        while (const uint32_t slot = table.first_slot_with_key(from, [=](const LaidOutLink& l) { return l.to == to; }))
            erase(slot);
    }
    for (const BRec* link : patch.moved) {
        const uint32_t slot =
            table.first_slot_with_key(link->from, [&](const LaidOutLink& l) { return l.to == link->to; });
        if (slot) lay_out_in_place(laid_out, slot, *link);
    }
    placing_.record_in_front = true;
    for (auto r = patch.front.rbegin(); r != patch.front.rend(); ++r) {
        LaidOutLink laid;
        if (lay_out(**r, laid)) table.prepend(laid);
    }
    placing_.record_in_front = false;
    for (const BRec* link : patch.back) {
        LaidOutLink laid;
        if (lay_out(*link, laid)) table.append(laid);
    }
    dc_.set_drawing_suppressed(suppressed);
}

void LinkPainter::lay_out_all(LaidOutLinks& laid_out) {
    laid_out.links.clear();
    const auto lay_out_this = [&](const BRec& link) {
        LaidOutLink laid;
        if (lay_out(link, laid)) laid_out.links.append(laid);
    };
    LinksByLevel& by = p_.links.by_level;
    const uint64_t objects = p_.doc.j.generation(), links = p_.doc.b.generation();
    if (by.taken && by.objects == objects && by.links == links) {
        if (const auto found = by.levels.find(level_); found != by.levels.end())
            for (const BRec* link : found->second) lay_out_this(*link);
        return;
    }
    // One walk over the link table lays out this level's links and notes the
    // level of every other for the levels laid out after it.
    by.taken = false;
    by.levels.clear();
    for (const BRec& link : doc_each_link(p_.doc)) {
        const JRec* from = doc_first_object(p_.doc, link.from);
        const JRec* to = doc_first_object(p_.doc, link.to);
        if (!from || !to) continue;
        const int32_t drawn_on = std::min(end_level(*from), end_level(*to));
        by.levels[drawn_on].push_back(&link);
        if (drawn_on == level_) lay_out_this(link);
    }
    by.taken = p_.doc.j.generation() == objects && p_.doc.b.generation() == links;
    by.objects = objects;
    by.links = links;
}

// Sets the background of link labels as the document asks: transparent or
// opaque in the background colour; false when the labels have none that
// can be drawn (an unknown setting or colour), and then no link is drawn.
bool set_label_background(LinksContext& p, DrawContext& dc) {
    const int32_t opaque = doc_get_param(p.doc, param_opaque_labels);
    if (opaque == 0) {
        dc.set_background_mode(BackgroundMode::transparent);
        return true;
    }
    if (opaque != 1) return false;
    const std::optional<ColourValue> bg = obj_palette_color(p, doc_get_param(p.doc, param_background_colour));
    if (!bg) return false;
    dc.set_background_colour(*bg);
    dc.set_background_mode(BackgroundMode::opaque);
    return true;
}

// The painter of a level's links in one phase, with the label font and
// background selected on dc; nothing when the labels have no background
// that can be drawn, and then no link is drawn.
std::optional<LinkPainter> painter_for(LinksContext& p, DrawContext& dc, int32_t level, int32_t phase) {
    const FontDesc label_font = obj_font(p, font_kind_label);
    dc.set_font(label_font);
    // Labels smaller than about 4 pixels on the device cannot be read and
    // would cost a text layout each; their boxes are recorded all the same.
    const bool labels_readable = dc.device_font_pixels() >= 4;
    if (!set_label_background(p, dc)) return std::nullopt;
    std::optional<LinkPainter> painter;
    painter.emplace(p, dc, level, phase, label_font, labels_readable);
    return painter;
}

// The slot of a laid-out link, found by its key.
uint32_t slot_of(const LaidOutLinks& laid_out, const LaidOutLink& l) {
    return laid_out.links.first_slot_with_key(l.from, [&](const LaidOutLink& x) { return &x == &l; });
}

}  // namespace

namespace {

// How far an end on the outline of an object with that label can lie at a
// scale from where it lay: the outline of an object moves by at most half
// the change of its label's width, its centre and its radius by as much
// (and a unit each for the rounding); nothing when unknown.
std::optional<int64_t> end_move(const LabelWidths& label, const ReachScale& s) {
    if (label.fonts == 0) return 0;
    const auto widths = s.widths(label);
    if (!widths) return std::nullopt;
    return std::max(widths->second - label.laid_min, label.laid_max - widths->first) + 4;
}

std::optional<Rct> LinkPainter::behind_reach(const LaidOutLink& l, int64_t label_char) {
    const JRec* from = doc_first_object(p_.doc, l.from);
    const JRec* to = doc_first_object(p_.doc, l.to);
    if (!from || !to) return std::nullopt;
    const bool from_here = end_level(*from) == level_;
    const JRec& here = from_here ? *from : *to;
    const JRec& behind = from_here ? *to : *from;
    if (end_level(here) != level_ || end_level(behind) <= level_) return std::nullopt;
    // The end here is its object's place (end_point).
    const Rct near{draw_coord(here.x), draw_coord(here.y), draw_coord(here.x), draw_coord(here.y)};
    const std::optional<Rct> centre = obj_behind_centre_reach(p_, behind.id);
    if (!centre) return std::nullopt;
    const Rct far = dc_.mapping().to_logical(*centre);
    const int64_t left = std::min<int64_t>({near.left, far.left, far.right});
    const int64_t right = std::max<int64_t>({near.right, far.left, far.right});
    const int64_t bottom = std::min<int64_t>({near.bottom, far.top, far.bottom});
    const int64_t top = std::max<int64_t>({near.top, far.top, far.bottom});
    // As draw_link reaches, for the longest the link can be between them.
    const double w = double(right - left), h = double(top - bottom);
    const int64_t length = int64_t(std::ceil(std::sqrt(w * w + h * h)));
    int64_t reach = 600 + l.bound.pen + length + 1;
    if (l.bound.curve) reach += 6 * (length + 1);
    if (l.bound.label_chars != 0) reach += 400 + 2 * label_char * int64_t(l.bound.label_chars);
    return reach_box(left, top, right, bottom, reach);
}

}  // namespace

std::optional<int64_t> link_end_move(const LinkReach& r, const ReachScale& s) {
    if (r.unbounded) return std::nullopt;
    const std::optional<int64_t> from = end_move(r.from, s), to = end_move(r.to, s);
    if (!from || !to) return std::nullopt;
    return std::max(*from, *to);
}

std::optional<Rct> link_reach_box(const LinkReach& r, const ReachScale& s, int64_t label_char) {
    const std::optional<int64_t> move = link_end_move(r, s);
    if (!move) return std::nullopt;
    return link_reach_box(r, *move, label_char);
}

Rct link_reach_box(const LinkReach& r, int64_t move, int64_t label_char) {
    // As draw_link reaches before it is laid out, between the ends moved.
    const int64_t length = r.length + 2 * move;
    int64_t reach = 600 + r.pen + length + 1;
    if (r.curve) reach += 6 * (length + 1);
    if (r.label_chars != 0) reach += 400 + 2 * label_char * int64_t(r.label_chars);
    const Rct& a = r.ends;
    return reach_box(a.left, a.top, a.right, a.bottom, move + reach);
}

namespace {

template <class Visit>
void LinkPainter::for_each_reaching(LaidOutLinks& laid_out, const ReachScale& scale, int64_t label_char, uint64_t now,
                                    Visit visit) {
    // How far the ends of the links of the block at hand can move, for a
    // first rough answer about each link of it laid out at another scale.
    const LinkReach* block_at = nullptr;
    std::optional<int64_t> block_move;
    laid_out.shown.for_each_visible(
        laid_out.links, dc_,
        [](const LaidOutLink& l) {
            return LaidOutBound<LinkReach>{l.bound, BoxReach::of(l.reach), l.scale, false, l.bound.unbounded};
        },
        [&](const LaidOutBound<LinkReach>& b) {
            return b.box(now, [&](const LinkReach& r) { return link_reach_box(r, scale, label_char); });
        },
        [&](const LaidOutLink& l, const LaidOutBound<LinkReach>& joined) -> std::optional<Rct> {
            if (l.scale == now) return l.reach;
            if (phase_ == link_phase_cross_level && l.bound.unbounded) return behind_reach(l, label_char);
            const LinkReach& block = joined.bound;
            if (&block != block_at) {
                block_at = &block;
                block_move = link_end_move(block, scale);
            }
            if (block_move && !l.bound.unbounded) {
                const Rct rough = link_reach_box(l.bound, *block_move, label_char);
                if (!dc_.rect_visible(rough)) return rough;
            }
            return link_reach_box(l.bound, scale, label_char);
        },
        visit, now);
}

}  // namespace

void view_draw_links(LinksContext& p, DrawContext& dc, int32_t level, int32_t phase) {
    const auto found = p.links.laid_out.find({level, phase});
    LaidOutLinks* laid_out = found == p.links.laid_out.end() ? nullptr : &found->second;
    const bool kept = p.objects.records_kept && laid_out;
    // What labels of objects add to the reach at this scale, found before
    // the label font is selected.
    const std::optional<ReachScale> scale = kept ? std::optional(obj_reach_scale(p, dc)) : std::nullopt;
    std::optional<LinkPainter> painter = painter_for(p, dc, level, phase);
    if (!painter) return;
    if (kept) {
        // The links an edit changed or moved are laid out again first.
        if (const std::optional<LinksPatch>& patch = p.links.patch) painter->bring_patch_up_to_date(*laid_out, *patch);
        // Only what can meet the visible area is drawn, and nothing is
        // recorded: the records of the last paint still hold. A link laid
        // out at another scale is laid out again in its places first; a
        // paint that measures draws it between its ends as its objects are
        // drawn now.
        const int64_t label_char = label_char_reach(obj_font(p, font_kind_label));
        const uint64_t before = p.links.label_pt.generation();
        const bool measuring = p.objects.measuring.has_value();
        const uint64_t now = measuring ? p.objects.measuring->scale : p.objects.scale;
        painter->for_each_reaching(*laid_out, *scale, label_char, now, [&](const LaidOutLink& l) {
            if (measuring) painter->draw_measured(*l.rec);
            else if (l.scale == now) painter->draw_link(*l.rec, l.e1, l.e2, false);
            else painter->lay_out_in_place(*laid_out, slot_of(*laid_out, l), *l.rec);
        });
        p.links.freshened += p.links.label_pt.generation() - before;
        return;
    }
    if (!laid_out) laid_out = &p.links.laid_out.try_emplace({level, phase}, level, phase).first->second;
    painter->lay_out_all(*laid_out);
}

namespace {

// The links of a level of the stale layout laid out at another scale that
// `pick` picks, laid out again in the phases given, in the stale layout's
// context for links at the level's mapping.
template <class Pick>
void bring_links_up_to_date(const LinksContext& reader, const StaleLayout::Level& level,
                            std::initializer_list<int32_t> phases, Pick pick) {
    // A reader of the records fills them as a cache fills itself.
    LinksContext& p = const_cast<LinksContext&>(reader);
    StaleLayout& s = *p.objects.stale;
    // Between paints what changed since the last one (the link or either of
    // its objects) waits for the next paint, which lays it out again.
    std::vector<uint64_t> changed_links;
    std::vector<uint16_t> changed_objects;
    if (!p.objects.records_kept) {
        const auto links = p.notifier.links_changed.since(s.links_read);
        const auto objects = p.notifier.objects_changed.since(s.objects_read);
        if (!links || !objects) return;
        changed_links.assign(links->begin(), links->end());
        for (uint64_t k : *objects) changed_objects.push_back(uint16_t(k));
        std::sort(changed_links.begin(), changed_links.end());
        std::sort(changed_objects.begin(), changed_objects.end());
    }
    const auto changed = [&](const LaidOutLink& l) {
        return std::binary_search(changed_links.begin(), changed_links.end(), link_key(l.from, l.to)) ||
               std::binary_search(changed_objects.begin(), changed_objects.end(), l.from) ||
               std::binary_search(changed_objects.begin(), changed_objects.end(), l.to);
    };
    for (const int32_t phase : phases) {
        const auto found = p.links.laid_out.find({level.level, phase});
        if (found == p.links.laid_out.end()) continue;
        LaidOutLinks& laid_out = found->second;
        std::vector<uint32_t> stale;
        pick(laid_out.links, [&](uint32_t slot) {
            const LaidOutLink& l = laid_out.links.at_slot(slot);
            if (l.scale != p.objects.scale && !changed(l)) stale.push_back(slot);
        });
        if (stale.empty()) continue;
        s.dc.set_mapping(level.mapping);
        s.dc.set_visible_area(std::nullopt);
        s.dc.set_drawing_suppressed(true);
        std::optional<LinkPainter> painter = painter_for(p, s.dc, level.level, phase);
        if (!painter) continue;
        const uint64_t before = p.links.label_pt.generation();
        for (uint32_t slot : stale)
            painter->lay_out_in_place(laid_out, slot, *laid_out.links.at_slot(slot).rec);
        p.links.freshened += p.links.label_pt.generation() - before;
    }
}

}  // namespace

void link_bring_up_to_date(const LinksContext& p, uint16_t from, uint16_t to) {
    const StaleLayout* s = p.objects.stale.get();
    if (!s) return;
    // The link is drawn on the nearer of its ends' levels, in the phase of
    // links within a level or between two.
    const JRec* a = doc_first_object(p.doc, from);
    const JRec* b = doc_first_object(p.doc, to);
    if (!a || !b) return;
    const StaleLayout::Level* level = s->level_of(std::min(end_level(*a), end_level(*b)));
    if (!level) return;
    const int32_t phase = a->level == b->level ? link_phase_same_level : link_phase_cross_level;
    bring_links_up_to_date(p, *level, {phase}, [&](const DrawnTable<LaidOutLink>& t, const auto& take) {
        t.for_each_slot_with_key(from, [&](uint32_t slot) {
            if (t.at_slot(slot).to == to) take(slot);
        });
    });
}

void link_bring_all_up_to_date(const LinksContext& p) {
    if (!p.objects.stale) return;
    obj_bring_all_up_to_date(p);
    for (const std::unique_ptr<StaleLayout::Level>& level : p.objects.stale->levels)
        bring_links_up_to_date(p, *level, {link_phase_cross_level, link_phase_same_level}, [](const DrawnTable<LaidOutLink>& t, const auto& take) {
            for (uint32_t slot = t.begin_slot(); slot != t.end_slot(); ++slot)
                if (t.alive(slot)) take(slot);
        });
}

bool link_bring_next_up_to_date(const LinksContext& p, uint32_t slot_count) {
    StaleLayout* s = p.objects.stale.get();
    if (!s || s->level_at >= s->levels.size()) return true;
    if (!obj_bring_next_up_to_date(p, slot_count)) return false;
    const StaleLayout::Level& level = *s->levels[s->level_at];
    for (const int32_t phase : {link_phase_cross_level, link_phase_same_level}) {
        const auto found = p.links.laid_out.find({level.level, phase});
        if (found == p.links.laid_out.end()) continue;
        const DrawnTable<LaidOutLink>& links = found->second.links;
        uint32_t& next = s->links_from[phase == link_phase_same_level ? 1 : 0];
        const uint32_t from = std::max(next, links.begin_slot());
        if (from >= links.end_slot()) continue;
        const uint32_t to = uint32_t(std::min<uint64_t>(uint64_t(from) + slot_count, links.end_slot()));
        bring_links_up_to_date(p, level, {phase}, [&links, from, to](const DrawnTable<LaidOutLink>& t, const auto& take) {
            if (&t != &links) return;
            for (uint32_t slot = from; slot < to; ++slot)
                if (t.alive(slot)) take(slot);
        });
        next = to;
        return false;
    }
    // On to the next level.
    ++s->level_at;
    s->objects_from = 0;
    s->links_from[0] = s->links_from[1] = 0;
    return s->level_at >= s->levels.size();
}

namespace {

// Lays out again the links of a level of the stale layout laid out at
// another scale whose drawing can reach a device area of the window.
void bring_links_up_to_date_within(const LinksContext& reader, const StaleLayout::Level& level, const QRect& device) {
    LinksContext& p = const_cast<LinksContext&>(reader);
    DrawContext& dc = p.objects.stale->dc;
    const int64_t label_char = label_char_reach(obj_font(p, font_kind_label));
    for (const int32_t phase : {link_phase_cross_level, link_phase_same_level}) {
        const auto found = p.links.laid_out.find({level.level, phase});
        if (found == p.links.laid_out.end()) continue;
        LaidOutLinks& laid_out = found->second;
        dc.set_mapping(level.mapping);
        dc.set_drawing_suppressed(true);
        const ReachScale scale = obj_reach_scale(p, dc);
        std::optional<LinkPainter> painter = painter_for(p, dc, level.level, phase);
        if (!painter) continue;
        std::vector<uint32_t> stale;
        dc.set_visible_area(device);
        painter->for_each_reaching(laid_out, scale, label_char, p.objects.scale, [&](const LaidOutLink& l) {
            if (l.scale != p.objects.scale) stale.push_back(slot_of(laid_out, l));
        });
        dc.set_visible_area(std::nullopt);
        bring_links_up_to_date(p, level, {phase}, [&](const DrawnTable<LaidOutLink>&, const auto& take) {
            for (uint32_t slot : stale) take(slot);
        });
    }
}

}  // namespace

bool link_bring_up_to_date_for(const LinksContext& p, const Rct& box) {
    StaleLayout* s = p.objects.stale.get();
    if (!s || s->levels.empty()) return false;
    const auto within = [](int32_t v, int32_t a, int32_t b) { return std::min(a, b) <= v && v <= std::max(a, b); };
    const auto shown = [&](int32_t x, int32_t y) {
        return within(x, s->shown.left, s->shown.right) && within(y, s->shown.top, s->shown.bottom);
    };
    if (shown(box.left, box.top) && shown(box.right, box.bottom)) return true;
    // Beyond it (or while a paint is drawn in turns) the records that can
    // reach the box are laid out at the paint's scale, on every level: the
    // box is taken to the window's pixels with the current level's mapping.
    const StaleLayout::Level* current = s->level_of(s->current_level);
    if (!current) current = s->levels.back().get();
    const QRect device = device_rect(current->mapping.to_device(box)).adjusted(-2, -2, 2, 2);
    for (const std::unique_ptr<StaleLayout::Level>& level : s->levels) {
        obj_bring_up_to_date_within(p, *level, device);
        bring_links_up_to_date_within(p, *level, device);
    }
    return true;
}

namespace {

// The box an arc shape's arc keeps within: its two ends and each extreme
// point of its circle (east, north, west, south) that it passes, going
// counter-clockwise from the second end to the first as draw_curve_arc
// draws it (every mapping of a diagram has Y upward, as the diagram has).
// The centre lies up to 9.25 chords away, so the arc is either nearly
// straight or nearly the whole of a large circle, by the curvature's sign.
Rct arc_reach(const SRec& s) {
    const Pnt p1{draw_coord(s.left), draw_coord(s.top)}, p2{draw_coord(s.right), draw_coord(s.bottom)};
    const CurveArc a = curve_arc_geometry(s.curve_colour / 256, p1, p2);
    double left = std::min(p1.x, p2.x), right = std::max(p1.x, p2.x);
    double bottom = std::min(p1.y, p2.y), top = std::max(p1.y, p2.y);
    const double from = std::atan2(p2.y - a.cy, p2.x - a.cx), to = std::atan2(p1.y - a.cy, p1.x - a.cx);
    const double turn = 2 * std::numbers::pi;
    double sweep = std::fmod(to - from, turn);
    if (sweep <= 1e-9) sweep += turn;  // ends on one radial: the whole circle
    for (int quarter = 0; quarter < 4; ++quarter) {
        double along = std::fmod(quarter * turn / 4 - from, turn);
        if (along < 0) along += turn;
        // Near an end the extreme point is that end, up to rounding: taken
        // as passed.
        if (along <= sweep + 1e-6 || along >= turn - 1e-6) {
            const double x = a.cx + a.radius * std::cos(quarter * turn / 4);
            const double y = a.cy + a.radius * std::sin(quarter * turn / 4);
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    }
    // The pen and the rounding of the circle's box to whole units lie
    // within the room the other shapes have.
    const auto whole = [](double v) { return int64_t(std::clamp(v, -4e9, 4e9)); };
    return reach_box(whole(std::floor(left)), whole(std::ceil(top)), whole(std::ceil(right)), whole(std::floor(bottom)), 200);
}

// The box a free shape's drawing can reach: its rectangle, widened by its
// larger side for the rotated kinds and the arrow heads, and by the pen and
// the handles; an arc shape's is the box of its arc.
Rct shape_reach(const SRec& s) {
    if (s.kind == shape_kind_arc1 || s.kind == shape_kind_arc2) return arc_reach(s);
    const int64_t w = std::llabs(int64_t(s.right) - s.left), h = std::llabs(int64_t(s.top) - s.bottom);
    return reach_box(s.left, s.top, s.right, s.bottom, std::max(w, h) + 200);
}

// Levels come and go with the paints of a long session: the items of this
// many levels are kept at most, beyond the most a paint shows.
constexpr size_t levels_kept = 1024;

// The entry of a level in a map of levels, made when there is none.
template <class Level>
Level& level_entry(std::map<int32_t, Level>& levels, int32_t level) {
    const auto found = levels.find(level);
    if (found != levels.end()) return found->second;
    if (levels.size() >= levels_kept) levels.clear();
    return levels.try_emplace(level, level).first->second;
}

// The shapes of a level with their reach, as the shape table now stands.
LevelShapes& level_shapes(LinksContext& p, int32_t level) {
    LevelShapes* found = &level_entry(p.links.shapes, level);
    if (found->generation != p.doc.s.generation()) {
        found->shapes.clear();
        for (const SRec& s : doc_each_shape_on_level(p.doc, level))
            found->shapes.append(PlacedShape{s.id, &s, shape_reach(s)});
        found->generation = p.doc.s.generation();
    }
    return *found;
}

}  // namespace

void view_draw_shapes(LinksContext& p, DrawContext& dc, int32_t level) {
    dc.set_background_mode(BackgroundMode::transparent);
    const std::optional<ColourValue> global = obj_palette_color(p, doc_get_param(p.doc, param_shape_global_colour));
    if (!global) return;
    // A shape wholly outside the visible area is not drawn.
    LevelShapes& shapes = level_shapes(p, level);
    shapes.shown.for_each_visible(
        shapes.shapes, dc, [](const PlacedShape& s) { return std::optional<Rct>(s.reach); },
        [&](const PlacedShape& placed) {
            const SRec& s = *placed.rec;
            const int32_t curvature = s.curve_colour / 256;
            const std::optional<ColourValue> fill = obj_palette_color(p, s.curve_colour % 256);
            if (!fill) return;
            const int32_t bits = s.fill_pen & 0xFF;
            const ColourValue line = (bits & shape_flag_global_line_colour) ? *global : *fill;
            const int32_t dashed = (bits & shape_flag_dashed) ? 1 : 0;
            const int32_t dotted = (bits & shape_flag_dotted) ? 1 : 0;
            dc.set_pen(Pen{PenStyle(2 * dotted + dashed), (bits & shape_flag_thick) ? 8 : 0, line});
            dc.set_brush(brush_of_pattern((s.fill_pen >> 8) + 1, *fill));
            const Rct r{draw_coord(s.left), draw_coord(s.top), draw_coord(s.right), draw_coord(s.bottom)};
            shape_draw(p, dc, s.kind, (bits & shape_flag_rotated) ? 1 : 0, curvature, r);
            if (doc_is_marked_shape(p.registry, s.id)) draw_resize_handles(dc, r);
        });
}

bool view_draw_point_symbol(DrawContext& dc, int32_t symbol, int32_t x, int32_t y) {
    switch (symbol) {
    case 2: draw_cross(dc, x, y, 10); return true;
    case 3:
        dc.line(x - 10, y + 10, x + 10, y - 10);
        dc.line(x + 10, y + 10, x - 10, y - 10);
        return true;
    case 5: dc.rectangle(Rct{x - 10, y + 10, x + 10, y - 10}); return true;
    case 4: dc.ellipse(Rct{x - 10, y + 10, x + 10, y - 10}); return true;
    case 6:
        dc.line(x - 10, y - 10, x, y);
        dc.line(x, y, x + 10, y - 10);
        dc.line(x + 10, y - 10, x - 10, y - 10);
        return true;
    default: return false;
    }
}

namespace {

// How far a point's coordinates, as its label shows them, can reach from the
// left end of the label's base line: c is the most a character of the font
// can take in diagram units, each way. A label turned with its font may run
// any way.
Rct label_reach(int64_t x, int64_t y, size_t chars, int64_t c, bool turned) {
    const int64_t run = c * int64_t(chars + 1);
    if (turned) return reach_box(x, y, x, y, run);
    return reach_box(x - c, y - c, x + run, y + c, 0);
}

// The digits of the coordinates a point's label shows, with the blank.
size_t label_chars(const XYRec& pt) { return std::to_string(pt.x).size() + 1 + std::to_string(pt.y).size(); }

// The box a point's drawing can reach: its symbol (nine dots, a pixel, a
// figure 10 units about it), and the label a figure of symbol 2 to 6 has
// when c (as label_reach takes it) is not 0.
Rct point_reach(const XYRec& pt, int64_t c, bool turned) {
    const int64_t x = draw_coord(pt.x), y = draw_coord(pt.y);
    if (pt.shape == 1) return reach_box(x, y, x + 2, y + 2, 0);
    if (pt.shape < 2 || pt.shape > 6) return reach_box(x, y, x, y, 0);
    const Rct figure = reach_box(x, y, x, y, 10);
    if (c == 0) return figure;
    const Rct text = label_reach(x, y - 2, label_chars(pt), c, turned);
    return union_box(figure, text);
}

// The points of a level in their three passes with their reach, as the
// point table now stands; c is the size of a label's character (0 when no
// label is drawn) and turned whether the labels' font is turned.
LevelPoints& level_points(LinksContext& p, int32_t level, int32_t show_xy, int64_t c, bool turned) {
    LevelPoints& l = level_entry(p.links.points, level);
    if (l.generation == p.doc.xy.generation() && l.show_xy == show_xy && l.label_char == c && l.label_turned == turned)
        return l;
    for (DrawnTable<PlacedPoint>* t : {&l.dots, &l.pixels, &l.symbols}) t->clear();
    l.last_pen.reset();
    l.last_text.reset();
    for (const XYRec& pt : doc_each_point_on_level(p.doc, level)) {
        if (pt.shape == 1) {
            l.dots.append({&pt});
            continue;
        }
        if (pt.shape == 7) l.pixels.append({&pt});
        l.last_pen = ColourValue(pt.colour);
        if (pt.shape >= 2 && pt.shape <= 6) {
            l.symbols.append({&pt});
            l.last_text = ColourValue(pt.colour);
        }
    }
    l.generation = p.doc.xy.generation();
    l.show_xy = show_xy;
    l.label_char = c;
    l.label_turned = turned;
    return l;
}

}  // namespace

void view_draw_points(LinksContext& p, DrawContext& dc, int32_t level) {
    if (menu_is_checked(p, mid_points_hidden)) return;
    const int32_t show_xy = doc_get_param(p.doc, param_points_show_xy);
    const FontDesc font = obj_font(p, font_kind_object);
    // A label's character takes no more than the font's height, twice its
    // width, or two pixels, in diagram units.
    const int64_t c = show_xy != 1 ? 0
                                   : std::max<int64_t>({std::llabs(int64_t(font.height)), 2 * std::llabs(int64_t(font.width)),
                                                        std::llabs(int64_t(dc.mapping().size_to_logical({2, 2}).y)), 100});
    const bool turned = font.escapement != 0 || font.orientation != 0;
    LevelPoints& points = level_points(p, level, show_xy, c, turned);
    // Only the points whose drawing can meet the visible area are drawn, in
    // the table's order within each pass.
    const auto reach = [&](const PlacedPoint& pt) { return std::optional<Rct>(point_reach(*pt.rec, c, turned)); };
    points.dots_shown.for_each_visible(points.dots, dc, reach, [&](const PlacedPoint& placed) {
        const XYRec& pt = *placed.rec;
        for (int32_t dx = 0; dx < 3; ++dx)
            for (int32_t dy = 0; dy < 3; ++dy) dc.set_pixel(draw_coord(pt.x) + dx, draw_coord(pt.y) + dy, ColourValue(pt.colour));
    });
    points.pixels_shown.for_each_visible(points.pixels, dc, reach, [&](const PlacedPoint& placed) {
        dc.set_pixel(draw_coord(placed.rec->x), draw_coord(placed.rec->y), ColourValue(placed.rec->colour));
    });
    dc.set_brush(Brush::hollow());
    dc.set_font(font);
    points.symbols_shown.for_each_visible(points.symbols, dc, reach, [&](const PlacedPoint& placed) {
        const XYRec& pt = *placed.rec;
        dc.set_pen(Pen{PenStyle::solid, 0, ColourValue(pt.colour)});
        view_draw_point_symbol(dc, pt.shape, draw_coord(pt.x), draw_coord(pt.y));
        if (show_xy == 1) {
            dc.set_text_colour(ColourValue(pt.colour));
            dc.text_out(draw_coord(pt.x), draw_coord(pt.y) - 2, std::to_string(pt.x) + " " + std::to_string(pt.y));
        }
    });
    // The pen and text colour the last point of the level leaves selected,
    // drawn or not.
    if (points.last_pen) dc.set_pen(Pen{PenStyle::solid, 0, *points.last_pen});
    if (show_xy == 1 && points.last_text) dc.set_text_colour(*points.last_text);
}

void view_draw_frames(LinksContext& p, DrawContext& dc) {
    const GosubRec* g = p.registry.gosub.first();
    if (!g) return;
    const bool drawn = dc.step();
    const QSize size = dc.device_size();
    const Pnt a = dc.mapping().to_logical(Pnt{0, 0});
    const Pnt b = dc.mapping().to_logical(Pnt{size.width(), size.height()});
    dc.set_brush(Brush::hollow());
    auto frame = [&](int32_t d, int32_t width, ColourValue colour) {
        dc.set_pen(Pen{PenStyle::solid, width, colour});
        if (drawn) dc.round_rect(Rct{a.x + d, a.y - d, b.x - d, b.y + d}, 30, 30);
    };
    for (int32_t i = 1; i <= g->depth; ++i) {
        frame(24 * i, 14, colour_black);
        frame(24 * i + 6, 1, colour_white);
    }
}

}  // namespace vp
