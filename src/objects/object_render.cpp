#include "objects/object_render.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "objects/context.h"
#include "objects/font_service.h"
#include "objects/object_cache.h"
#include "objects/object_draw.h"
#include "objects/object_labels.h"
#include "formats/codec.h"
#include "platform/draw_limits.h"
#include "store/access.h"
#include "store/params.h"
#include "util/numbers.h"

namespace vp {
namespace {

struct FontParams {
    int32_t face_key;
    int32_t size_key;
    int32_t weight_key;
};

FontParams font_params(int32_t kind) {
    switch (kind) {
        case font_kind_alt: return {value_font_alt, param_font_alt_size, param_font_alt_weight};
        case font_kind_label: return {value_font_label, param_font_label_size, param_font_label_weight};
        case 3: return {value_font_hypertext, param_font_hypertext_size, param_font_hypertext_weight};
        case font_kind_drop: return {value_font_drop, -1, -1};
        default: return {value_font_object, param_font_object_size, param_font_object_weight};
    }
}

}  // namespace

FontDesc font_desc_of(const QFont& f) {
    FontDesc d;
    const int px = f.pixelSize();
    d.height = px > 0 ? -px : -int32_t(std::lround(std::max(1.0, f.pointSizeF())));
    d.weight = std::clamp(int(f.weight()), 100, 900);
    d.italic = f.italic();
    d.underline = f.underline();
    d.strike_out = f.strikeOut();
    d.face = from_qstring(f.family());
    return d;
}

FontDesc obj_font(ObjectsContext& p, int32_t kind) {
    if (p.services.fonts) return font_desc_of(p.services.fonts->font_get(kind, 4));
    const FontParams fp = font_params(kind);
    FontDesc d;
    d.face = doc_get_value(p.doc, fp.face_key);
    const int32_t size = fp.size_key >= 0 ? doc_get_param(p.doc, fp.size_key) : 0;
    d.height = -3 * std::clamp(10 + size, 1, 200);
    d.weight = fp.weight_key >= 0 && doc_get_param(p.doc, fp.weight_key) > 0 ? 700 : 400;
    return d;
}

std::optional<std::string> obj_format_value(std::string_view format, double value) {
    if (format.empty() || format[0] != '%') return std::nullopt;
    size_t i = 1;
    std::string flags;
    while (i < format.size() && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
        if (flags.find(format[i]) == std::string::npos) flags.push_back(format[i]);
        ++i;
    }
    const auto read_number = [&](int max_digits, int& out) {
        out = 0;
        int digits = 0;
        while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
            if (++digits > max_digits) return false;
            out = out * 10 + (format[i] - '0');
            ++i;
        }
        return true;
    };
    int width = 0, precision = -1;
    if (!read_number(2, width)) return std::nullopt;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!read_number(2, precision) || precision > 49) return std::nullopt;
    }
    char conversion = 'f';
    if (i < format.size()) {
        if (std::string_view("fFeEgG").find(format[i]) == std::string_view::npos) return std::nullopt;
        conversion = format[i++];
    }
    if (i != format.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    // The format handed to the C library is built here from the checked
    // parts; no text of the document reaches it.
    std::string built = "%" + flags + "*.*" + conversion;
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, built.c_str(), width, precision < 0 ? 6 : precision, value);
    if (n < 0 || size_t(n) >= sizeof buffer) return std::nullopt;
    return std::string(buffer, size_t(n));
}

std::string_view obj_shown_text_view(const ObjectsContext& p, int32_t mode, uint16_t id, std::string_view label,
                                     std::string_view text, std::string_view format, std::string& storage) {
    if (mode == 0) return label;
    if (const FRec* cached = doc_first_formula(p.doc, id)) {
        // Copied: drawing may store new values while the text is in use.
        const std::string& v = cached->value;
        if (format == "%") return storage = v;
        if (format.find('.') != std::string_view::npos || v.find_first_of("xX") != std::string::npos) {
            // A value that is no number, or a format that is no format of
            // one number, shows the value as stored.
            if (auto real = util_text_to_real(v))
                if (auto shown = obj_format_value(format, *real)) return storage = std::move(*shown);
        }
        return storage = v;
    }
    if (mode < 9) {
        const size_t lf = text.find('\n');
        if (lf != std::string_view::npos) return text.substr(0, lf);
    }
    return text;
}

