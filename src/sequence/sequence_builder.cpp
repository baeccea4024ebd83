#include "sequence/sequence_builder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "interaction/mark_operations.h"
#include "links/link_tables.h"
#include "platform/command_ids.h"
#include "platform/message_box.h"
#include "sequence/cluster_layout.h"
#include "sequence/context.h"
#include "store/export.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "store/toolbar_service.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

constexpr int32_t direction_none = 8;

// The links as the builder sees them while it works: per object its
// outgoing links in link-table order and the number of links into it. Kept
// in step with the temporary links the builder appends.
struct LinkView {
    struct Out {
        uint16_t to;
        int32_t style;
    };
    std::unordered_map<uint16_t, std::vector<Out>> out;
    std::unordered_map<uint16_t, std::vector<uint16_t>> targets;  // the to-ids of out
    std::unordered_map<uint16_t, int32_t> in;

    explicit LinkView(const Document& d) {
        for (const BRec& b : doc_each_link(d)) add(b.from, b.to, b.style());
    }
    void add(uint16_t from, uint16_t to, int32_t style) {
        out[from].push_back(Out{to, style});
        targets[from].push_back(to);
        ++in[to];
    }
    bool has_out(uint16_t id) const {
        auto it = out.find(id);
        return it != out.end() && !it->second.empty();
    }
    bool has_in(uint16_t id) const {
        auto it = in.find(id);
        return it != in.end() && it->second > 0;
    }
    // Whether a chain of links leads from `from` to `to`, temporary links
    // included.
    bool path(uint16_t from, uint16_t to) const {
        return seq_link_path_exists(from, to, [this](uint16_t id) -> const std::vector<uint16_t>* {
            auto it = targets.find(id);
            return it == targets.end() ? nullptr : &it->second;
        });
    }
};

struct Filters {
    int32_t colour_only, colour, level_only, level;
};

Filters filters_of(const SequenceContext& p) {
    return Filters{doc_get_param(p.doc, param_seq_selected_colour_only), doc_get_param(p.doc, param_seq_colour),
                   doc_get_param(p.doc, param_seq_current_level_only), view_get_position(p).level};
}

bool qualifies(const Filters& f, const JRec& o) {
    if (o.flags & obj_flag_no_print_seq) return false;
    if (f.colour_only != 0 && !(f.colour_only == 1 && o.colour == f.colour)) return false;
    if (f.level_only != 0 && !(f.level_only == 1 && o.level == f.level)) return false;
    return true;
}

void move_to_front(Document& d, uint16_t id) {
    const JRec* rec = doc_first_object(d, id);
    if (!rec) return;
    JRec copy = *rec;
    d.j.remove_this(rec);
    d.j.prepend(std::move(copy));
}

void presort_by_direction(SequenceContext& p) {
    Document& d = p.doc;
    const SeqDir* dir = doc_find_seq_dir(doc_get_param(d, param_seq_direction));
    if (!dir || dir->direction == direction_none) return;
    // The objects whose parent is laid out as a cluster keep their order.
    const std::unordered_set<uint16_t> cluster_children = seq_cluster_children(d);
    struct Keyed {
        int64_t value;
        std::string id_text;
        uint16_t id;
    };
    std::vector<Keyed> keys;
    for (const JRec& o : doc_each_object(d))
        if (!cluster_children.count(o.id))
            keys.push_back(Keyed{int64_t(dir->dx) * o.x + int64_t(dir->dy) * o.y + 10000, std::to_string(o.id), o.id});
    // Ascending by value and then by the id's digits as text, which is the
    // order of the key texts.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        return a.value != b.value ? a.value < b.value : a.id_text < b.id_text;
    });
    for (const Keyed& k : keys) move_to_front(d, k.id);
}

void arrange_clusters(SequenceContext& p) {
    std::vector<uint16_t> ids;
    for (const CRec& c : doc_each_cluster(p.doc)) ids.push_back(c.id);
    for (uint16_t id : ids) seq_arrange_cluster(p, id, 0);
}

// Objects of each level by a grid of cells of the proximity window's size,
// each cell in object-table order.
class Neighbourhood {
public:
    Neighbourhood(const Document& d, int32_t window) : window_(window) {
        int64_t order = 0;
        for (const JRec& o : doc_each_object(d)) cells_[key(o.level, cell(o.x), cell(o.y))].push_back({&o, order++});
    }
    // Every object of the level within the window of (x, y) in both axes.
    template <class Fn>
    void each_near(int32_t level, int32_t x, int32_t y, Fn&& fn) const {
        for (int64_t cx = cell(x) - 1; cx <= cell(x) + 1; ++cx)
            for (int64_t cy = cell(y) - 1; cy <= cell(y) + 1; ++cy) {
                auto it = cells_.find(key(level, cx, cy));
                if (it == cells_.end()) continue;
                for (const Entry& e : it->second)
                    if (std::llabs(int64_t(e.obj->x) - x) < window_ && std::llabs(int64_t(e.obj->y) - y) < window_)
                        fn(*e.obj);
            }
    }

private:
    struct Entry {
        const JRec* obj;
        int64_t order;
    };
    int64_t cell(int32_t v) const {
        const int64_t w = window_;
        return v >= 0 ? v / w : -((-int64_t(v) + w - 1) / w);
    }
    static std::string key(int32_t level, int64_t cx, int64_t cy) {
        return std::to_string(level) + ":" + std::to_string(cx) + ":" + std::to_string(cy);
    }
    int32_t window_;
    std::unordered_map<std::string, std::vector<Entry>> cells_;
};

