#include "sequence/sequence_builder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/command_ids.h"
#include "links/link_tables.h"
#include "platform/message_box.h"
#include "sequence/cluster_layout.h"
#include "sequence/context.h"
#include "store/current_colour.h"
#include "store/export.h"
#include "store/lookups.h"
#include "store/menu_state.h"
#include "store/params.h"
#include "store/shell_service.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

constexpr int32_t direction_none = 8;

// The place of an id's decimal text in byte order, as a number: the digits
// scaled to five places, then their count, so that "117" comes before "23"
// and "5" before "50" (a prefix comes first).
uint32_t id_text_rank(uint16_t id) {
    uint32_t scaled = id, digits = 1;
    for (uint32_t v = id; v >= 10; v /= 10) ++digits;
    for (uint32_t i = digits; i < 5; ++i) scaled *= 10;
    return scaled * 8 + digits;
}

// The links as the builder sees them while it works, indexed by object id:
// the outgoing links of each object in link-table order, the number of links
// into each object, and the temporary link the builder appends to an object
// (only to one that has no outgoing link, so each gets at most one, after
// all of its others). Objects joined by links in either direction share a
// group, so that a path test between two groups ends at once.
class LinkIndex {
public:
    struct Out {
        uint16_t to;
        int32_t style;
    };

    // ids: one more than the highest object id of the document.
    LinkIndex(const Document& d, size_t ids) {
        struct Link {
            uint16_t from, to;
            int32_t style;
        };
        std::vector<Link> all;
        all.reserve(d.b.size());
        for (const BRec& b : doc_each_link(d)) {
            all.push_back(Link{b.from, b.to, b.style()});
            ids = std::max<size_t>(ids, size_t(std::max(b.from, b.to)) + 1);
        }
        first_.assign(ids + 1, 0);
        in_.assign(ids, 0);
        temporary_.assign(ids, -1);
        group_.resize(ids);
        seen_.assign(ids, 0);
        for (const Link& l : all) {
            ++first_[size_t(l.from) + 1];
            ++in_[l.to];
        }
        for (size_t i = 1; i <= ids; ++i) first_[i] += first_[i - 1];
        out_.resize(all.size());
        std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
        for (size_t i = 0; i < ids; ++i) group_[i] = uint16_t(i);
        for (const Link& l : all) {
            out_[fill[l.from]++] = Out{l.to, l.style};
            unite(l.from, l.to);
        }
    }

    // One more than the highest id of any object or link end.
    size_t ids() const { return in_.size(); }
    bool has_out(uint16_t id) const { return first_[id] != first_[size_t(id) + 1] || temporary_[id] >= 0; }
    bool has_in(uint16_t id) const { return in_[id] > 0; }
    // The outgoing links of an object, by their place 0..out_count - 1.
    size_t out_count(uint16_t id) const {
        return first_[size_t(id) + 1] - first_[id] + (temporary_[id] >= 0 ? 1 : 0);
    }
    Out out_at(uint16_t id, size_t i) const {
        const size_t own = first_[size_t(id) + 1] - first_[id];
        if (i < own) return out_[first_[id] + i];
        return Out{uint16_t(temporary_[id]), route_style_sequence % 256};
    }

    void add_temporary(uint16_t from, uint16_t to) {
        temporary_[from] = int32_t(to);
        ++in_[to];
        unite(from, to);
    }

    // Whether a chain of links leads from `from` to `to`, temporary links
    // included.
    bool path(uint16_t from, uint16_t to) {
        if (from == to) return true;
        if (find(from) != find(to)) return false;
        ++stamp_;
        stack_.clear();
        stack_.push_back(from);
        seen_[from] = stamp_;
        while (!stack_.empty()) {
            const uint16_t at = stack_.back();
            stack_.pop_back();
            for (size_t i = 0, n = out_count(at); i < n; ++i) {
                const uint16_t next = out_at(at, i).to;
                if (next == to) return true;
                if (seen_[next] != stamp_) {
                    seen_[next] = stamp_;
                    stack_.push_back(next);
                }
            }
        }
        return false;
    }

private:
    uint16_t find(uint16_t id) {
        while (group_[id] != id) {
            group_[id] = group_[group_[id]];
            id = group_[id];
        }
        return id;
    }
    void unite(uint16_t a, uint16_t b) {
        a = find(a);
        b = find(b);
        if (a != b) group_[std::max(a, b)] = std::min(a, b);
    }

