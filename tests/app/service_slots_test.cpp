// The program's table of services when the program is made: every slot is
// filled by its subsystem, except the slots of the subsystems not built
// yet, which the test lists; a built subsystem that forgets its slot fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/shell_fixture.h"

namespace vp::test {
namespace {

// Every slot of the table, by name.
#define VP_SLOTS \
    VP_SLOT(tool_tip) VP_SLOT(appearance) VP_SLOT(drawing) VP_SLOT(evaluator) \
    VP_SLOT(level_place) VP_SLOT(menu_bar) VP_SLOT(document_dialogs) VP_SLOT(rich_copy) \
    VP_SLOT(sequence) VP_SLOT(shell) VP_SLOT(toolbar) \
    VP_SLOT(view_edit) VP_SLOT(view) VP_SLOT(view_window) VP_SLOT(document_switch) \
    VP_SLOT(exports) VP_SLOT(furniture) VP_SLOT(main_window) VP_SLOT(menu_settings) \
    VP_SLOT(mouse) VP_SLOT(spelling) VP_SLOT(text_file_windows) VP_SLOT(fonts) \
    VP_SLOT(palette) VP_SLOT(label_box) VP_SLOT(renderer) VP_SLOT(print_setup) \
    VP_SLOT(text_windows) VP_SLOT(view_commands) VP_SLOT(help) VP_SLOT(icon_browser) \
    VP_SLOT(picture_browser) VP_SLOT(cluster_layout) VP_SLOT(item_dialogs) VP_SLOT(list_prompter) \
    VP_SLOT(menu_presenter) VP_SLOT(mouse_clock) VP_SLOT(rich_export) VP_SLOT(about) \
    VP_SLOT(analysis_dialogs) VP_SLOT(appearance_dialogs) VP_SLOT(commands) VP_SLOT(compute) \
    VP_SLOT(find_dialogs) VP_SLOT(font_dialog) VP_SLOT(palette_menu) VP_SLOT(status_preference) \
    VP_SLOT(text_commands) VP_SLOT(thinking_aids) VP_SLOT(toolbar_commands) VP_SLOT(toolbox) \
    VP_SLOT(advice) VP_SLOT(status_ports) VP_SLOT(tip_ports) VP_SLOT(furniture_windows) \
    VP_SLOT(shell_parts) VP_SLOT(point_dialog) VP_SLOT(checklist) VP_SLOT(desktop) \
    VP_SLOT(help_access) VP_SLOT(slideshow) VP_SLOT(output_dialogs) VP_SLOT(print_device) VP_SLOT(analyzer) VP_SLOT(word_index) \

#define VP_SLOT(name) +1
// The list names every slot: a slot added to a table changes the size.
static_assert(sizeof(Services) == (0 VP_SLOTS) * sizeof(void*), "a service slot is missing from VP_SLOTS");
#undef VP_SLOT

struct Slot {
    const char* name;
    const void* held;
};

std::vector<Slot> slots_of(const Services& s) {
#define VP_SLOT(name) Slot{#name, static_cast<const void*>(s.name)},
    return {VP_SLOTS};
#undef VP_SLOT
}

// The slots of the subsystems that are not built yet: the program leaves
// them empty, and every caller says "not built yet" or does without.
const std::vector<std::string> not_built_yet = {
};

using ServiceSlotsTest = ShellTest;

TEST_F(ServiceSlotsTest, EverySlotOfABuiltSubsystemIsFilledWhenTheProgramIsMade) {
    std::unique_ptr<MainWindow> window = start();
    ASSERT_TRUE(window);
    std::vector<std::string> empty, filled_but_listed;
    for (const Slot& s : slots_of(prog().services)) {
        const bool listed = std::find(not_built_yet.begin(), not_built_yet.end(), s.name) != not_built_yet.end();
        if (!s.held && !listed) empty.push_back(s.name);
        if (s.held && listed) filled_but_listed.push_back(s.name);
    }
    EXPECT_EQ(empty, std::vector<std::string>{}) << "slots left empty by a built subsystem";
    EXPECT_EQ(filled_but_listed, std::vector<std::string>{}) << "built now: take them off the list";
}

}  // namespace
}  // namespace vp::test
