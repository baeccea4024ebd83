// The services of the program's top: the whole table of services, the
// tables of the top libraries (and through them of every library below)
// plus the services only the main window and the shell's commands call.
#pragma once

#include "aidswin/context.h"
#include "analysiswin/context.h"
#include "appearancewin/context.h"
#include "commands/context.h"
#include "computewin/context.h"
#include "outputwin/context.h"
#include "wordswin/context.h"

namespace vp {

class ChecklistService;         // app/shell_outside_services.h
class DesktopService;           // app/desktop_service.h
class FurnitureWindowsService;  // app/furniture_windows_service.h
class HelpAccess;               // app/help_access.h
class ShellPartsService;        // app/shell_parts_service.h

#define VP_SLOTS_APP(X) \
    X(FurnitureWindowsService, furniture_windows) \
    X(ShellPartsService, shell_parts) \
    X(ChecklistService, checklist) \
    X(DesktopService, desktop) \
    X(HelpAccess, help_access)

struct Services final : virtual CommandsServices,
                        virtual AidswinServices,
                        virtual ComputewinServices,
                        virtual AppearancewinServices,
                        virtual WordswinServices,
                        virtual OutputwinServices,
                        virtual AnalysiswinServices {
    VP_SLOTS_APP(VP_DECLARE_SLOT)
    VP_EACH_SLOT(CommandsServices::each_slot(f); AidswinServices::each_slot(f); ComputewinServices::each_slot(f); AppearancewinServices::each_slot(f);
                 WordswinServices::each_slot(f); OutputwinServices::each_slot(f); AnalysiswinServices::each_slot(f);
                 VP_SLOTS_APP(VP_VISIT_SLOT))
};

}  // namespace vp