    std::vector<uint32_t> first_;  // where each id's links start in out_
    std::vector<Out> out_;
    std::vector<int32_t> in_;
    std::vector<int32_t> temporary_;  // the target of the id's temporary link, or -1
    std::vector<uint16_t> group_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    std::vector<uint16_t> stack_;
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

// What the builder reads of an object record, copied in list order: the
// passes then read one compact array instead of following the table.
struct ObjectView {
    uint16_t id;
    int32_t level, x, y;
    bool takes_part;
};

std::vector<ObjectView> objects_of(const Document& d, const Filters& f) {
    std::vector<ObjectView> out;
    out.reserve(d.j.size());
    for (const JRec& o : doc_each_object(d)) out.push_back(ObjectView{o.id, o.level, o.x, o.y, qualifies(f, o)});
    return out;
}

// Sorts the objects by the direction of the Sequence Settings. Answers the
// objects in their new order when it knows it without reading the table
// again, else nothing.
std::vector<ObjectView> presort_by_direction(SequenceContext& p, const Filters& f) {
    Document& d = p.doc;
    const SeqDir* dir = doc_find_seq_dir(doc_get_param(d, param_seq_direction));
    if (!dir || dir->direction == direction_none) return {};
    // The objects whose parent is laid out as a cluster keep their order.
    const std::unordered_set<uint16_t> cluster_children = seq_cluster_children(d);
    struct Keyed {
        int64_t value;
        uint32_t id_rank;
        uint16_t id;
    };
    std::vector<Keyed> keys;
    keys.reserve(d.j.size());
    std::vector<ObjectView> listed;  // every object in list order
    listed.reserve(d.j.size());
    std::vector<int32_t> place(65536, -1);  // an id's place in listed
    bool unique = true;
    for (const JRec& o : doc_each_object(d)) {
        if (place[o.id] >= 0) unique = false;
        place[o.id] = int32_t(listed.size());
        listed.push_back(ObjectView{o.id, o.level, o.x, o.y, qualifies(f, o)});
        if (!cluster_children.count(o.id))
            keys.push_back(Keyed{int64_t(dir->dx) * o.x + int64_t(dir->dy) * o.y + 10000, id_text_rank(o.id), o.id});
    }
    // Ascending by value and then by the id's digits as text, which is the
    // order of the key texts.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        return a.value != b.value ? a.value < b.value : a.id_rank < b.id_rank;
    });
    if (!unique) {
        // A move finds an id's first record, so with two records of one id
        // only the moves themselves tell the order.
        for (const Keyed& k : keys) move_to_front(d, k.id);
        return {};
    }
    // Moving each key's object to the front in turn leaves the keyed objects
    // in descending key order, then the others in their present order. Of
    // that order, the longest tail whose objects already stand in it stays
    // where it is; the objects before it are moved, the last first. After
    // an earlier build most objects are already in place.
    std::vector<uint16_t> order;
    order.reserve(listed.size());
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) order.push_back(k->id);
    for (const ObjectView& o : listed)
        if (cluster_children.count(o.id)) order.push_back(o.id);
    size_t settled = order.size();
    if (settled > 0) --settled;
    while (settled > 0 && place[order[settled - 1]] < place[order[settled]]) --settled;
    for (size_t i = settled; i-- > 0;) move_to_front(d, order[i]);
    std::vector<ObjectView> sorted;
    sorted.reserve(order.size());
    for (uint16_t id : order) sorted.push_back(listed[size_t(place[id])]);
    return sorted;
}

size_t id_limit(const std::vector<ObjectView>& objects) {
    size_t limit = 1;
    for (const ObjectView& o : objects) limit = std::max<size_t>(limit, size_t(o.id) + 1);
    return limit;
}

void arrange_clusters(SequenceContext& p) {
    if (p.doc.c.empty()) return;
    // Settled, so that the sequence is the same however often it was built.
    seq_settle_layout(p, [&p] {
        std::vector<uint16_t> ids;
        for (const CRec& c : doc_each_cluster(p.doc)) ids.push_back(c.id);
        for (uint16_t id : ids) seq_arrange_cluster(p, id, 0);
    });
}