void add_temporary_links(SequenceContext& p, uint16_t start, LinkView& links, const Filters& f) {
    Document& d = p.doc;
    const int32_t colour = p.services.toolbar ? p.services.toolbar->tbar_current_color().index : 0;
    const int64_t window = 300 + 50 * int64_t(doc_get_param(d, param_seq_min_distance));
    if (window <= 0) return;
    const Neighbourhood near(d, int32_t(std::min<int64_t>(window, INT32_MAX)));
    std::vector<const JRec*> objects;
    for (const JRec& o : doc_each_object(d)) objects.push_back(&o);
    for (const JRec* o : objects) {
        if (links.has_out(o->id) || !qualifies(f, *o)) continue;
        struct Candidate {
            int64_t dy;
            std::string id_text;
            uint16_t id;
        };
        std::vector<Candidate> candidates;
        near.each_near(o->level, o->x, o->y, [&](const JRec& c) {
            if (c.id == start || c.id == o->id || links.has_in(c.id) || !qualifies(f, c)) return;
            candidates.push_back(Candidate{std::llabs(int64_t(c.y) - o->y), std::to_string(c.id), c.id});
        });
        // The smallest vertical distance, then the smallest id text, that
        // closes no cycle.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.dy != b.dy ? a.dy < b.dy : a.id_text < b.id_text;
        });
        for (const Candidate& c : candidates) {
            if (links.path(c.id, o->id)) continue;
            BRec b;
            b.from = o->id;
            b.to = c.id;
            b.route_style = route_style_sequence;
            b.colour_label_pos = uint32_t(colour);
            d.b.append(b);
            links.add(b.from, b.to, b.style());
            break;
        }
    }
}

class Walk {
public:
    Walk(Document& d, const LinkView& links, const Filters& f) : d_(d), links_(links), f_(f) {}

    bool numbered(uint16_t id) const { return d_.obj_seq.first_with_key(id) != nullptr; }
    bool object_qualifies(uint16_t id) const {
        const JRec* o = doc_first_object(d_, id);
        return o && qualifies(f_, *o);
    }

    // Numbers the object, then everything its links reach in depth-first
    // preorder; a numbered target is passed over, so every walk ends.
    void append_and_follow(uint16_t id) {
        append(id);
        struct Frame {
            uint16_t id;
            size_t next;
        };
        std::vector<Frame> stack{{id, 0}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            auto it = links_.out.find(top.id);
            if (it == links_.out.end() || top.next >= it->second.size()) {
                stack.pop_back();
                continue;
            }
            const LinkView::Out link = it->second[top.next++];
            if (link.style == link_style_dash || numbered(link.to) || !object_qualifies(link.to)) continue;
            append(link.to);
            stack.push_back({link.to, 0});
        }
    }

private:
    void append(uint16_t id) {
        ++last_;
        d_.obj_seq.prepend(ObjSeqRec{id, last_, " " + std::to_string(last_) + " "});
    }
    Document& d_;
    const LinkView& links_;
    const Filters& f_;
    int32_t last_ = 0;
};

void build_link_sequence(SequenceContext& p, uint16_t start, const LinkView& links, const Filters& f) {
    Document& d = p.doc;
    move_to_front(d, start);
    d.obj_seq.prepend(ObjSeqRec{0, 0, "0"});
    Walk walk(d, links, f);
    std::vector<uint16_t> heads;
    for (const JRec& o : doc_each_object(d))
        if (!links.has_in(o.id) && links.has_out(o.id) && qualifies(f, o)) heads.push_back(o.id);
    for (uint16_t h : heads)
        if (!walk.numbered(h)) walk.append_and_follow(h);
    if (!walk.numbered(start)) walk.append_and_follow(start);
}

}  // namespace

std::string seq_direction_key(int32_t dx, int32_t dy, int32_t x, int32_t y, uint16_t id) {
    std::string value = std::to_string(int64_t(dx) * x + int64_t(dy) * y + 10000);
    if (value.size() < 5) value.insert(0, 5 - value.size(), ' ');
    return value + std::to_string(id);
}

bool seq_object_qualifies(const SequenceContext& p, uint16_t id) {
    const JRec* o = doc_first_object(p.doc, id);
    return o && qualifies(filters_of(p), *o);
}

void seq_start(SequenceContext& p) {
    Document& d = p.doc;
    const auto start_exists = [&] {
        const int32_t s = doc_get_param(d, param_seq_start_object);
        return s > 0 && s <= 0xFFFF && doc_first_object(d, uint16_t(s)) != nullptr;
    };
    if (!start_exists() && d.j.size() == 1) doc_set_param(p, param_seq_start_object, d.j.first()->id);
    // Paints and timers run once; input waits until the build is done.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!start_exists()) {
        msgbox_note("Starting Object not defined");
        if (ShellService* shell = p.services.shell) shell->app_send_menu_command(mid_sequence_settings);
        return;
    }
    const uint16_t start = uint16_t(doc_get_param(d, param_seq_start_object));
    d.obj_seq.clear();
    d.b.remove_all([](const BRec& b) { return b.is_sequence_link(); });
    presort_by_direction(p);
    arrange_clusters(p);
    const Filters f = filters_of(p);
    LinkView links(d);
    add_temporary_links(p, start, links, f);
    build_link_sequence(p, start, links, f);
    view_invalidate(p);
}

void seq_refresh_if_shown(SequenceContext& p) {
    if (menu_is_checked(p, mid_sequence_shown)) seq_start(p);
}

}  // namespace vp