std::string obj_shown_text(const ObjectsContext& p, int32_t mode, uint16_t id, std::string_view label,
                           std::string_view text, std::string_view format) {
    std::string storage;
    return std::string(obj_shown_text_view(p, mode, id, label, text, format, storage));
}

std::optional<Rct> obj_draw_drop_text(ObjectsContext& p, ObjTarget& target, bool drop, int32_t colour_index,
                                      uint32_t layout, uint16_t id, std::string_view format) {
    if (!drop) return std::nullopt;
    const auto rect = obj_get_rect(p, id);
    if (!rect) return std::nullopt;
    const uint32_t l = layout != 0 ? layout : obj_default_layout_word;
    // A rich text shows every character it holds; other texts are the
    // document's, shown as they are or as their value.
    const JRec* obj = doc_first_object(p.doc, id);
    const bool rich = obj && obj->action == action_open_richtext;
    const auto content = rich ? doc_get_object_utf8_content(p, id) : doc_get_object_content(p, id);
    if (!content) return std::nullopt;
    const std::string shown = rich ? *content : obj_shown_text(p, 9, id, "", *content, format);
    DrawContext& dc = target.dc;
    if (auto c = obj_palette_color(p, colour_index)) dc.set_text_colour(*c);
    dc.set_font(obj_font(p, font_kind_drop));
    const int32_t right_px = 8 * int32_t((l % 65536) / 256);
    const int32_t left_px = 8 * int32_t((l / 65536) / 256);
    const int32_t w = round_to_int(3.2 * (right_px - left_px));
    // Without no_clip the text is clipped to its column.
    const Rct column{rect->left, rect->bottom, rect->left + w, rect->bottom - 10000};
    const uint32_t flags = text_format::left | text_format::word_break | text_format::no_prefix | text_format::expand_tabs;
    if (rich) dc.draw_utf8_text(column, shown, flags);
    else dc.draw_text(column, shown, flags);
    return Rct{std::min(column.left, column.right) - 2, column.top + 2, std::max(column.left, column.right) + 2,
               column.bottom - 2};
}

namespace {

// Lays out and draws the objects of one level of a paint, with the
// document's settings for objects read once.
class ObjectPainter {
public:
    ObjectPainter(ObjectsContext& p, ObjTarget& target, int32_t level, int32_t kind)
        : p_(p), target_(target), dc_(target.dc), level_(level), kind_(kind),
          id_white_(obj_palette_color(p, 15).value_or(colour_white)),
          id_black_(obj_palette_color(p, 0).value_or(colour_black)),
          pattern_(2 - draw_size(doc_get_param(p.doc, param_transparent_objects))),
          protrude_(doc_get_param(p.doc, param_no_protrude) == 0 ? colour_white : colour_black),
          black_id_(doc_get_param(p.doc, param_black_id)),
          object_size_(doc_get_param(p.doc, param_font_object_size)),
          alt_size_(doc_get_param(p.doc, param_font_alt_size)),
          format_(std::string("%").append(doc_get_value(p.doc, value_decimal_format))), object_font_(obj_font(p, font_kind_object)),
          background_(obj_palette_color(p, doc_get_param(p.doc, param_background_colour))) {
        dc_.set_font(object_font_);
        dc_.set_background_mode(BackgroundMode::transparent);
        // Level of detail, from the object font's size on the device. Text
        // below about 4 pixels is an unreadable smear that costs a text
        // layout per label, so labels are left out; below about 3 pixels an
        // object is a few pixels across and its 3-D back and raised edge
        // would only blur its outline. The rectangles are recorded as always.
        const int font_pixels = dc_.device_font_pixels();
        show_labels_ = font_pixels >= 4;
        show_details_ = font_pixels >= 3;
    }

    // Lays out and draws one object; answers whether it has a drawing and
    // the box that drawing can reach (unbounded when unknown).
    bool draw_object(const JRec& o, LaidOutObject& laid);
    // The rectangle the object is laid out in, recorded nowhere; nothing
    // when the paint draws it not.
    std::optional<Rct> rect_of(const JRec& o);
    // Lays out again in its places, and draws where the target shows it,
    // the object of a laid-out slot, which a paint laid out at another
    // scale.
    void lay_out_again(LaidOutLevel& laid_out, uint32_t slot, const JRec& o);
    // Lays out again the objects an edit changed, without drawing them yet.
    void bring_patch_up_to_date(LaidOutLevel& laid_out, const ObjectsPatch& patch);
    // Measures the labels in the object font together, before the walk
    // asks for them one by one: a first paint of a large diagram has tens
    // of thousands of labels to measure.
    void measure_labels();
    // Lays out, draws and records every object of the level.
    void lay_out_all(LaidOutLevel& laid_out);

