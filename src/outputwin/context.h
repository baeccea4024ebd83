// What the windows of printing and slide shows receive: the window
// furniture's context (the toolbar they refresh, and through it the view and
// the commands whose rows they answer), the state of the print preview, the
// printing device and the sound player they use.
#pragma once

#include <functional>
#include <string>

#include "furniture/context.h"
#include "output/print_preview.h"
#include "outputwin/picture_browser.h"

namespace vp {

class PrintDevice;  // outputwin/print_device.h

// The printer every print goes to; tests put a recording one in place.
#define VP_SLOTS_OUTPUTWIN(X) X(PrintDevice, print_device)

struct OutputwinServices : virtual FurnitureServices {
    VP_OWN_SLOTS(VP_SLOTS_OUTPUTWIN, FurnitureServices::each_slot(f);)
};

struct OutputwinContext : virtual FurnitureContext {
    VP_BOUND_SERVICES(OutputwinContext, OutputwinServices)

    // What the Print dialog's preview shows on the view while it is open.
    PrintPreview print_preview;
    // Plays a sound name (util_play_sound); tests record the requests.
    std::function<void(const std::string&)> play_sound;
    PictureBrowserMemory picture_browser;
};

}  // namespace vp
