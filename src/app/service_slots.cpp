#include "app/service_slots.h"

#include "app/services.h"

namespace vp {

namespace {

// Every slot of the table, by name.
#define VP_SLOTS \
    VP_SLOT(tool_tip) VP_SLOT(appearance) VP_SLOT(drawing) VP_SLOT(evaluator) \
    VP_SLOT(level_place) VP_SLOT(menu_bar) VP_SLOT(document_dialogs) VP_SLOT(rich_copy) \
    VP_SLOT(sequence) VP_SLOT(shell) \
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
    VP_SLOT(help_access) VP_SLOT(slideshow) VP_SLOT(output_dialogs) VP_SLOT(print_device) VP_SLOT(analyzer) \
    VP_SLOT(word_index)

#define VP_SLOT(name) +1
// The list names every slot: a slot added to the table changes its size.
static_assert(sizeof(Services) == (0 VP_SLOTS) * sizeof(void*), "a service slot is missing from VP_SLOTS");
#undef VP_SLOT

}  // namespace

std::vector<std::string> app_empty_service_slots(const Services& s) {
    std::vector<std::string> empty;
#define VP_SLOT(name) \
    if (!s.name) empty.push_back(#name);
    VP_SLOTS
#undef VP_SLOT
    return empty;
}

}  // namespace vp
