#include "interaction/view_command_handlers.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>

#include "compute/critical_path.h"
#include "interaction/context.h"
#include "interaction/level_shift.h"
#include "interaction/mark_operations.h"
#include "interaction/open_windows.h"
#include "links/link_defaults.h"
#include "marking/arrange.h"
#include "marking/change_property.h"
#include "marking/group_shapes.h"
#include "marking/level_items.h"
#include "objects/object_cache.h"
#include "objects/object_tables.h"
#include "formats/command_ids.h"
#include "platform/draw_context.h"
#include "platform/event_target.h"
#include "platform/message_box.h"
#include "sequence/cluster_layout.h"
#include "sequence/sequence_builder.h"
#include "store/access.h"
#include "store/edit.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/paste.h"
#include "store/shell_service.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "store/view_requests.h"
#include "util/format.h"
#include "util/mailbox.h"
#include "util/strings.h"
#include "view/view_events.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "view/view_window.h"
#include "formats/codec.h"
#include "util/paths.h"

namespace vp {

namespace {

inline constexpr int32_t time_axis_pattern = 15;

class ViewCommands final : public ViewCommandService {
public:
    explicit ViewCommands(InteractionContext& p) : p_(p) {}
    ClauseOutcome view_user_command(int32_t code, int32_t param, int32_t& answer) override {
        return view_run_command(p_, code, param, answer);
    }
    void view_drop_files(const std::vector<std::string>& names, QPoint device_point) override {
        vp::view_drop_files(p_, names, device_point);
    }

private:
    InteractionContext& p_;
};

ClauseOutcome done(int32_t& answer) {
    answer = 0;
    return ClauseOutcome::handled;
}

int32_t current_level(const InteractionContext& p) { return view_get_position(p).level; }

int32_t marked_item_shapes(const InteractionContext& p) {
    int32_t n = 0;
    for ([[maybe_unused]] const MarkedIdRec& m : doc_each_marked_item_shape(p.registry, p.doc)) ++n;
    return n;
}

// Takes the first marked item of the table's kind that has a record (the
// rubber band and group frames are no items) out of its table and puts it back at the front (behind) or the end (in front).
template <typename Rec>
bool restack(FactTable<Rec>& table, const FactTable<MarkedIdRec>& marks, bool to_front) {
    for (const MarkedIdRec& m : marks.each()) {
        const Rec* r = table.first_with_key(m.id);
        if (!r) continue;
        if constexpr (std::is_same_v<Rec, SRec>)
            if (shape_is_marking(*r)) continue;
        Rec copy = *r;
        table.remove_this(r);
        if (to_front)
            table.prepend(std::move(copy));
        else
            table.append(std::move(copy));
        return true;
    }
    return false;
}

void run_object_action(InteractionContext& p, int32_t action, uint16_t id, const std::string& text) {
    p.services.shell->act_perform_object_action(action, id, text);
}

bool opens_window(const JRec& o) {
    return (o.action == action_open_hypertext || o.action == action_open_richtext) && !o.ext.empty();
}

ClauseOutcome create_subwindow(InteractionContext& p, int32_t& answer) {
    std::vector<uint16_t> ids;
    for (const MarkedIdRec& m : p.registry.marked_obj.each()) ids.push_back(m.id);
    for (uint16_t id : ids) {
        const std::optional<int32_t> level =
            level_find_free(p.doc, doc_get_param(p.doc, param_subwindow_after_level));
        if (!level) return ClauseOutcome::failed;
        const std::string text = std::to_string(*level);
        run_object_action(p, action_gosub_level_id, id, text);
        const JRec* o = doc_first_object(p.doc, id);
        if (o && o->ext.empty()) {
            JRec copy = *o;
            p.doc.j.remove_this(o);
            copy.action = action_gosub_level_id;
            copy.ext = text;
            p.doc.j.append(std::move(copy));
            return done(answer);
        }
    }
    msgbox_note("Contents of parent object not empty");
    return done(answer);
}

// The chart's level cleared of the user's own items (the run asked first)
// and its time axis drawn, in the place of an axis drawn before.
void time_axis(InteractionContext& p) {
    if (pert_level_holds_own_items(p.doc)) level_clear(p, pert_chart_level);
    doc_set_param(p, param_level_pattern_key(pert_chart_level), time_axis_pattern);
    const int32_t colour = doc_get_param(p.doc, param_level_pattern_colour);
    std::vector<JRec> ticks;
    for (int32_t t = 0; t <= pert_axis_end; t += pert_axis_step) {
        JRec j;
        j.id_text = std::to_string(t);
        j.level = pert_chart_level;
        j.x = pert_axis_scale * t;
        j.y = pert_axis_y;
        j.colour = colour;
        j.action = action_no_action;
        j.shape = obj_shape_symbol;
        j.size = pert_chart_text_size;
        ticks.push_back(std::move(j));
    }
    doc_rewrite_objects(p, pert_chart_objects(p.doc, PertChartPart::axis), ticks);
}

// Re-sequence Marked and the sequence built after it are one undo step.
// The build sorts the objects by the direction of the sequence settings,
// so the step keeps every object (all are marked while it is opened), and
// Undo and Redo put each where it stood.
void resequence(InteractionContext& p) {
    const std::vector<MarkedIdRec> marked = p.registry.marked_obj.to_vector();
    for (const JRec& j : p.doc.j.each())
        if (!doc_is_marked_object(p.registry, j.id)) p.registry.marked_obj.append(MarkedIdRec{j.id});
    UndoStep step(p);
    p.registry.marked_obj.clear();
    for (const MarkedIdRec& m : marked) p.registry.marked_obj.append(m);
    seq_resequence_marked(p);
    seq_start(p);
    step.commit(std::string(step_name_resequence));
}

void remove_sequence_links(InteractionContext& p) {
    p.doc.b.remove_all([](const BRec& b) { return b.is_sequence_link(); });
}

// to - from, which for the ends of the coordinate range passes the 32-bit
// range: taken as far as it goes there (an extent that wide fits no zoom).
int32_t span(int32_t from, int32_t to) {
    return int32_t(std::clamp<int64_t>(int64_t(to) - from, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// How often a fit measures again what it fits: the texts of a diagram take
// a little more or less room at the zoom it comes to than at the one it
// measured at (their sizes round to whole pixels, and labels too small to
// read are left out of the view), so it measures there and fits again
// until everything lies inside.
constexpr int fit_rounds = 4;

// What a fit fits: the box everything drawn of the current level reaches,
// on the view, and with `page` on the printed page too.
std::optional<Rct> fit_extent(InteractionContext& p, bool page) {
    std::optional<Rct> e = view_drawn_extent(p, paint_window);
    if (page)
        if (const std::optional<Rct> printed = view_drawn_extent(p, paint_printer)) e = e ? union_box(*e, *printed) : printed;
    return e;
}

// Whether everything a fit fits lies inside the area: measured over the
// records, only what can reach beyond it is drawn.
bool fit_inside(InteractionContext& p, bool page, const Rct& area) {
    return view_drawn_inside(p, paint_window, area) && (!page || view_drawn_inside(p, paint_printer, area));
}

// Where a fit puts it, in the view's diagram units: inside `area`, no wider
// and higher than a part of it (the view's client area, or the print
// preview's frame and one page part of it).
struct FitPlace {
    Rct area;
    int32_t width = 0, height = 0;
};

std::optional<FitPlace> fit_place(InteractionContext& p, bool print) {
    if (print) {
        const PageMapping page = view_page_mapping(p);
        if (page.columns <= 0 || page.rows <= 0) return std::nullopt;
        return FitPlace{page.area, span(page.area.left, page.area.right) / page.columns,
                        span(page.area.bottom, page.area.top) / page.rows};
    }
    ViewWindow* w = view_get_view_inst(p);
    if (!w) return std::nullopt;
    const QSize client = w->client_size();
    const Rct area = view_window_mapping(p, client).to_logical(Rct{0, 0, client.width(), client.height()});
    return FitPlace{area, span(area.left, area.right), span(area.bottom, area.top)};
}

bool inside(const Rct& e, const Rct& area) {
    return e.left >= area.left && e.right <= area.right && e.top <= area.top && e.bottom >= area.bottom;
}

// Whether the extent stands fitted already: inside the place, centred in it
// to a pixel, at the zoom a fit would choose (an Auto Fit pressed again).
bool fitted(InteractionContext& p, const Rct& e, const FitPlace& place) {
    ViewWindow* w = view_get_view_inst(p);
    if (!w || !inside(e, place.area)) return false;
    const int32_t zoom = view_get_position(p).zoom;
    if (view_fit_zoom(zoom, place.height, place.width, span(e.bottom, e.top), span(e.left, e.right)) != zoom) return false;
    const Mapping& m = w->draw_context().mapping();
    const Pnt a = m.to_device(Pnt{int32_t((int64_t(e.left) + e.right) / 2), int32_t((int64_t(e.top) + e.bottom) / 2)});
    const Pnt b = m.to_device(Pnt{int32_t((int64_t(place.area.left) + place.area.right) / 2),
                                  int32_t((int64_t(place.area.top) + place.area.bottom) / 2)});
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

ClauseOutcome zoom_to_fit(InteractionContext& p, int32_t param, int32_t& answer) {
    const bool print = param != 0;
    // A fit leaves nothing marked (and measures no handles of marks).
    mark_unmark_all(p);
    if (!view_get_view_inst(p)) return ClauseOutcome::failed;
    for (int round = 0;; ++round) {
        // A print is fitted first to what the view draws, which the page
        // draws nearly alike (the labels too small for the view excepted);
        // from the second round on the page is measured too. A fit that
        // finds everything inside stops.
        const bool whole = !print || round > 0;
        const std::optional<FitPlace> place = fit_place(p, print);
        // After a fit only whether everything lies inside counts (below):
        // found first without measuring what lies well inside.
        if (round > 0 && place && fit_inside(p, print, place->area)) break;
        const std::optional<Rct> e = fit_extent(p, print && round > 0);
        if (!e || !place) return round == 0 ? ClauseOutcome::failed : done(answer);
        // After a fit only whether everything lies inside counts: the zoom
        // may round the other way at the new size of the texts.
        const bool stands = round == 0 && fitted(p, *e, *place);
        if (whole && (round > 0 ? inside(*e, place->area) : stands)) break;
        if (round == fit_rounds) break;
        if (!stands)
            view_zoom_to_extent(p, e->left, e->top, e->right, e->bottom, place->height, place->width,
                                span(e->bottom, e->top), span(e->left, e->right));
    }
    return done(answer);
}

ClauseOutcome arrange(InteractionContext& p, int32_t param, int32_t& answer) {
    const int32_t level = current_level(p);
    if (param == mid_distribute) {
        UndoStep step(p);
        mark_distribute(p, level);
        step.commit("Distribute");
        return done(answer);
    }
    const std::optional<Rct> area = mark_randomize_area(p, level);
    if (!area) return done(answer);
    UndoStep step(p);
    mark_randomize(p, level, *area);
    step.commit("Randomize");
    return done(answer);
}

// Send Behind and Bring in Front: the marked objects (kind 1) or shapes
// (kind 3) to the end of the drawing order; false when none moved.
bool restack_marked(InteractionContext& p, bool behind, int32_t kind) {
    const Registry& reg = p.registry;
    return kind == 1   ? restack(p.doc.j, reg.marked_obj, behind)
           : kind == 3 ? restack(p.doc.s, reg.marked_shape, behind)
                       : false;
}

// Open Windows: the text windows of the level's objects (param 1), or of
// the objects the marked ones link to.
void open_windows(InteractionContext& p, int32_t param) {
    std::vector<JRec> targets;
    if (param == 1) {
        const int32_t level = current_level(p);
        for (const JRec& o : doc_each_object_on_level(p.doc, level))
            if (opens_window(o)) targets.push_back(o);
    } else {
        for (const MarkedIdRec& m : p.registry.marked_obj.each())
            for (const BRec& b : doc_each_link_from(p.doc, m.id))
                if (const JRec* o = doc_first_object(p.doc, b.to); o && opens_window(*o)) targets.push_back(*o);
    }
    open_object_windows(p, std::move(targets));
}

// Group Shapes: two marked shapes at least.
void group_marked_shapes(InteractionContext& p, int32_t param) {
    if (marked_item_shapes(p) < 2) {
        msgbox_note("First mark 2 or more Shapes");
        return;
    }
    mark_group_shapes(p, param);
}

// Lays out every cluster (param 0) or the cluster of the object param;
// false, with nothing changed, when that cluster cannot be laid out.
bool relayout(InteractionContext& p, int32_t param) {
    if (param == 0)
        seq_arrange_all_clusters(p);
    else if (!seq_arrange_cluster(p, uint16_t(param), 0))
        return false;
    return true;
}

}  // namespace

void link_change_to_default(InteractionContext& p, int32_t menu_id) {
    const LinkDefaults d = link_get_defaults(p);
    switch (menu_id) {
    case mid_default_style: view_send(p, prop_link_style, d.style); break;
    case mid_default_curvature: view_send(p, prop_link_curvature, d.curvature); break;
    case mid_default_link_pos: view_send(p, prop_link_ends, d.to_end * 256 + d.from_end); break;
    case mid_default_tilt: view_send(p, prop_label_tilt, d.tilt); break;
    case mid_default_multiline: view_send(p, prop_label_multiline, d.multiline); break;
    case mid_default_arrowheads:
        view_send(p, prop_arrow_kind, d.arrow_kind);
        view_send(p, prop_arrows_from, d.from_arrows);
        view_send(p, prop_arrows_to, d.to_arrows);
        break;
    default: break;
    }
}

std::shared_ptr<void> view_install_commands(InteractionContext& p) {
    auto commands = std::make_shared<ViewCommands>(p);
    p.services.view_commands = commands.get();
    return commands;
}

ClauseOutcome view_run_command(InteractionContext& p, int32_t code, int32_t param, int32_t& answer) {
    switch (code) {
    case vev_activate_object:
        if (!doc_run_object_action(p, uint16_t(param))) return ClauseOutcome::failed;
        return done(answer);
    case vev_align: mark_align(p, param); return done(answer);
    case vev_send_behind:
    case vev_bring_in_front:
        if (!restack_marked(p, code == vev_send_behind, param)) return ClauseOutcome::declined;
        return done(answer);
    case vev_delete_marked: mark_delete(p); return done(answer);
    case vev_group_shapes: group_marked_shapes(p, param); return done(answer);
    case vev_select_all:
        mark_unmark_all(p);
        mark_select_all(p, param, current_level(p));
        return done(answer);
    case vev_colour:
        // A focused rich text window colours its selection; otherwise the
        // marked items change.
        if (!view_has_focused_tw(p, tw_kind_rich_text)) return ClauseOutcome::declined;
        if (const FocusedTwRec* tw = p.registry.focused_tw.first())
            if (EventTarget* t = event_target_of(tw->window)) t->deliver(Event::user(vev_colour, param));
        return done(answer);
    case vev_link_default: link_change_to_default(p, param); return done(answer);
    case vev_relayout:
        if (!relayout(p, param)) return ClauseOutcome::failed;
        return done(answer);
    case vev_connect_marked: view_connect_marked(p, param); return done(answer);
    case vev_create_subwindow: return create_subwindow(p, answer);
    case vev_clear_level: level_clear(p, param); return done(answer);
    case vev_pert_time_axis: time_axis(p); return done(answer);
    case vev_arrange: return arrange(p, param, answer);
    case vev_open_windows: open_windows(p, param); return done(answer);
    case vev_sequence: {
        if (param == 0) {
            p.doc.obj_seq.clear();
            remove_sequence_links(p);
            return done(answer);
        }
        if (param == 2) {
            resequence(p);
            return done(answer);
        }
        seq_start(p);
        if (param == 1 && !menu_is_checked(p, mid_sequence_shown)) remove_sequence_links(p);
        return done(answer);
    }
    case vev_shift_level: {
        const MailboxCatch step = util_catch();
        if (!level_shift_command(p, param, step.tag)) return ClauseOutcome::failed;
        return done(answer);
    }
    case vev_zoom_to_fit: return zoom_to_fit(p, param, answer);
    default: return ClauseOutcome::declined;
    }
}

std::optional<std::string> mouse_drop_file_name(const std::string& path) {
    // Folders end at a backslash, as in names read from documents, and at a
    // slash, as in the names of this system.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The extension starts at the last dot, unless another dot stands
    // before it; a dot at the start makes the whole name the extension.
    const size_t dot = name.rfind('.');
    if (dot == 0)
        name.clear();
    else if (dot != std::string::npos && name[dot - 1] != '.')
        name.resize(dot);
    if (name.empty()) return std::nullopt;
    return name.substr(0, 1) + ascii_lower(name.substr(1));
}

namespace {

constexpr std::string_view dropped_label_note =
    "The file %s makes no object: its name cannot be a label, which holds Windows-1252 characters only "
    "(%s is not one of them).";

}  // namespace

void view_drop_files(InteractionContext& p, const std::vector<std::string>& names, QPoint device) {
    const ObjDefaultsRec saved = obj_get_defaults(p);
    ObjDefaultsRec dropped = saved;
    dropped.action = action_open_file;
    obj_store_defaults(p, dropped);
    for (const std::string& name : names) {
        // The object keeps the name as the document stores it: a name the
        // document cannot hold is said so and makes no object.
        const std::optional<std::string> stored = file_stored_name(name, stored_in_document);
        if (!stored) continue;
        // The label is the base name in lower case, in the document's text;
        // the object opens the file under its own name, since file names
        // keep their case. A base name that text cannot hold forms no label
        // and makes no object, and the user is told.
        const std::optional<std::string> base = mouse_drop_file_name(ascii_lower(name));
        if (!base) continue;
        const std::optional<std::string> label = cp1252_of_utf8(*base);
        if (!label) {
            msgbox_note_utf8(util_format(dropped_label_note, {name, cp1252_missing_char(from_utf8(*base))}));
            continue;
        }
        ViewWindow* w = view_get_view_inst(p);
        if (!w) break;
        const Pnt at = w->draw_context().mapping().to_logical(Pnt{device.x(), device.y()});
        mark_create_object_at(p, *label, at.x, at.y, *stored, 0);
    }
    obj_store_defaults(p, saved);
}

}  // namespace vp
