// The commands of the view behind its user events, its dropped files: the
// item, structure, sequence, level-shift and fit commands. The user-event
// channel (view/view_events.h) tests the code and parameter of each clause
// and hands the event on; the commands decide whether they take it.
#pragma once

#include <QPoint>

#include <cstdint>
#include <string>
#include <vector>

#include "util/clause_outcome.h"

namespace vp {

class ViewCommandService {
public:
    virtual ~ViewCommandService() = default;
    // The user event (code, param) whose code and parameter tests a command
    // clause has passed (every code but 1 and the properties).
    virtual ClauseOutcome view_user_command(int32_t code, int32_t param, int32_t& answer) = 0;
    // One object per dropped file, created from the pointer's place (client
    // pixels); files that cannot become objects are skipped.
    virtual void view_drop_files(const std::vector<std::string>& names, QPoint device_point) = 0;
};

}  // namespace vp
