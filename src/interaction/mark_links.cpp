// New links between marked objects: the checks a new link passes, the one
// procedure every new link comes from, and the connect patterns.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_set>
#include <vector>

#include "files/menu_settings_service.h"
#include "interaction/context.h"
#include "interaction/mark_operations.h"
#include "interaction/mouse_handling.h"
#include "interaction/mouse_ports.h"
#include "links/link_defaults.h"
#include "objects/object_cache.h"
#include "formats/command_ids.h"
#include "platform/message_box.h"
#include "store/current_tools.h"
#include "store/link_flags.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/undo.h"
#include "store/unmark.h"
#include "view/view_paint.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

inline constexpr int32_t link_box_margin = 100;
inline constexpr int32_t tip_always_create_label = 3;  // position in the tip settings

// The pattern the pair pattern becomes with more than two objects, in the
// order of the choice list.
const std::vector<std::string>& pattern_choices() {
    static const std::vector<std::string> items{"Link A->B, A->C,...", "Link A->B->C...", "Link A<-B, A<-C..."};
    return items;
}

// Takes the first marked object out of the marks.
std::optional<uint16_t> take_first_marked(InteractionContext& p) {
    const MarkedIdRec* m = p.registry.marked_obj.first();
    if (!m) return std::nullopt;
    const uint16_t id = m->id;
    p.registry.marked_obj.remove_this(m);
    return id;
}

// Whether a new link from `from` to `to` closes a loop.
using LoopTest = std::function<bool(uint16_t from, uint16_t to)>;

bool create_link(InteractionContext& p, uint16_t from, uint16_t to, int32_t count, const LoopTest& closes_loop);

void link_and_mark(InteractionContext& p, uint16_t from, uint16_t to, int32_t count, const LoopTest& closes_loop) {
    if (create_link(p, from, to, count, closes_loop)) p.registry.marked_link.append(MarkedLinkRec{from, to});
}

// The loop test of one link at a time: a walk from the new link's end.
LoopTest walk_from_end(InteractionContext& p) {
    return [&p](uint16_t from, uint16_t to) { return seq_link_path_exists(p.doc, to, from); };
}

// The objects from which a chain of links leads to one of the objects added
// (towards), or to which one leads from one of them, those objects
// included. Each walk goes through the link table's indexes and only where
// no earlier walk went, so that adding every object of a pattern walks each
// link once.
class LinkedObjects {
public:
    LinkedObjects(const Document& d, bool towards) : d_(d), towards_(towards) {}
    void add(uint16_t start) {
        std::vector<uint16_t> stack;
        auto reach = [&](uint16_t id) {
            if (seen_.insert(id).second) stack.push_back(id);
        };
        reach(start);
        while (!stack.empty()) {
            const uint16_t at = stack.back();
            stack.pop_back();
            if (towards_)
                for (const BRec& b : doc_each_link_to(d_, at)) reach(b.from);
            else
                for (const BRec& b : doc_each_link_from(d_, at)) reach(b.to);
        }
    }
    bool has(uint16_t id) const { return seen_.count(id) != 0; }
    void clear() { seen_.clear(); }

private:
    const Document& d_;
    bool towards_;
    std::unordered_set<uint16_t> seen_;
};

int32_t link_flag_word(const LinkDefaults& d, int32_t arrow_bits, int32_t thick) {
    return d.to_arrows + d.tilt * 8 + d.from_arrows * 16 + arrow_bits + (d.curvature & 1) * 128 + d.label_colour * 256 +
           d.multiline * 2048 + thick * 4096 + (d.curvature & 2) * 4096 + (d.curvature & 4) * 4096;
}

bool always_create_label(InteractionContext& p) {
    MenuSettingsService* s = p.services.menu_settings;
    return s && s->tip_get_settings()[tip_always_create_label] == 1;
}

}  // namespace

