#include "store/level_range.h"

#include <algorithm>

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

LevelRange level_update_range(StoreContext& p) {
    const LevelRange r = level_range_of(p.doc);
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
