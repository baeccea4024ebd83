#include "sequence/cluster_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "links/link_tables.h"
#include "objects/object_cache.h"
#include "sequence/context.h"
#include "store/access.h"
#include "store/lookups.h"
#include "store/notifier.h"
#include "store/params.h"
#include "view/view_position.h"
#include "view/view_redraw.h"

namespace vp {

namespace {

// The degrees of one radian as the layout has always counted them.
constexpr double degrees_per_radian = 57.2958;

// Ring layouts and the divisor of their vertical offsets.
std::optional<int32_t> ring_divisor(int32_t code) {
    switch (code) {
    case cluster_ellipse: return 2;
    case cluster_circle:
    case cluster_star: return 1;
    default: return std::nullopt;
    }
}

std::string three_digits(int32_t n) {
    std::string s = std::to_string(n);
    if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
    return s;
}

// The bearing in the first three characters of a key.
int32_t key_bearing(const std::string& key) { return std::atoi(key.substr(0, 3).c_str()); }
uint16_t key_child(const std::string& key) {
    return key.size() > 3 ? uint16_t(std::strtoul(key.c_str() + 3, nullptr, 10)) : 0;
}

// The keys of the work list sorted as the layout orders them: the keys are
// digits only, and the bearing has a fixed width, so byte order is the
// order of bearings and then of the ids' digits as text.
std::vector<std::string> sorted_keys(const ViewState& v) {
    std::vector<std::string> keys;
    for (const BranchRec& b : doc_each_branch(v)) keys.push_back(b.key);
    std::stable_sort(keys.begin(), keys.end());
    return keys;
}

const BranchRec* first_entry(const ViewState& v, uint16_t child) {
    return v.branch.first([=](const BranchRec& b) { return b.child_id == child; });
}

// Moves the first link into the child to the end of the link table.
void link_to_end(Document& d, uint16_t child) {
    const BRec* in = doc_first_link_to(d, child);
    if (!in) return;
    BRec copy = *in;
    d.b.remove_this(in);
    d.b.append(std::move(copy));
}

// Replaces the object's first record by a copy at (x, y) at the end of the
// object table.
void move_object_to_end(Document& d, uint16_t id, int32_t x, int32_t y) {
    const JRec* rec = doc_first_object(d, id);
    if (!rec) return;
    JRec copy = *rec;
    copy.x = x;
    copy.y = y;
    d.j.remove_this(rec);
    d.j.append(std::move(copy));
}

int32_t round_half_away(double v) { return int32_t(std::lround(v)); }

void layout_ring(SequenceContext& p, int32_t code, int32_t px, int32_t py, uint16_t start,
                 const std::vector<std::string>& keys) {
    Document& d = p.doc;
    const int32_t div = *ring_divisor(code);
    const int32_t n = int32_t(keys.size());
    const BranchRec* s = first_entry(p.view_state, start);
    if (!s) return;
    const auto at = std::find(keys.begin(), keys.end(), s->key);
    if (at == keys.end()) return;
    const int32_t index = int32_t(at - keys.begin());
    const int32_t sb = key_bearing(s->key);
    const double r = std::hypot(double(px) - s->x, double(div) * py - double(div) * s->y);
    const int32_t dir = 2 * doc_get_param(d, param_seq_anticlockwise) - 1;

    // The start child keeps its place and the ring is laid out from it; so a
    // lone child stays where it is.
    for (int32_t k = 1; k <= n - 1; ++k) {
        const int64_t slot = ((int64_t(k) * dir + index + n) % n + n) % n;
        const uint16_t c = key_child(keys[size_t(slot)]);
        link_to_end(d, c);
        if (doc_get_cluster(d, c) != 0) continue;
        const JRec* rec = doc_first_object(d, c);
        if (!rec) continue;
        double radius = r;
        int32_t divisor = div;
        const bool has_own_links = doc_first_link_from(d, c) != nullptr;
        const bool own_distance = code == cluster_star || has_own_links;
        if (own_distance) {
            radius = std::hypot(double(px) - rec->x, double(py) - rec->y);
            divisor = 1;
        }
        const double angle = (double(seq_ring_step(k, n)) * dir + sb) / degrees_per_radian;
        const double x = px + radius * std::cos(angle), y = py + radius * std::sin(angle) / divisor;
        // A child that already stands at its place, as an earlier layout
        // rounded it, stays: laying out again (from another start child of
        // the same ring, or at a distance of its own measured from a rounded
        // place) must not let the rounding walk it around.
        if (std::abs(rec->x - x) <= 1.0 && std::abs(rec->y - y) <= 1.0)
            move_object_to_end(d, c, rec->x, rec->y);
        else
            move_object_to_end(d, c, round_half_away(x), round_half_away(y));
    }
}

void layout_tree(SequenceContext& p, int32_t code, int32_t px, int32_t py, uint16_t start,
                 std::vector<std::string> keys) {
    Document& d = p.doc;
    ViewState& v = p.view_state;
    bool reversed = false, row = false;
    switch (code) {
    case cluster_left_tree: seq_mirror_branch_x(v, +1, start, px); break;
    case cluster_right_tree: seq_mirror_branch_x(v, -1, start, px); reversed = true; break;
    case cluster_bottom_tree: seq_mirror_branch_y(v, +1, start, py); row = true; break;
    case cluster_top_tree: seq_mirror_branch_y(v, -1, start, py); row = true; reversed = true; break;
    default: return;
    }
    // The start child's entry after the mirror: a mirrored entry stands last.
    const BranchRec* s = nullptr;
    for (const BranchRec& b : doc_find_branch(v, start)) s = &b;
    if (!s) return;
    const int32_t sx = s->x, sy = s->y;
    const std::string start_key = s->key;
    const std::optional<Rct> start_rect = obj_get_rect(p, start);
    if (!start_rect) return;
    const int32_t left = sx - (start_rect->right - start_rect->left) / 2;

    const int32_t n = int32_t(keys.size());
    std::vector<std::string> order = keys;
    if (reversed) {
        std::reverse(keys.begin(), keys.end());
        const auto at = std::find(keys.begin(), keys.end(), start_key);
        const int32_t index = at == keys.end() ? 0 : int32_t(at - keys.begin());
        for (int32_t i = 0; i < n; ++i) order[size_t(i)] = keys[size_t((i + index) % n)];
    }
    const int32_t vert = 5 * doc_get_param(d, param_cluster_vert_spacing) + 100;
    const int32_t horz = 10 * doc_get_param(d, param_cluster_horz_spacing) + 300;
    // A child with a cluster of its own keeps its place and takes no place
    // in the row or column, and its link follows those of the placed
    // children: otherwise its bearing, which the layout does not change,
    // would put it elsewhere in the order of the next layout and shift the
    // others and the sequence.
    int32_t slot = 0;
    std::vector<uint16_t> kept;
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t c = key_child(order[size_t(i)]);
        if (doc_get_cluster(d, c) != 0) {
            kept.push_back(c);
            continue;
        }
        if (const std::optional<Rct> rc = obj_get_rect(p, c)) {
            const int32_t half = (rc->right - rc->left) / 2;
            if (row)
                move_object_to_end(d, c, left + slot * horz + half, sy);
            else
                move_object_to_end(d, c, left + half, sy - slot * vert);
        }
        ++slot;
        link_to_end(d, c);
    }
    for (uint16_t c : kept) link_to_end(d, c);
}

}  // namespace