// The links of a star: from its first object to each other one (out), or
// from each other one to the first. Every link of a star starts or ends at
// the first, so none of them joins another object to the first the other
// way: the objects that close a loop with it are found once, before.
static void connect_star(InteractionContext& p, bool out, int32_t count) {
    const std::optional<uint16_t> a = take_first_marked(p);
    if (!a) return;
    LinkedObjects joined(p.doc, out);
    if (menu_is_checked(p, mid_warn_closed_loop)) joined.add(*a);
    const LoopTest closes_loop = [&](uint16_t from, uint16_t to) { return joined.has(out ? to : from); };
    while (const std::optional<uint16_t> b = take_first_marked(p)) {
        if (out)
            link_and_mark(p, *a, *b, count, closes_loop);
        else
            link_and_mark(p, *b, *a, count, closes_loop);
    }
}

// The links of a chain, each object to the next. The link from A(i) to
// A(i+1) closes a loop where a chain of links leads from A(i+1) back to
// A(i); with the chain's links A(1) -> .. -> A(i) standing, that is where
// one leads to any of A(1) .. A(i). Those objects are kept and grown by
// each A(i) in turn; where a link of the chain does not stand after its
// turn, the chain starts anew from the next object.
static void connect_chain(InteractionContext& p, int32_t count) {
    const bool warn = menu_is_checked(p, mid_warn_closed_loop);
    LinkedObjects reaching(p.doc, true);
    while (const std::optional<uint16_t> a = take_first_marked(p)) {
        const MarkedIdRec* next = p.registry.marked_obj.first();
        if (!next) break;
        const uint16_t b = next->id;
        if (warn) reaching.add(*a);
        link_and_mark(p, *a, b, count, [&](uint16_t, uint16_t to) { return reaching.has(to); });
        if (warn && *a != b && !doc_first_link(p.doc, *a, b)) reaching.clear();
    }
}

// The links of patterns 1 to 3, taking the marked objects in order.
static void mark_connect_pattern(InteractionContext& p, int32_t pattern, int32_t count) {
    if (pattern == connect_pattern_star_out || pattern == connect_pattern_star_in)
        connect_star(p, pattern == connect_pattern_star_out, count);
    else if (pattern == connect_pattern_chain)
        connect_chain(p, count);
}

std::optional<int32_t> mouse_arrow_style_bits(int32_t kind) {
    switch (kind) {
    case 0: return 0;
    case 1: return 64;
    case 2: return 1024;
    default: return std::nullopt;
    }
}

bool mouse_link_exists(InteractionContext& p, uint16_t from, uint16_t to) {
    if (!doc_first_link(p.doc, from, to)) return false;
    msgbox_error("A Link already exists");
    view_invalidate(p);
    return true;
}

void mouse_cross_link_question(InteractionContext& p, int32_t difference) {
    const int32_t d = std::abs(difference);
    if (d == 0 || doc_get_param(p.doc, param_lower_levels_count) >= d) return;
    if (msgbox_ask("Cross Link Created", "Display additional levels?", MsgIcon::question, MsgButtons::yes_no) !=
        msg_answer_yes)
        return;
    doc_set_param(p, param_lower_levels_count, d);
}

bool seq_link_path_exists(uint16_t from, uint16_t to, const LinkTargetsFn& targets) {
    if (from == to) return true;
    std::unordered_set<uint16_t> seen{from};
    std::vector<uint16_t> stack{from};
    while (!stack.empty()) {
        const uint16_t at = stack.back();
        stack.pop_back();
        const std::vector<uint16_t>* out = targets(at);
        if (!out) continue;
        for (uint16_t next : *out) {
            if (next == to) return true;
            if (seen.insert(next).second) stack.push_back(next);
        }
    }
    return false;
}

bool seq_link_path_exists(const Document& d, uint16_t from, uint16_t to) {
    // The links out of each object the walk reaches, through the link
    // table's index of their starts: the walk reads only what it reaches.
    std::vector<uint16_t> targets;
    return seq_link_path_exists(from, to, [&](uint16_t id) -> const std::vector<uint16_t>* {
        targets.clear();
        for (const BRec& b : doc_each_link_from(d, id)) targets.push_back(b.to);
        return &targets;
    });
}

