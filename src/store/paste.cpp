#include "store/paste.h"
#include "formats/whole_file.h"

#include "util/numbers.h"

#include <unordered_map>
#include <unordered_set>

#include "formats/codec.h"
#include "formats/facts.h"
#include "platform/clipboard.h"
#include "store/clipboard.h"
#include "store/context.h"
#include "store/current_colour.h"
#include "store/current_document.h"
#include "store/diagram_reach.h"
#include "store/edit.h"
#include "store/ids.h"
#include "store/lookups.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_edit_service.h"
#include "store/view_service.h"
#include "util/errors.h"
#include "util/paths.h"
#include "util/strings.h"

namespace vp {
namespace {

// How many two-digit picture names there are for one stem and kind.
constexpr int32_t picture_names = 100;

// One step on: right and down. Computed without overflow; a coordinate at the
// end of the range wraps, as the ids do, rather than stopping the search.
int32_t step_up(int32_t v) { return int32_t(uint32_t(v) + uint32_t(paste_step)); }
int32_t step_down(int32_t v) { return int32_t(uint32_t(v) - uint32_t(paste_step)); }

template <class Range>
bool any(Range&& r) {
    return r.begin() != r.end();
}

int32_t current_level(StoreContext& p) { return p.services.view ? p.services.view->view_get_position().level : 0; }

int32_t current_colour_index(StoreContext& p) {
    return doc_current_colour(p).index;
}

void mark_shape_once(StoreContext& p, uint16_t id) {
    if (!doc_is_marked_shape(p.registry, id)) p.registry.marked_shape.append(MarkedIdRec{id});
}

void finish_step(StoreContext& p) {
    doc_keep_after_places(p);
    doc_record_step(p, step_paste, step_name_paste);
    p.view_state.transform_ref.clear();
}

bool paste_picture(StoreContext& p, const std::string& ext) {
    std::optional<CurrentDocument> doc = file_current_document(p);
    if (!doc) return false;
    std::string file = ascii_lower(file_file_part(doc->name));
    constexpr std::string_view vrn = ".vrn";
    if (file.size() < vrn.size() || file.compare(file.size() - vrn.size(), vrn.size(), vrn) != 0) return false;
    // The first six characters of the name (held as UTF-8), not bytes.
    std::string stem = path_from_qstring(path_to_qstring(file.substr(0, file.size() - vrn.size())).left(6));
    // The directory keeps its case: it names an existing folder.
    std::string prefix = doc->dir + stem;
    std::optional<std::string> digits = doc_picture_file_name(prefix, 1, ext);
    if (!digits) {
        dlgs_error_utf8("Every picture name %s is taken", prefix + "NN" + ext, 0);
        return false;
    }
    // The object names its picture file: a name the document cannot hold is
    // said so before anything is written.
    const std::optional<std::string> name = file_stored_name(stem + *digits + ext, stored_in_document);
    if (!name) return false;
    if (!doc_save_clipboard_picture(ext, prefix + *digits + ext)) return false;

    mark_unmark_all(p);
    p.undo.before.clear();
    p.undo.after.clear();
    uint16_t id = doc_new_object_id(p.doc, p.view_state);
    if (id == 0) {
        dlgs_error("%s", "No object id is left for the picture", 0);
        return false;
    }
    JRec obj;
    obj.id = id;
    obj.id_text = *name;
    obj.level = current_level(p);
    obj.x = 0;
    obj.y = 0;
    obj.colour = current_colour_index(p);
    obj.action = action_no_action;
    obj.shape = shape_picture;
    obj.size = picture_object_size;
    obj.flags = obj_flag_wordwrap;
    obj.ext = *name;
    p.doc.j.append(obj);
    p.undo.after.append(obj);
    p.registry.marked_obj.append(MarkedIdRec{id});
    finish_step(p);
    return true;
}

// A new object id that no staged object carries; 0 when none is left.
// Bounded: after a wrap the ids repeat, and all of them might be staged.
uint16_t new_id_for_paste(StoreContext& p, const std::unordered_set<uint16_t>& staged) {
    // Each new id is free and the ids come round in order, so meeting the
    // first one again means every free id is a staged one.
    uint16_t first = 0;
    for (uint32_t tries = 0; tries <= 0xFFFF; ++tries) {
        uint16_t id = doc_new_object_id(p.doc, p.view_state);
        if (id == 0 || id == first) return 0;
        if (!staged.contains(id)) return id;
        if (first == 0) first = id;
    }
    return 0;
}

PastePlace point_place(int32_t x, int32_t y) { return {x, y, x, y}; }

// A search for a free place steps along one diagonal: left and top move by
// the same step in opposite directions (wrapping alike), so their sum stays
// as it was. Only the document's items on the diagonals of the staged items
// can ever be met, and only they are taken into a paste's places: the hash
// set holds a few items, not every item of the level.
uint32_t diagonal(const PastePlace& at) { return uint32_t(at.left) + uint32_t(at.top); }
using Diagonals = std::unordered_set<uint32_t>;

template <class R, class PlaceOf>
Diagonals diagonals_of(const StoreContext& p, PlaceOf place_of) {
    Diagonals lines;
    for (const DocRecord& rec : doc_each_clipboard_of<R>(p.undo)) lines.insert(diagonal(place_of(std::get<R>(rec))));
    return lines;
}

void paste_objects(StoreContext& p) {
    int32_t level = current_level(p);
    // The staged ids and cluster codes, gathered once rather than looked up
    // in the staging list for every object.
    std::unordered_set<uint16_t> staged;
    std::unordered_map<uint16_t, std::vector<int32_t>> clusters;
    for (const DocRecord& rec : p.undo.clipbd.each()) {
        if (const JRec* j = std::get_if<JRec>(&rec)) staged.insert(j->id);
        if (const CRec* c = std::get_if<CRec>(&rec)) clusters[c->id].push_back(c->code);
    }
    PastePlaces places = doc_object_places(p, level);
    for (const DocRecord& rec : doc_each_clipboard_object(p.undo)) {
        const JRec& src = std::get<JRec>(rec);
        uint16_t new_id = new_id_for_paste(p, staged);
        if (new_id == 0) break;  // every id is in use
        const PastePlace at = places.claim(point_place(src.x, src.y));
        JRec obj = src;
        obj.id = new_id;
        obj.level = level;
        obj.x = at.left;
        obj.y = at.top;
        p.doc.j.append(obj);
        p.undo.after.append(obj);
        p.registry.marked_obj.append(MarkedIdRec{new_id});
        p.view_state.transform_ref.append(TransformRefRec{src.id, new_id});
        if (auto it = clusters.find(src.id); it != clusters.end())
            for (int32_t code : it->second) {
                CRec cluster{new_id, code};
                p.doc.c.append(cluster);
                p.undo.after.append(cluster);
            }
    }
}

void paste_points(StoreContext& p) {
    int32_t level = current_level(p);
    PastePlaces places = doc_point_places(p, level);
    for (const DocRecord& rec : doc_each_clipboard_point(p.undo)) {
        const XYRec& src = std::get<XYRec>(rec);
        const PastePlace at = places.claim(point_place(src.x, src.y));
        XYRec pt{src.shape, level, at.left, at.top, src.colour};
        p.doc.xy.append(pt);
        p.undo.after.append(pt);
    }
}

void paste_shapes(StoreContext& p) {
    int32_t level = current_level(p);
    PastePlaces places = doc_shape_places(p, level);
    for (const DocRecord& rec : doc_each_clipboard_shape(p.undo)) {
        const SRec& src = std::get<SRec>(rec);
        uint16_t new_id = doc_new_shape_id(p.doc, p.view_state);
        if (new_id == 0) break;
        const PastePlace r = places.claim({src.left, src.top, src.right, src.bottom});
        SRec shape = src;
        shape.id = new_id;
        shape.level = level;
        shape.fill_pen = src.fill_pen & ~shape_flag_grouped;
        shape.left = r.left;
        shape.top = r.top;
        shape.right = r.right;
        shape.bottom = r.bottom;
        p.doc.s.append(shape);
        p.undo.after.append(shape);
        mark_shape_once(p, new_id);
    }
}

bool clipboard_within_reach(const UndoState& u) {
    for (const DocRecord& rec : doc_each_clipboard_object(u))
        if (const JRec& j = std::get<JRec>(rec); !within_reach(j.x) || !within_reach(j.y)) return false;
    for (const DocRecord& rec : doc_each_clipboard_point(u))
        if (const XYRec& pt = std::get<XYRec>(rec); !within_reach(pt.x) || !within_reach(pt.y)) return false;
    for (const DocRecord& rec : doc_each_clipboard_shape(u))
        if (!box_within_reach(std::get<SRec>(rec))) return false;
    return true;
}

void regroup_shapes(StoreContext& p) {
    if (!any(doc_each_shape_of_kind(p.doc, shape_kind_group_frame))) return;
    if (p.services.shell) p.services.shell->app_send_menu_command(mid_group);
    if (std::optional<uint16_t> last = doc_last_shape_id(p.view_state))
        if (doc_first_shape(p.doc, *last)) mark_shape_once(p, *last);
}

// Links join two objects that exist, never an object with itself, and at
// most once in each direction: a staged link that would break this is left
// out.
void paste_links(StoreContext& p) {
    // The link table's and the link marks' buckets are sized once for the
    // staged links rather than doubled as they come.
    size_t staged = 0;
    for ([[maybe_unused]] const DocRecord& rec : doc_each_clipboard_of<BRec>(p.undo)) ++staged;
    p.doc.b.reserve(p.doc.b.size() + staged);
    p.registry.marked_link.reserve(p.registry.marked_link.size() + staged);
    for (const DocRecord& rec : doc_each_clipboard_of<BRec>(p.undo)) {
        BRec link = std::get<BRec>(rec);
        link.from = doc_map_pasted_id(p, link.from);
        link.to = doc_map_pasted_id(p, link.to);
        if (link.from == link.to) continue;
        if (!doc_first_object(p.doc, link.from) || !doc_first_object(p.doc, link.to)) continue;
        if (doc_first_link(p.doc, link.from, link.to)) continue;
        p.doc.b.append(link);
        p.undo.after.append(link);
        p.registry.marked_link.append(MarkedLinkRec{link.from, link.to});
    }
}

}  // namespace

void doc_store_clipboard_list(StoreContext& p, const std::vector<DocRecord>& records) {
    for (const DocRecord& r : records) p.undo.clipbd.append(r);
}

size_t PastePlaces::Hash::operator()(const PastePlace& p) const noexcept {
    uint64_t h = (uint64_t(uint32_t(p.left)) << 32) | uint32_t(p.top);
    h ^= ((uint64_t(uint32_t(p.right)) << 32) | uint32_t(p.bottom)) * 0x9E3779B97F4A7C15ull;
    return std::hash<uint64_t>{}(h);
}

void PastePlaces::take(const PastePlace& place) { taken_.insert(place); }

PastePlace PastePlaces::claim(PastePlace place) {
    std::vector<PastePlace> walked;
    while (taken_.contains(place)) {
        walked.push_back(place);
        if (auto it = skip_.find(place); it != skip_.end())
            place = it->second;
        else
            place = {step_up(place.left), step_down(place.top), step_up(place.right), step_down(place.bottom)};
    }
    for (const PastePlace& w : walked) skip_[w] = place;
    taken_.insert(place);
    return place;
}

PastePlaces doc_object_places(const StoreContext& p, int32_t level) {
    PastePlaces places;
    const Diagonals lines = diagonals_of<JRec>(p, [](const JRec& j) { return point_place(j.x, j.y); });
    if (lines.empty()) return places;
    for (const JRec& j : doc_each_object(p.doc))
        if (j.level == level && lines.contains(diagonal(point_place(j.x, j.y)))) places.take(point_place(j.x, j.y));
    return places;
}

PastePlaces doc_point_places(const StoreContext& p, int32_t level) {
    PastePlaces places;
    const Diagonals lines = diagonals_of<XYRec>(p, [](const XYRec& pt) { return point_place(pt.x, pt.y); });
    if (lines.empty()) return places;
    for (const XYRec& pt : p.doc.xy.each())
        if (pt.level == level && lines.contains(diagonal(point_place(pt.x, pt.y))))
            places.take(point_place(pt.x, pt.y));
    return places;
}

PastePlaces doc_shape_places(const StoreContext& p, int32_t level) {
    PastePlaces places;
    auto rect = [](const SRec& s) { return PastePlace{s.left, s.top, s.right, s.bottom}; };
    const Diagonals lines = diagonals_of<SRec>(p, rect);
    if (lines.empty()) return places;
    for (const SRec& s : p.doc.s.each())
        if (s.level == level && lines.contains(diagonal(rect(s)))) places.take(rect(s));
    return places;
}

uint16_t doc_map_pasted_id(const StoreContext& p, uint16_t old_id) {
    if (const TransformRefRec* t = p.view_state.transform_ref.first_with_key(old_id)) return t->new_id;
    return old_id;
}

std::optional<std::string> doc_clipboard_picture_kind() {
    if (clip_has_bitmap()) return std::string(".bmp");
    if (clip_get_placeable_wmf()) return std::string(".wmf");
    return std::nullopt;
}

std::optional<std::string> doc_picture_file_name(const std::string& prefix, int32_t n, const std::string& ext) {
    for (int32_t i = 0; i < picture_names; ++i) {
        std::string digits = util_two_digits(n + i);
        if (!file_exists(prefix + digits + ext)) return digits;
    }
    return std::nullopt;
}

bool doc_save_clipboard_picture(const std::string& ext, const std::string& file_name) {
    std::optional<std::string> bytes = ext == ".bmp"   ? clip_get_bitmap_file()
                                       : ext == ".wmf" ? clip_get_placeable_wmf()
                                                       : std::nullopt;
    if (!bytes) return false;
    try {
        write_whole_file(file_name, *bytes);
    } catch (const FactError& e) {
        dlgs_error_utf8("Writing %s", file_name, e.number());
        return false;
    }
    return true;
}

bool doc_paste(StoreContext& p) {
    // Text wins over everything else and waits for a click in the view.
    if (clip_has_text()) {
        // A text the document cannot hold is refused, with its note.
        std::optional<std::string> got = clip_get_text();
        if (!got) return false;
        std::string text = std::move(*got);
        mark_unmark_all(p);
        if (p.services.view_edit) p.services.view_edit->view_capture_with_cursor(cursor_paste_text);
        p.registry.create_obj_later.clear();
        p.registry.create_obj_later.append(CreateObjLaterRec{std::move(text)});
        return true;
    }
    // Private data is checked whole before anything changes: a damaged block
    // pastes nothing.
    std::optional<ClipBlockResult> staged;
    if (clip_has_private_data()) {
        std::optional<std::string> block = clip_get_private_data();
        if (!block) {
            dlgs_error("%s", "Paste", err_clipboard_busy);
            return false;
        }
        staged = doc_decode_clipboard_block(*block);
        if (!staged->ok()) {
            dlgs_error("%s", "The copied items on the clipboard are damaged and cannot be pasted.", 0);
            return false;
        }
    }
    mark_unmark_all(p);
    if (staged) {
        p.undo.clipbd.clear();
        doc_store_clipboard_list(p, staged->records);
    }
    if (std::optional<std::string> kind = doc_clipboard_picture_kind()) return paste_picture(p, *kind);

    // Nothing staged: nothing is pasted and the last step stays.
    if (p.undo.clipbd.empty()) return false;
    // Items beyond the diagram's reach could not be shown where they would
    // lie: the paste is refused as a whole.
    if (!clipboard_within_reach(p.undo)) {
        report_beyond_reach();
        return false;
    }
    p.undo.before.clear();
    p.undo.after.clear();
    mark_unmark_all(p);
    paste_objects(p);
    paste_points(p);
    paste_shapes(p);
    regroup_shapes(p);
    paste_links(p);
    finish_step(p);
    return true;
}

}  // namespace vp
