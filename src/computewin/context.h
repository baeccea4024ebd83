// What the computation's windows receive: the thinking aids' windows'
// context (and through it every layer below, the computation's core
// included), and the Point Properties slot of the point context menu.
#pragma once

#include "aidswin/context.h"

namespace vp {

class PointDialogService;  // commands/dialog_windows_service.h

struct ComputewinServices : AidswinServices {
    PointDialogService* point_dialog = nullptr;
};

struct ComputewinContext : AidswinContext {
    explicit ComputewinContext(ComputewinServices& s) : AidswinContext(s), services(s) {}

    ComputewinServices& services;
};

}  // namespace vp