std::string seq_bearing_text(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    if (dy == 0) return dx > 0 ? "000" : "180";
    if (dx == 0) return dy > 0 ? "090" : "270";
    const int32_t a = round_half_away(std::atan(double(dy) / double(dx)) * degrees_per_radian);
    int32_t bearing = a;
    if (dx < 0)
        bearing = a + 180;
    else if (dy < 0)
        bearing = a + 360;
    return three_digits(bearing);
}

int32_t seq_signed_bearing(int32_t bearing) { return bearing < 180 ? bearing : bearing - 360; }

int32_t seq_ring_step(int32_t k, int32_t n) {
    if (n == 0) return 0;
    return round_half_away(double(k) * 360.0 / double(n));
}

static void mirror_branch(ViewState& v, int32_t sign, uint16_t child, int32_t line, bool x_axis) {
    const BranchRec* found = v.branch.first([=](const BranchRec& b) {
        const int64_t at = x_axis ? b.x : b.y;
        return b.child_id == child && sign * (at - line) > 0;
    });
    if (!found) return;
    BranchRec copy = *found;
    if (x_axis)
        copy.x = 2 * line - copy.x;
    else
        copy.y = 2 * line - copy.y;
    v.branch.remove_this(found);
    v.branch.append(std::move(copy));
}

void seq_mirror_branch_x(ViewState& v, int32_t sign, uint16_t child, int32_t x0) {
    mirror_branch(v, sign, child, x0, true);
}
void seq_mirror_branch_y(ViewState& v, int32_t sign, uint16_t child, int32_t y0) {
    mirror_branch(v, sign, child, y0, false);
}