// The objects that pass a test (for the temporary links: those that may
// become a link's target), by level and by cells of the proximity window's
// size, each cell in object-list order.
class CandidateGrid {
public:
    template <class Test>
    CandidateGrid(const std::vector<ObjectView>& objects, int32_t window, Test&& test) : window_(window) {
        for (const ObjectView& o : objects)
            if (test(o)) cells_[Cell{o.level, cell(o.x), cell(o.y)}].push_back(&o);
    }
    bool empty() const { return cells_.empty(); }
    // Every such object of the level within the window of (x, y) in both
    // axes.
    template <class Fn>
    void each_near(int32_t level, int32_t x, int32_t y, Fn&& fn) const {
        for (int64_t cx = cell(x) - 1; cx <= cell(x) + 1; ++cx)
            for (int64_t cy = cell(y) - 1; cy <= cell(y) + 1; ++cy) {
                auto it = cells_.find(Cell{level, cx, cy});
                if (it == cells_.end()) continue;
                for (const ObjectView* o : it->second)
                    if (std::llabs(int64_t(o->x) - x) < window_ && std::llabs(int64_t(o->y) - y) < window_) fn(*o);
            }
    }

private:
    struct Cell {
        int32_t level;
        int64_t x, y;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& c) const {
            uint64_t h = uint64_t(uint32_t(c.level)) * 0x9E3779B97F4A7C15ull;
            h ^= uint64_t(c.x) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h ^= uint64_t(c.y) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            return size_t(h);
        }
    };
    int64_t cell(int32_t v) const {
        const int64_t w = window_;
        return v >= 0 ? v / w : -((-int64_t(v) + w - 1) / w);
    }
    int32_t window_;
    std::unordered_map<Cell, std::vector<const ObjectView*>, CellHash> cells_;
};

void add_temporary_links(SequenceContext& p, uint16_t start, const std::vector<ObjectView>& objects,
                         LinkIndex& links) {
    Document& d = p.doc;
    const int32_t colour = doc_current_colour(p).index;
    const int64_t window = seq_min_distance(d);
    if (window <= 0) return;
    // The targets: not the start object, no link into them when the pass
    // begins, taking part.
    const CandidateGrid near(objects, int32_t(std::min<int64_t>(window, INT32_MAX)), [&](const ObjectView& o) {
        return o.id != start && !links.has_in(o.id) && o.takes_part;
    });
    if (near.empty()) return;
    struct Candidate {
        int64_t dy;
        uint32_t id_rank;
        uint16_t id;
    };
    std::vector<Candidate> candidates;
    for (const ObjectView& o : objects) {
        if (links.has_out(o.id) || !o.takes_part) continue;
        candidates.clear();
        near.each_near(o.level, o.x, o.y, [&](const ObjectView& c) {
            if (c.id == o.id || links.has_in(c.id)) return;
            candidates.push_back(Candidate{std::llabs(int64_t(c.y) - o.y), id_text_rank(c.id), c.id});
        });
        // The smallest vertical distance, then the smallest id text, that
        // closes no cycle.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.dy != b.dy ? a.dy < b.dy : a.id_rank < b.id_rank;
        });
        for (const Candidate& c : candidates) {
            if (links.path(c.id, o.id)) continue;
            BRec b;
            b.from = o.id;
            b.to = c.id;
            b.route_style = route_style_sequence;
            b.colour_label_pos = uint32_t(colour);
            d.b.append(b);
            links.add_temporary(b.from, b.to);
            break;
        }
    }
}

// Numbers the objects depth-first from the heads of the link chains.
class Walk {
public:
    // Whether an id takes part is judged by its first record, as the
    // lookups find it.
    Walk(Document& d, const LinkIndex& links, const std::vector<ObjectView>& objects)
        : d_(d), links_(links), takes_part_(links.ids(), 0), numbered_(links.ids(), 0) {
        std::vector<uint8_t> met(links.ids(), 0);
        for (const ObjectView& o : objects)
            if (!met[o.id]) {
                met[o.id] = 1;
                takes_part_[o.id] = o.takes_part ? 1 : 0;
            }
        numbered_[0] = 1;  // the seed entry
    }