    // Whether a printed paint leaves the object out.
    bool left_out(const JRec& o) const { return kind_ == paint_kind_printer && (o.flags & obj_flag_no_print_seq); }

private:
    // The palette is asked once per colour and paint, not once per object.
    std::optional<ColourValue> fill_colour(int32_t index) {
        if (index < 0 || index >= int32_t(palette_.size())) return obj_palette_color(p_, index);
        auto& entry = palette_[size_t(index)];
        if (!entry) entry = obj_palette_color(p_, index);
        return *entry;
    }
    std::string_view shown_label(const JRec& o) {
        return obj_shown_text_view(p_, (o.flags & obj_flag_hide_id) ? 1 : 0, o.id, o.id_text, o.ext, format_,
                                   shown_storage_);
    }
    ObjDrawRequest request_of(const JRec& o, bool alt);
    // What the object's drawing can reach at every scale.
    ObjectReach bound_of(const ObjDrawRequest& rq, bool alt, bool drop);

    ObjectsContext& p_;
    ObjTarget& target_;
    DrawContext& dc_;
    const int32_t level_, kind_;
    const ColourValue id_white_, id_black_;
    const int32_t pattern_;
    const ColourValue protrude_;
    const int32_t black_id_, object_size_, alt_size_;
    const std::string format_;
    const FontDesc object_font_;
    const std::optional<ColourValue> background_;
    bool show_labels_ = true, show_details_ = true;
    std::string shown_storage_;
    std::array<std::optional<std::optional<ColourValue>>, 32> palette_;
};

ObjDrawRequest ObjectPainter::request_of(const JRec& o, bool alt) {
    ObjDrawRequest rq;
    rq.shape = o.shape;
    rq.id = o.id;
    rq.marked = p_.registry.marked_obj.first_with_key(o.id) != nullptr;
    rq.label = shown_label(o);
    rq.level = level_;
    rq.x = draw_coord(o.x);
    rq.y = draw_coord(o.y);
    rq.line_height = obj_line_height(alt ? alt_size_ : object_size_);
    rq.fixed_width = (o.flags & obj_flag_fixed_width) != 0;
    const Pnt extent = dc_.text_extent(rq.label);
    rq.text_width = std::clamp(extent.x, 0, draw_coord_limit);
    rq.text_height = std::clamp(extent.y, 0, draw_coord_limit);
    rq.show_label = show_labels_;
    rq.show_details = show_details_;
    rq.alignment = (o.flags & obj_flag_not_centred) ? obj_align_left : obj_align_centre;
    rq.size = draw_size(o.size);
    rq.colour_index = o.colour;
    rq.edge_colour = protrude_;
    rq.ext = o.ext;
    return rq;
}

bool ObjectPainter::draw_object(const JRec& o, LaidOutObject& laid) {
    const bool alt = (o.flags & obj_flag_alt_font) != 0;
    const bool drop = (o.flags & obj_flag_drop_text) != 0;
    if (alt) dc_.set_font(obj_font(p_, font_kind_alt));
    const std::optional<ColourValue> fill = fill_colour(o.colour);
    if (!fill) {
        if (alt) dc_.set_font(object_font_);
        return false;
    }
    dc_.set_brush(brush_of_pattern(pattern_, *fill));
    const bool dark = o.colour < 11 || (o.colour >= 16 && o.colour <= 25);
    dc_.set_text_colour(black_id_ == 0 && dark ? id_white_ : id_black_);
    if (background_) dc_.set_background_colour(*background_);

    const ObjDrawRequest rq = request_of(o, alt);
    target_.recorded_slot = 0;
    target_.recorded_centre = 0;
    std::optional<Rct> reach = obj_draw(p_, target_, rq);
    const uint32_t recorded = target_.recorded_slot, centre = target_.recorded_centre;
    const ObjectReach bound = bound_of(rq, alt, drop);
    const std::optional<Rct> column = obj_draw_drop_text(p_, target_, drop, o.colour, o.text_window_place, o.id, format_);
    if (alt || drop) dc_.set_font(object_font_);
    // A dropped text is clipped to its column, which the object's box takes
    // in; one that has no column yet is drawn on every paint.
    if (reach && drop) {
        if (column)
            reach = Rct{std::min({reach->left, reach->right, column->left}), std::max({reach->top, reach->bottom, column->top}),
                        std::max({reach->left, reach->right, column->right}), std::min({reach->top, reach->bottom, column->bottom})};
        else
            reach.reset();
    }
    laid = LaidOutObject{o.id, &o, reach.value_or(Rct{}), reach.has_value(), recorded, p_.objects.scale, bound, centre};
    return true;
}

std::optional<Rct> ObjectPainter::rect_of(const JRec& o) {
    if (left_out(o) || !fill_colour(o.colour)) return std::nullopt;
    const bool alt = (o.flags & obj_flag_alt_font) != 0;
    if (alt) dc_.set_font(obj_font(p_, font_kind_alt));
    const ObjDrawRequest rq = request_of(o, alt);
    std::optional<Rct> rect;
    target_.laid_rect = &rect;
    obj_draw(p_, target_, rq);
    target_.laid_rect = nullptr;
    if (alt) dc_.set_font(object_font_);
    return rect;
}

ObjectReach ObjectPainter::bound_of(const ObjDrawRequest& rq, bool alt, bool drop) {
    ObjectReach b;
    b.any = true;
    // A control character (a tab) advances as far as the next tab stop,
    // whatever the font's size; a dropped text reaches as far as its column.
    const bool control = std::any_of(rq.label.begin(), rq.label.end(), [](char c) { return uint8_t(c) < 0x20; });
    const std::optional<ObjBareReach> bare = drop || control ? std::nullopt : obj_bare_reach(p_, rq);
    if (!bare) {
        b.unbounded = true;
        return b;
    }
    b.places = Rct{rq.x, rq.y, rq.x, rq.y};
    b.beyond_x = bare->x;
    b.beyond_y = bare->y;
    b.column = bare->column;
    b.line = int32_t(std::min<int64_t>(std::llabs(int64_t(rq.line_height)), INT32_MAX));
    b.label = LabelWidths{dc_.text_width_range(rq.label), uint8_t(alt ? 2 : 1), rq.text_width, rq.text_width};
    return b;
}

void ObjectPainter::lay_out_again(LaidOutLevel& laid_out, uint32_t slot, const JRec& o) {
    auto& rects = p_.objects.objrect;
    auto& centres = p_.objects.objrect_dp;
    const uint64_t before = rects.generation(), centres_before = centres.generation();
    const uint32_t record = laid_out.objects.at_slot(slot).record;
    const uint32_t centre = laid_out.objects.at_slot(slot).centre;
    const bool recording = target_.record;
    target_.record = true;
    target_.record_slot = record;
    target_.centre_slot = centre;
    // The label's width at the earlier scale still holds of its width at
    // every scale.
    const TextWidthRange earlier = laid_out.objects.at_slot(slot).bound.label.range;
    LaidOutObject laid;
    if (draw_object(o, laid)) {
        laid.bound.label.range.narrow(earlier);
        laid_out.objects.replace(slot, laid);
    } else {
        // It has no drawing any more (its colour is none): as a layout
        // afresh, no records.
        laid_out.objects.erase(slot);
        if (record && rects.alive(record)) rects.erase(record);
        if (centre && centres.alive(centre)) centres.erase(centre);
    }
    target_.record_slot = 0;
    target_.centre_slot = 0;
    target_.record = recording;
    p_.objects.freshened += rects.generation() - before;
    p_.objects.centres_freshened += centres.generation() - centres_before;
}

// Their old records go, their new ones stand before or behind the others, or
// between two of them, as their records stand in the table.
void ObjectPainter::bring_patch_up_to_date(LaidOutLevel& laid_out, const ObjectsPatch& patch) {
    for (uint16_t id : patch.ids) {
        laid_out.objects.erase_key(id, [](const LaidOutObject&) { return true; });
        p_.objects.objrect.erase_key(id, [level = level_](const ObjRectRec& r) { return r.level == level; });
    }
    const bool suppressed = dc_.drawing_suppressed();
    dc_.set_drawing_suppressed(true);
    auto handles = std::exchange(target_.draw_resize_handles, nullptr);
    target_.record = true;
    const auto lay_out = [&](const JRec& o, bool in_front) {
        if (o.level != level_ || left_out(o)) return;
        target_.record_in_front = in_front;
        LaidOutObject laid;
        if (draw_object(o, laid)) {
            if (in_front) laid_out.objects.prepend(laid);
            else laid_out.objects.append(laid);
        }
    };
    for (auto r = patch.front.rbegin(); r != patch.front.rend(); ++r) lay_out(**r, true);
    for (const JRec* r : patch.back) lay_out(*r, false);
    target_.record_in_front = false;
    for (const ObjectsPatch::Between& b : patch.between) {
        const JRec& o = *b.rec;
        if (o.level != level_ || left_out(o)) continue;
        target_.record_slot = b.rect_slot;
        LaidOutObject laid;
        if (draw_object(o, laid) && !laid_out.objects.revive(b.laid_out_slot, laid)) laid_out.objects.append(laid);
        target_.record_slot = 0;
    }
    target_.draw_resize_handles = std::move(handles);
    dc_.set_drawing_suppressed(suppressed);
}

void ObjectPainter::measure_labels() {
    dc_.keep_text_widths([&](const DrawContext::TextSink& keep) {
        for (const JRec& o : doc_each_object_on_level(p_.doc, level_)) {
            if ((o.flags & obj_flag_alt_font) || left_out(o)) continue;
            keep(shown_label(o));
        }
    }, p_.doc.j.size());
}

void ObjectPainter::lay_out_all(LaidOutLevel& laid_out) {
    laid_out.objects.clear();
    target_.record = true;
    measure_labels();
    // Drawing may cache values of value objects and content texts, which
    // changes other tables but never the object list walked here.
    for (const JRec& o : doc_each_object_on_level(p_.doc, level_)) {
        if (left_out(o)) continue;
        LaidOutObject laid;
        if (draw_object(o, laid)) laid_out.objects.append(laid);
    }
}

}  // namespace

