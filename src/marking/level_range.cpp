/*
 * Works out the lowest and highest level in use, stores both as document parameters and has the
 * status window repaint its level area. LevelRangeKeeper offers this to the rest of the program as
 * a service for as long as the handle from level_range_install lives.
 */
#include "marking/level_range.h"

#include <algorithm>

#include "files/context.h"
#include "files/furniture_service.h"
#include "store/level_range_service.h"
#include "store/params.h"
#include "store/view_service.h"

namespace vp {

namespace {

// The status window's area that shows the current level and the range.
inline constexpr int32_t status_level_area = 8;

class LevelRangeKeeper final : public LevelRangeService {
public:
    explicit LevelRangeKeeper(FilesContext& p) : p_(p), previous_(p.services.level_range) {
        p.services.level_range = this;
    }
    // Puts back the service found at installation, so nested handles must be released last one
    // first, and the context must outlive them.
    ~LevelRangeKeeper() override { p_.services.level_range = previous_; }
    // The vp:: is needed: the bare name would find this member, which takes no argument.
    void level_update_range() override { vp::level_update_range(p_); }

private:
    FilesContext& p_;
    LevelRangeService* previous_;
};

}  // namespace

// The search starts from 1 to 1, so objects on level 4 alone give 1 to 4, and on -3 alone -3 to 1.
LevelRange level_range_of(const Document& d) {
    LevelRange r;
    for (const JRec& o : d.j.each()) r.lowest = std::min(r.lowest, o.level), r.highest = std::max(r.highest, o.level);
    for (const SRec& s : d.s.each()) r.lowest = std::min(r.lowest, s.level), r.highest = std::max(r.highest, s.level);
    return r;
}

LevelRange level_update_range(FilesContext& p) {
    const LevelRange r = level_range_of(p.doc);
    // Both parameters are stored before the status window is asked to repaint, so that it can read
    // the new range.
    doc_set_param(p, param_lowest_level, r.lowest);
    doc_set_param(p, param_highest_level, r.highest);
    if (p.services.furniture && p.services.view)
        p.services.furniture->status_refresh(status_level_area, p.services.view->view_get_position().level);
    return r;
}

std::shared_ptr<void> level_range_install(FilesContext& p) { return std::make_shared<LevelRangeKeeper>(p); }

}  // namespace vp
