#include "store/level_range.h"

#include <algorithm>
#include <vector>

#include "store/context.h"
#include "store/notifier.h"
#include "store/params.h"

namespace vp {

LevelRange level_range_of(const Document& d) {
    LevelRange r;
    for (const JRec& o : d.j.each()) r.lowest = std::min(r.lowest, o.level), r.highest = std::max(r.highest, o.level);
    for (const SRec& s : d.s.each()) r.lowest = std::min(r.lowest, s.level), r.highest = std::max(r.highest, s.level);
    return r;
}

namespace {

void count_all(StoreContext& p) {
    LevelTally& t = p.levels;
    t.count.clear();
    // Documents use a few levels close together: they are counted in an
    // array over their span, and the map gets one entry per level used.
    const LevelRange span = level_range_of(p.doc);
    const int64_t width = int64_t(span.highest) - span.lowest + 1;
    if (width <= 4096) {
        std::vector<uint32_t> count(size_t(width), 0);
        for (const JRec& o : p.doc.j.each()) ++count[size_t(int64_t(o.level) - span.lowest)];
        for (const SRec& s : p.doc.s.each()) ++count[size_t(int64_t(s.level) - span.lowest)];
        for (size_t i = 0; i < count.size(); ++i)
            if (count[i]) t.count.emplace_hint(t.count.end(), int32_t(span.lowest + int64_t(i)), count[i]);
    } else {
        for (const JRec& o : p.doc.j.each()) ++t.count[o.level];
        for (const SRec& s : p.doc.s.each()) ++t.count[s.level];
    }
    t.known = true;
    level_tally_settle(p);
}

// The range from the counts: their lowest and highest level, with level 1.
LevelRange range_of(const LevelTally& t) {
    LevelRange r;
    if (!t.count.empty()) {
        r.lowest = std::min(r.lowest, t.count.begin()->first);
        r.highest = std::max(r.highest, t.count.rbegin()->first);
    }
    return r;
}

}  // namespace

bool level_tally_current(const StoreContext& p) {
    const LevelTally& t = p.levels;
    return t.known && t.objects_state == p.doc.j.generation() && t.shapes_state == p.doc.s.generation();
}

void level_tally_note(StoreContext& p, const DocRecord& rec, int delta) {
    int32_t level;
    if (const JRec* j = std::get_if<JRec>(&rec)) level = j->level;
    else if (const SRec* s = std::get_if<SRec>(&rec)) level = s->level;
    else return;
    std::map<int32_t, uint32_t>& count = p.levels.count;
    if (delta > 0) {
        ++count[level];
        return;
    }
    auto it = count.find(level);
    // A record that was never counted: the counts are no longer right.
    if (it == count.end()) {
        p.levels.known = false;
        return;
    }
    if (--it->second == 0) count.erase(it);
}

void level_tally_clear(StoreContext& p) { p.levels.count.clear(); }

void level_tally_settle(StoreContext& p) {
    p.levels.objects_state = p.doc.j.generation();
    p.levels.shapes_state = p.doc.s.generation();
}

LevelRange level_update_range(StoreContext& p) {
    if (!level_tally_current(p)) count_all(p);
    const LevelRange r = range_of(p.levels);
    doc_set_param(p, param_lowest_level, r.lowest);
    doc_set_param(p, param_highest_level, r.highest);
    doc_announce(p, change_level_range);
    return r;
}

std::shared_ptr<void> level_range_follow(StoreContext& p) {
    return std::make_shared<StoreSubscription>(p.notifier, change_levels,
                                               [&p](uint32_t, int32_t) { level_update_range(p); });
}

}  // namespace vp