namespace {

// The slot of a laid-out object.
uint32_t slot_of(const DrawnTable<LaidOutObject>& objects, const LaidOutObject& o) {
    return objects.first_slot_with_key(o.id, [&](const LaidOutObject& l) { return &l == &o; });
}

// Visits, in drawing order, the laid-out objects of a level whose drawing
// can meet the visible area of dc: those laid out at scale `now` as their
// drawing reached, the others as their bounds reach at the scale of dc's
// fonts.
template <class Visit>
void for_each_object_reaching(LaidOutLevel& laid_out, const DrawContext& dc, const ReachScale& scale, uint64_t now,
                              Visit visit) {
    laid_out.shown.for_each_visible(
        laid_out.objects, dc,
        [](const LaidOutObject& o) {
            return LaidOutBound<ObjectReach>{o.bound, BoxReach::of(o.bounded ? std::optional(o.reach) : std::nullopt),
                                             o.scale, false, o.bound.unbounded};
        },
        [&](const LaidOutBound<ObjectReach>& b) {
            return b.box(now, [&](const ObjectReach& r) { return obj_reach_box(r, scale); });
        },
        [&](const LaidOutObject& o, const LaidOutBound<ObjectReach>&) {
            if (o.scale != now) return obj_reach_box(o.bound, scale);
            return o.bounded ? std::optional<Rct>(o.reach) : std::nullopt;
        },
        visit, now);
}

}  // namespace

