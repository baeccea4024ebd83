// What the diagram view receives: the dialogs' context plus the view's own
// state (its position and window) and the services the view calls.
#pragma once

#include "dialogs/context.h"
#include "view/view_facts.h"

namespace vp {

class LabelBoxService;      // view/label_box_service.h
class LevelRenderer;        // view/level_renderer.h
class PrintSetupService;    // view/print_setup_service.h
class TextWindowService;    // view/text_window_service.h
class ViewCommandService;   // view/view_command_service.h

struct ViewServices : DialogsServices {
    LabelBoxService* label_box = nullptr;
    LevelRenderer* renderer = nullptr;
    PrintSetupService* print_setup = nullptr;
    TextWindowService* text_windows = nullptr;
    ViewCommandService* view_commands = nullptr;
};

struct ViewContext : DialogsContext {
    explicit ViewContext(ViewServices& s) : DialogsContext(s), services(s) {}

    ViewFacts view;
    ViewServices& services;
};

}  // namespace vp
