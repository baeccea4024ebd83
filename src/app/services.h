// The services of the program's top: the whole table of services, the
// tables of every layer below (furniture/context.h and down the chain) plus
// the services only the main window calls.
#pragma once

#include "furniture/context.h"

namespace vp {

class FurnitureWindowsService;  // app/furniture_windows_service.h
class ShellPartsService;        // app/shell_parts_service.h

struct Services : FurnitureServices {
    FurnitureWindowsService* furniture_windows = nullptr;
    ShellPartsService* shell_parts = nullptr;
};

}  // namespace vp