void obj_draw_level(ObjectsContext& p, ObjTarget& target, int32_t level, int32_t kind) {
    ObjectPainter painter(p, target, level, kind);
    const bool kept = p.objects.records_kept;
    target.record = !kept;
    const auto found = p.objects.laid_out.find(level);
    LaidOutLevel* laid_out = found == p.objects.laid_out.end() ? nullptr : &found->second;
    if (kept && laid_out) {
        // The objects an edit changed are laid out again first.
        if (const std::optional<ObjectsPatch>& patch = p.objects.patch) painter.bring_patch_up_to_date(*laid_out, *patch);
        // Only what can meet the visible area is drawn, and nothing is
        // recorded: the records of the last paint still hold. An object
        // laid out at another scale is laid out again in its places first;
        // a paint that measures draws it at its own scale as it is.
        const ReachScale scale = obj_reach_scale(p, target.dc);
        target.record = false;
        LaidOutObject again;
        DrawnTable<LaidOutObject>& objects = laid_out->objects;
        const bool measuring = p.objects.measuring.has_value();
        const uint64_t now = measuring ? p.objects.measuring->scale : p.objects.scale;
        for_each_object_reaching(*laid_out, target.dc, scale, now, [&](const LaidOutObject& o) {
            if (measuring) {
                if (!painter.left_out(*o.rec)) painter.draw_object(*o.rec, again);
            } else if (o.scale == now) painter.draw_object(*o.rec, again);
            else painter.lay_out_again(*laid_out, slot_of(objects, o), *o.rec);
        });
        target.record = true;
        return;
    }
    if (!laid_out) laid_out = &p.objects.laid_out.try_emplace(level, level).first->second;
    painter.lay_out_all(*laid_out);
}

