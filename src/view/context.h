// What the diagram view receives: the links' context (and through it the
// objects', the appearance's and the document) plus the view's own state (its position and window) and the services the view calls.
#pragma once

#include "links/context.h"
#include "view/view_facts.h"

namespace vp {

class LabelBoxService;      // view/label_box_service.h
class LevelRenderer;        // view/level_renderer.h
class PrintSetupService;    // view/print_setup_service.h
class TextWindowService;    // view/text_window_service.h
class ViewCommandService;   // view/view_command_service.h

#define VP_SLOTS_VIEW(X) \
    X(LabelBoxService, label_box) \
    X(LevelRenderer, renderer) \
    X(PrintSetupService, print_setup) \
    X(TextWindowService, text_windows) \
    X(ViewCommandService, view_commands)

struct ViewServices : virtual LinksServices {
    VP_SLOTS_VIEW(VP_DECLARE_SLOT)
    VP_EACH_SLOT(LinksServices::each_slot(f); VP_SLOTS_VIEW(VP_VISIT_SLOT))
};

struct ViewContext : virtual LinksContext {
    ViewContext() : services(bind_services<ViewServices>(UtilContext::services)) {}

    ViewFacts view;
    ViewServices& services;
};

}  // namespace vp
