#include "store/level_range.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "store/context.h"
#include "store/lookups.h"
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

namespace {

// Counts an object or shape on the level that came (+1) or left (-1).
void note_level(StoreContext& p, int32_t level, int delta) {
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

}  // namespace

void level_tally_note(StoreContext& p, const DocRecord& rec, int delta) {
    if (const JRec* j = std::get_if<JRec>(&rec)) note_level(p, j->level, delta);
    else if (const SRec* s = std::get_if<SRec>(&rec)) note_level(p, s->level, delta);
}

void level_tally_step_begins(StoreContext& p) {
    LevelTally& t = p.levels;
    t.step.reset();
    if (level_tally_current(p))
        t.step = LevelTally::StepStart{p.notifier.objects_changed.position(), p.doc.j.generation(), p.doc.s.generation()};
}

void level_tally_step_ends(StoreContext& p) {
    LevelTally& t = p.levels;
    const std::optional<LevelTally::StepStart> start = std::exchange(t.step, std::nullopt);
    // The counts must still be those of the step's start (nothing counted
    // anew during the step), and no shape may have changed.
    if (!start || !t.known || t.objects_state != start->objects_state || t.shapes_state != start->shapes_state ||
        p.doc.s.generation() != start->shapes_state)
        return;
    const auto changed = p.notifier.objects_changed.since(start->objects_log);
    if (!changed) return;
    // Many changed objects are counted anew as fast.
    constexpr size_t changes_max = 4096;
    if (changed->size() > changes_max) return;
    std::vector<uint16_t> ids;
    ids.reserve(changed->size());
    for (uint64_t k : *changed) ids.push_back(uint16_t(k));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // The snapshot holds every record of each object it took: each changed
    // object must be among them, else its records before the step are not
    // known.
    std::vector<uint16_t> taken;
    for (const DocRecord& r : p.undo.before.each())
        if (const JRec* j = std::get_if<JRec>(&r)) taken.push_back(j->id);
    std::sort(taken.begin(), taken.end());
    if (!std::includes(taken.begin(), taken.end(), ids.begin(), ids.end())) return;
    for (const DocRecord& r : p.undo.before.each())
        if (const JRec* j = std::get_if<JRec>(&r); j && std::binary_search(ids.begin(), ids.end(), j->id))
            note_level(p, j->level, -1);
    for (uint16_t id : ids)
        for (const JRec& j : doc_find_object(p.doc, id)) note_level(p, j.level, 1);
    if (t.known) level_tally_settle(p);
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