namespace {

// Reaches beyond this are taken as unbounded, as the object drawing takes
// them.
constexpr int64_t bound_limit = int64_t(1) << 30;

}  // namespace

ReachScale obj_reach_scale(ObjectsContext& p, DrawContext& dc) {
    ReachScale s;
    dc.set_font(obj_font(p, font_kind_alt));
    s.alt_font = dc.text_scale();
    dc.set_font(obj_font(p, font_kind_object));
    s.object_font = dc.text_scale();
    return s;
}

std::optional<std::pair<int64_t, int64_t>> obj_reach_margins(const ObjectReach& r, const ReachScale& s) {
    if (r.unbounded) return std::nullopt;
    const auto widths = s.widths(r.label);
    if (!widths) return std::nullopt;
    const int64_t width = widths->second;
    const int64_t height = std::max(s.object_font.line, s.alt_font.line);
    const int64_t line = std::max<int64_t>({height, r.line, 1});
    // What obj_bare_reach says a label of that width and height adds.
    const int64_t across = int64_t(r.beyond_x) + width + width / 2 + 2;
    const int64_t up_down = int64_t(r.beyond_y) + (r.column == 0 ? 0 : (width / r.column + 3) * 4 * line);
    if (across > bound_limit || up_down > bound_limit) return std::nullopt;
    return std::pair{across, up_down};
}

std::optional<Rct> obj_reach_box(const ObjectReach& r, const ReachScale& s) {
    const auto m = obj_reach_margins(r, s);
    if (!m) return std::nullopt;
    const auto c = [](int64_t v) { return int32_t(std::clamp(v, -bound_limit, bound_limit)); };
    return Rct{c(int64_t(r.places.left) - m->first), c(int64_t(r.places.top) + m->second),
               c(int64_t(r.places.right) + m->first), c(int64_t(r.places.bottom) - m->second)};
}