bool mark_create_link(InteractionContext& p, uint16_t from, uint16_t to, int32_t count) {
    return create_link(p, from, to, count, walk_from_end(p));
}

namespace {

bool create_link(InteractionContext& p, uint16_t from, uint16_t to, int32_t count, const LoopTest& closes_loop) {
    if (mouse_link_exists(p, from, to)) return false;
    if (from == to) return false;
    if (menu_is_checked(p, mid_warn_closed_loop) && closes_loop(from, to)) msgbox_note("Closed loop created (warn only)");
    bool added = false;
    const LinkDefaults d = link_get_defaults(p);
    if (const std::optional<int32_t> arrow_bits = mouse_arrow_style_bits(d.arrow_kind)) {
        const int32_t thick = doc_current_tool(p, toolbox_group_thickness) == 1 ? 1 : 0;
        BRec b;
        b.from = from;
        b.to = to;
        b.flags = link_flag_word(d, *arrow_bits, thick) & 0xFFFF;
        b.route_style = d.route * 256 + d.style;
        b.colour_label_pos = uint32_t(view_drawing_colour(p)) + uint32_t(d.cell) * 65536u;
        b.ends = d.to_end * 256 + d.from_end;
        b.label = d.label;
        p.doc.b.append(std::move(b));
        added = true;
        const JRec* f = doc_first_object(p.doc, from);
        const JRec* t = doc_first_object(p.doc, to);
        if (f && t) mouse_cross_link_question(p, t->level - f->level);
    }
    if (count == 2 && always_create_label(p) && p.registry.textbox_inst.empty()) {
        if (MouseClock* c = p.services.mouse_clock) c->process_events();
        p.registry.popup_menu_inst.append(PopupMenuRec{from, to});
        mouse_send_command(p, mid_link_change_label);
    }
    return added;
}

}  // namespace

void mark_connect(InteractionContext& p, int32_t pattern, int32_t count) {
    // The answer to "Display additional levels?" is part of the step.
    if (!p.registry.marked_para.first([](const MarkedParaRec& m) { return m.key == param_lower_levels_count; }))
        p.registry.marked_para.append(MarkedParaRec{param_lower_levels_count});
    UndoStep step(p);
    if (pattern == connect_pattern_pair && count == 2) {
        const std::optional<uint16_t> a = take_first_marked(p);
        const std::optional<uint16_t> b = take_first_marked(p);
        if (a && b) link_and_mark(p, *a, *b, 2, walk_from_end(p));
    } else if (pattern == connect_pattern_pair && count > 2) {
        if (const std::optional<int32_t> chosen =
                mouse_choose_from_list(p, "Select link pattern", pattern_choices(), 0))
            mark_connect_pattern(p, *chosen + 1, count);
    } else {
        mark_connect_pattern(p, pattern, count);
    }
    step.commit("Create Link");
    mark_unmark_all(p);
}

void mark_align(InteractionContext& p, int32_t menu_id) {
    if (p.registry.marked_obj.empty() && !doc_first_marked_item_shape(p.registry, p.doc)) {
        msgbox_note("First mark two or more Objects or Shapes");
        return;
    }
    // With nothing of the current level marked there is nothing to align
    // to: the items are still rewritten, but none moves.
    const Rct extent = mark_extent(p, view_get_position(p).level).value_or(empty_extent);
    UndoStep step(p);
    mark_align_shapes(p, menu_id, extent);
    mark_align_objects(p, menu_id, extent);
    step.commit("Align");
}

void view_connect_marked(InteractionContext& p, int32_t pattern) {
    const int32_t n = int32_t(p.registry.marked_obj.size());
    if (n < 2) {
        msgbox_note("Mark two or more Objects to link");
        return;
    }
    p.registry.marked_shape.clear();
    p.registry.marked_link.clear();
    p.registry.marked_para.clear();
    p.doc.s.remove_all([](const SRec& s) { return s.kind == shape_kind_group_frame || s.kind == 0 || s.id == 0; });
    mark_connect(p, pattern, n);
}

}  // namespace vp
