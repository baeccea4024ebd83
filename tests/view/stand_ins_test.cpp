// A layer's tests run with every slot of its table filled: by a stand-in
// where the test puts no fake of its own, or by what the layer installs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fakes/stand_ins.h"
#include "test_support.h"
#include "view/context.h"

namespace vp::test {
namespace {

std::set<std::string> empty_slots(ViewContext& p) {
    std::set<std::string> empty;
    p.services.each_slot([&](const char* name, const auto* slot) {
        if (!slot) empty.insert(name);
    });
    return empty;
}

TEST(StandIns, FillEverySlotOfTheViewsTableButThoseItsLowerLayersAnswerEmpty) {
    FilledContext<ViewContext> filled;
    // Left empty: the renderer, which the view installs when it is made;
    // the slots whose emptiness the layers below still answer in their own
    // way (the view's commands, the fonts, the menu settings, the label
    // evaluator, the drawing's mapping).
    EXPECT_EQ(empty_slots(filled.get()),
              (std::set<std::string>{"drawing", "evaluator", "fonts", "menu_settings", "renderer", "view_commands"}));
}

TEST(StandIns, AFakePutInASlotForAScopeGivesTheSlotBackAfter) {
    FilledContext<ViewContext> filled;
    ViewContext& p = filled.get();
    ToolTipService* const stand_in = p.services.tool_tip;
    ASSERT_NE(stand_in, nullptr);
    {
        QuietToolTip fake;
        ScopedSlot<ToolTipService> in_slot(p.services.tool_tip, &fake);
        EXPECT_EQ(p.services.tool_tip, &fake);
    }
    EXPECT_EQ(p.services.tool_tip, stand_in);
}

}  // namespace
}  // namespace vp::test