std::optional<uint16_t> seq_cluster_start_child(const SequenceContext& p, int32_t code, uint16_t given) {
    const ViewState& v = p.view_state;
    if (ring_divisor(code)) {
        if (given != 0) return given;
        const int32_t target = 90 * doc_get_param(p.doc, param_seq_start_side);
        std::vector<std::string> distances;
        for (const BranchRec& b : doc_each_branch(v)) {
            const int32_t turned = ((key_bearing(b.key) - target) % 360 + 360) % 360;
            distances.push_back(three_digits(std::abs(seq_signed_bearing(turned))) + std::to_string(b.child_id));
        }
        if (distances.empty()) return std::nullopt;
        std::stable_sort(distances.begin(), distances.end());
        return key_child(distances.front());
    }
    // A tree starts from a child it places: one with a cluster of its own
    // keeps its place.
    const auto placed = [&](const BranchRec& b) { return doc_get_cluster(p.doc, b.child_id) == 0; };
    if (code == cluster_right_tree || code == cluster_left_tree) {
        int32_t top = -32000;
        for (const BranchRec& b : doc_each_branch(v))
            if (placed(b)) top = std::max(top, b.y);
        if (const BranchRec* b = v.branch.first([=](const BranchRec& r) { return r.y == top && placed(r); }))
            return b->child_id;
        return std::nullopt;
    }
    if (code == cluster_bottom_tree || code == cluster_top_tree) {
        int32_t leftmost = 32000;
        for (const BranchRec& b : doc_each_branch(v))
            if (placed(b)) leftmost = std::min(leftmost, b.x);
        if (const BranchRec* b = v.branch.first([=](const BranchRec& r) { return r.x == leftmost && placed(r); }))
            return b->child_id;
        return std::nullopt;
    }
    return std::nullopt;
}

bool seq_arrange_cluster(SequenceContext& p, uint16_t id, uint16_t start_child) {
    doc_announce(p, change_clusters, id);
    Document& d = p.doc;
    const int32_t code = doc_get_cluster(d, id);
    if (code == cluster_manual || code == cluster_arbitrary) return true;
    ViewState& v = p.view_state;
    v.branch.clear();
    const JRec* parent = doc_first_object(d, id);
    if (!parent) return false;
    const int32_t level = view_get_position(p).level;
    const int32_t px = parent->x, py = parent->y;
    for (const BRec& b : doc_each_link_from(d, id)) {
        if (b.style() == link_style_dash) continue;
        const JRec* child = doc_first_object(d, b.to);
        if (!child || child->level != level) continue;
        v.branch.append(BranchRec{b.to, child->x, child->y,
                                  seq_bearing_text(px, py, child->x, child->y) + std::to_string(b.to)});
    }
    if (v.branch.empty()) return false;
    const std::optional<uint16_t> start = seq_cluster_start_child(p, code, start_child);
    if (!start) return false;
    const std::vector<std::string> keys = sorted_keys(v);
    if (ring_divisor(code))
        layout_ring(p, code, px, py, *start, keys);
    else
        layout_tree(p, code, px, py, *start, keys);
    return true;
}

namespace {

// The fingerprint of what a layout changes: the objects' places and the
// order of the object and link tables.
uint64_t layout_fingerprint(const Document& d) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= uint64_t(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    for (const JRec& j : d.j.each()) {
        mix(j.id);
        mix(j.x);
        mix(j.y);
    }
    mix(-1);
    for (const BRec& b : d.b.each()) {
        mix(b.from);
        mix(b.to);
        mix(b.route_style);
    }
    return h;
}

}  // namespace

void seq_settle_layout(SequenceContext& p, const std::function<void()>& pass) {
    // Layouts settle in a pass or two; the bound only keeps a pathological
    // document from laying out for ever.
    constexpr size_t max_passes = 64;
    std::vector<uint64_t> seen{layout_fingerprint(p.doc)};
    for (size_t n = 0; n < max_passes; ++n) {
        pass();
        const uint64_t now = layout_fingerprint(p.doc);
        if (now == seen.back()) return;
        const auto again = std::find(seen.begin(), seen.end(), now);
        if (again == seen.end()) {
            seen.push_back(now);
            continue;
        }
        // A cycle through the states from again on: go round it to the one
        // with the smallest fingerprint.
        const uint64_t chosen = *std::min_element(again, seen.end());
        for (size_t k = seen.end() - again; k > 0 && layout_fingerprint(p.doc) != chosen; --k) pass();
        return;
    }
}

void seq_arrange_all_clusters(SequenceContext& p) {
    // Only an object whose cluster code lays out its children is arranged:
    // without such a code in the document (most documents, every large one
    // of plain objects) nothing moves, and the objects are not walked. Undo
    // of every move comes here.
    if (!p.doc.c.first([](const CRec& c) { return c.code != cluster_manual && c.code != cluster_arbitrary; })) return;
    seq_settle_layout(p, [&p] {
        // The ids first: a layout moves the records of the children it
        // places to the end of the table, where the walk would meet them
        // again.
        std::vector<uint16_t> ids;
        std::unordered_set<uint16_t> seen;
        for (const JRec& j : doc_each_object(p.doc))
            if (seen.insert(j.id).second) ids.push_back(j.id);
        for (uint16_t id : ids) seq_arrange_cluster(p, id, 0);
    });
}

bool seq_arrange_parent_cluster(SequenceContext& p, uint16_t id) {
    const BRec* in = doc_first_link_to(p.doc, id);
    if (!in) return true;
    return seq_arrange_cluster(p, in->from, id);
}

}  // namespace vp