namespace {

// A painter of one level of the stale layout in that level's own context,
// at the mapping the paint drew it at, drawing nothing.
struct StalePainting {
    StalePainting(ObjectsContext& p, const StaleLayout& s, StaleLayout::Level& l)
        : target(stale_target(s, l)), painter(p, target, l.level, paint_kind_window) {}
    static ObjTarget stale_target(const StaleLayout& s, StaleLayout::Level& l) {
        l.dc.set_mapping(l.mapping);
        l.dc.set_visible_area(std::nullopt);
        l.dc.set_drawing_suppressed(true);
        ObjTarget target(l.dc);
        target.kind = ObjTargetKind::view_window;
        target.current_level = s.current_level;
        target.zoom_percent = s.zoom_percent;
        target.client_height = s.client_height;
        return target;
    }
    ObjTarget target;
    ObjectPainter painter;
};

// The objects changed since the paint that left the stale layout, sorted;
// nothing when the log no longer knows them all.
std::optional<std::vector<uint16_t>> changed_since_paint(const ObjectsContext& p, const StaleLayout& s) {
    const auto changed = p.notifier.objects_changed.since(s.objects_read);
    if (!changed) return std::nullopt;
    std::vector<uint16_t> ids;
    for (uint64_t k : *changed) ids.push_back(uint16_t(k));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Lays out again the objects of a level of the stale layout laid out at
// another scale among the slots that `each_slot` hands over (every slot,
// or one object's).
template <class EachSlot>
void bring_up_to_date(const ObjectsContext& reader, StaleLayout::Level& level, EachSlot each_slot) {
    // A reader of the records fills them as a cache fills itself.
    ObjectsContext& p = const_cast<ObjectsContext&>(reader);
    StaleLayout& s = *p.objects.stale;
    const auto found = p.objects.laid_out.find(level.level);
    if (found == p.objects.laid_out.end()) return;
    LaidOutLevel& laid_out = found->second;
    std::vector<uint32_t> stale;
    each_slot(laid_out.objects, [&](uint32_t slot) {
        if (laid_out.objects.at_slot(slot).scale != p.objects.scale) stale.push_back(slot);
    });
    if (stale.empty()) return;
    // In a paint every record is the document's (its patch is laid out);
    // between paints what changed since waits for the next paint, which
    // lays it out again.
    std::optional<std::vector<uint16_t>> changed;
    if (!p.objects.records_kept && !(changed = changed_since_paint(p, s))) return;
    // In a paint, where the objects at the ends of the links it draws are
    // read one by one, one painter of the level serves them all.
    std::shared_ptr<StalePainting> painting = std::static_pointer_cast<StalePainting>(level.painting);
    if (!painting) painting = std::make_shared<StalePainting>(p, s, level);
    if (p.objects.records_kept) level.painting = painting;
    for (uint32_t slot : stale) {
        const LaidOutObject& o = laid_out.objects.at_slot(slot);
        if (changed && std::binary_search(changed->begin(), changed->end(), o.id)) continue;
        painting->painter.lay_out_again(laid_out, slot, *o.rec);
    }
}

}  // namespace

void obj_bring_up_to_date(const ObjectsContext& p, uint16_t id, int32_t level) {
    if (!p.objects.stale) return;
    if (StaleLayout::Level* l = p.objects.stale->level_of(level))
        bring_up_to_date(p, *l, [id](const DrawnTable<LaidOutObject>& t, const auto& take) {
            t.for_each_slot_with_key(id, take);
        });
}

void obj_bring_all_up_to_date(const ObjectsContext& p) {
    if (!p.objects.stale) return;
    for (const std::unique_ptr<StaleLayout::Level>& l : p.objects.stale->levels)
        bring_up_to_date(p, *l, [](const DrawnTable<LaidOutObject>& t, const auto& take) {
            for (uint32_t slot = t.begin_slot(); slot != t.end_slot(); ++slot)
                if (t.alive(slot)) take(slot);
        });
}

void obj_bring_up_to_date_within(const ObjectsContext& reader, StaleLayout::Level& level, const QRect& device) {
    ObjectsContext& p = const_cast<ObjectsContext&>(reader);
    if (!p.objects.stale) return;
    const auto found = p.objects.laid_out.find(level.level);
    if (found == p.objects.laid_out.end()) return;
    DrawContext& dc = level.dc;
    dc.set_mapping(level.mapping);
    if (!level.scale) level.scale = obj_reach_scale(p, dc);
    dc.set_visible_area(device);
    std::vector<uint32_t> stale;
    for_each_object_reaching(found->second, dc, *level.scale, p.objects.scale, [&](const LaidOutObject& o) {
        if (o.scale != p.objects.scale) stale.push_back(slot_of(found->second.objects, o));
    });
    dc.set_visible_area(std::nullopt);
    bring_up_to_date(p, level, [&](const DrawnTable<LaidOutObject>&, const auto& take) {
        for (uint32_t slot : stale) take(slot);
    });
}

bool obj_bring_next_up_to_date(const ObjectsContext& p, uint32_t slot_count) {
    StaleLayout* s = p.objects.stale.get();
    if (!s || s->level_at >= s->levels.size()) return true;
    StaleLayout::Level& level = *s->levels[s->level_at];
    const auto found = p.objects.laid_out.find(level.level);
    if (found == p.objects.laid_out.end()) return true;
    const DrawnTable<LaidOutObject>& objects = found->second.objects;
    const uint32_t from = std::max(s->objects_from, objects.begin_slot());
    const uint32_t to = uint32_t(std::min<uint64_t>(uint64_t(from) + slot_count, objects.end_slot()));
    bring_up_to_date(p, level, [from, to](const DrawnTable<LaidOutObject>& t, const auto& take) {
        for (uint32_t slot = from; slot < to; ++slot)
            if (t.alive(slot)) take(slot);
    });
    s->objects_from = to;
    return to >= objects.end_slot();
}

namespace {

// A painter of a level behind the current one at the mapping a measured
// paint draws it at, in a context of its own that draws nothing.
struct MeasuredPainting {
    MeasuredPainting(ObjectsContext& p, const ReachMeasure& m, const ReachMeasure::Behind& b)
        : dc(&device), target(target_of(dc, m, b)),
          painter(p, target, b.level, m.page ? paint_kind_printer : paint_kind_window) {}
    static ObjTarget target_of(DrawContext& dc, const ReachMeasure& m, const ReachMeasure::Behind& b) {
        dc.set_mapping(b.mapping);
        dc.set_drawing_suppressed(true);
        ObjTarget target(dc);
        target.kind = m.printer ? ObjTargetKind::printer : ObjTargetKind::view_window;
        target.current_level = m.current_level;
        target.zoom_percent = m.zoom_percent;
        target.client_height = dc.device_size().height();
        return target;
    }
    QImage device{1, 1, QImage::Format_RGB32};
    DrawContext dc;
    ObjTarget target;
    ObjectPainter painter;
};

}  // namespace

std::optional<Rct> obj_behind_centre_reach(ObjectsContext& p, uint16_t id) {
    const ObjRectDpRec* centre = p.objects.objrect_dp.first_with_key(id);
    if (!centre) return std::nullopt;
    std::optional<ReachMeasure>& measuring = p.objects.measuring;
    if (!measuring && centre->scale == p.objects.scale) return Rct{centre->dx, centre->dy, centre->dx, centre->dy};
    // The level's mapping in the paint under way, and its fonts' scale there.
    const Mapping* mapping = nullptr;
    std::optional<ReachScale>* scale = nullptr;
    DrawContext* dc = nullptr;
    if (measuring) {
        for (ReachMeasure::Behind& b : measuring->behind)
            if (b.level == centre->level) {
                if (!b.painting) b.painting = std::make_shared<MeasuredPainting>(p, *measuring, b);
                mapping = &b.mapping, scale = &b.scale, dc = &std::static_pointer_cast<MeasuredPainting>(b.painting)->dc;
                break;
            }
    } else if (p.objects.stale) {
        if (StaleLayout::Level* l = p.objects.stale->level_of(centre->level)) {
            l->dc.set_mapping(l->mapping);
            mapping = &l->mapping, scale = &l->scale, dc = &l->dc;
        }
    }
    if (!mapping) return std::nullopt;
    const auto found = p.objects.laid_out.find(centre->level);
    if (found == p.objects.laid_out.end()) return std::nullopt;
    const LaidOutObject* laid = found->second.objects.first_with_key(id);
    if (!laid || laid->bound.unbounded) return std::nullopt;
    if (!*scale) *scale = obj_reach_scale(p, *dc);
    // The centre lies within the object's rectangle, which its reach holds.
    const std::optional<Rct> reach = obj_reach_box(laid->bound, **scale);
    if (!reach) return std::nullopt;
    return mapping->to_device(*reach);
}

std::optional<Pnt> obj_measured_device_centre(ObjectsContext& p, uint16_t id) {
    ReachMeasure& m = *p.objects.measuring;
    if (const auto found = m.centres.find(id); found != m.centres.end()) return found->second;
    // The paint draws the levels behind from the deepest on: the object's
    // first centre is that of the deepest level that draws it.
    std::optional<Pnt> centre;
    for (ReachMeasure::Behind& b : m.behind) {
        const JRec* o = p.doc.j.first_with_key(id, [&](const JRec& r) { return r.level == b.level; });
        if (!o) continue;
        if (!b.painting) b.painting = std::make_shared<MeasuredPainting>(p, m, b);
        MeasuredPainting& painting = *std::static_pointer_cast<MeasuredPainting>(b.painting);
        if (const std::optional<Rct> r = painting.painter.rect_of(*o)) {
            centre = painting.dc.mapping().to_device(Pnt{(r->left + r->right) / 2, (r->top + r->bottom) / 2});
            break;
        }
    }
    m.centres.emplace(id, centre);
    return centre;
}

void obj_draw_sequence_numbers(ObjectsContext& p, ObjTarget& target, int32_t level) {
    DrawContext& dc = target.dc;
    dc.set_text_colour(colour_black);
    dc.set_background_colour(colour_white);
    dc.set_background_mode(BackgroundMode::opaque);
    for (const ObjSeqRec& e : doc_each_sequence_entry(p.doc)) {
        const JRec* o = p.doc.j.first_with_key(e.id, [=](const JRec& r) { return r.level == level; });
        if (!o || !dc.step()) continue;
        dc.text_out(o->x - 35, o->y + 80, e.label);
    }
}

}  // namespace vp