    bool numbered(uint16_t id) const { return numbered_[id] != 0; }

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
            if (top.next >= links_.out_count(top.id)) {
                stack.pop_back();
                continue;
            }
            const LinkIndex::Out link = links_.out_at(top.id, top.next++);
            if (link.style == link_style_dash || numbered(link.to) || !takes_part_[link.to]) continue;
            append(link.to);
            stack.push_back({link.to, 0});
        }
    }

private:
    void append(uint16_t id) {
        ++last_;
        numbered_[id] = 1;
        d_.obj_seq.prepend(ObjSeqRec{id, last_, std::string(" ").append(std::to_string(last_)).append(" ")});
    }
    Document& d_;
    const LinkIndex& links_;
    std::vector<uint8_t> takes_part_;
    std::vector<uint8_t> numbered_;
    int32_t last_ = 0;
};

void build_link_sequence(SequenceContext& p, uint16_t start, std::vector<ObjectView>& objects,
                         const LinkIndex& links) {
    Document& d = p.doc;
    // The start object's first record goes to the front, in the table and
    // in the copy.
    move_to_front(d, start);
    const auto first = std::find_if(objects.begin(), objects.end(), [=](const ObjectView& o) { return o.id == start; });
    if (first != objects.end()) std::rotate(objects.begin(), first, first + 1);
    d.obj_seq.prepend(ObjSeqRec{0, 0, "0"});
    Walk walk(d, links, objects);
    std::vector<uint16_t> heads;
    for (const ObjectView& o : objects)
        if (!links.has_in(o.id) && links.has_out(o.id) && o.takes_part) heads.push_back(o.id);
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

int64_t seq_min_distance(const Document& d) { return 300 + 50 * int64_t(doc_get_param(d, param_seq_min_distance)); }

std::vector<SeqUnjoined> seq_why_unjoined(const SequenceContext& p, const std::vector<uint16_t>& ids) {
    const Document& d = p.doc;
    std::vector<SeqUnjoined> why(ids.size(), SeqUnjoined::beyond_distance);
    const int64_t window = seq_min_distance(d);
    if (window <= 0 || ids.empty()) return why;
    const std::vector<ObjectView> objects = objects_of(d, filters_of(p));
    const CandidateGrid near(objects, int32_t(std::min<int64_t>(window, INT32_MAX)),
                             [](const ObjectView& o) { return o.takes_part; });
    std::unordered_map<uint16_t, const ObjectView*> first;
    for (const ObjectView& o : objects) first.try_emplace(o.id, &o);
    const int32_t start = doc_get_param(d, param_seq_start_object);
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto found = first.find(ids[i]);
        if (found == first.end()) continue;
        const ObjectView& o = *found->second;
        bool neighbours = false, start_free = false;
        near.each_near(o.level, o.x, o.y, [&](const ObjectView& c) {
            if (c.id == o.id) return;
            neighbours = true;
            if (c.id == start && !doc_first_link_to(d, c.id)) start_free = true;
        });
        if (neighbours) why[i] = start_free ? SeqUnjoined::near_start : SeqUnjoined::near_linked_into;
    }
    return why;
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
        p.services.shell->app_send_menu_command(mid_sequence_settings);
        return;
    }
    const uint16_t start = uint16_t(doc_get_param(d, param_seq_start_object));
    d.obj_seq.clear();
    d.b.remove_all([](const BRec& b) { return b.is_sequence_link(); });
    const Filters f = filters_of(p);
    std::vector<ObjectView> objects = presort_by_direction(p, f);
    // A cluster layout that moved an object changes the table: read it again.
    const uint64_t sorted = d.j.generation();
    arrange_clusters(p);
    if (objects.empty() || d.j.generation() != sorted) objects = objects_of(d, f);
    LinkIndex links(d, id_limit(objects));
    add_temporary_links(p, start, objects, links);
    build_link_sequence(p, start, objects, links);
}

void seq_refresh_if_shown(SequenceContext& p) {
    if (menu_is_checked(p, mid_sequence_shown)) seq_start(p);
}

}  // namespace vp
