// The stand-in for the general library's slot: no tip window is shown.
#pragma once

#include <memory>

#include "fakes/stand_ins/tag.h"
#include "util/tool_tip.h"

namespace vp::test {

class QuietToolTip : public ToolTipService {
public:
    void tip_hide() override {}
};

VP_STAND_IN(ToolTipService, QuietToolTip)

}  // namespace vp::test
