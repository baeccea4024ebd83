// The services of the program's top: the whole table of services, the
// tables of every layer below (analysiswin/context.h and down the chain) plus
// the services only the main window and the shell's commands call.
#pragma once

#include "analysiswin/context.h"

namespace vp {

class ChecklistService;         // app/shell_outside_services.h
class DesktopService;           // app/desktop_service.h
class FurnitureWindowsService;  // app/furniture_windows_service.h
class HelpAccess;               // app/help_access.h
class ShellPartsService;        // app/shell_parts_service.h

struct Services : AnalysiswinServices {
    FurnitureWindowsService* furniture_windows = nullptr;
    ShellPartsService* shell_parts = nullptr;
    ChecklistService* checklist = nullptr;
    DesktopService* desktop = nullptr;
    HelpAccess* help_access = nullptr;
};

}  // namespace vp
