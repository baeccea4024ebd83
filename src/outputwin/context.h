// What the windows of printing and slide shows receive: the spelling
// checker's windows' context (and through it every layer below, the output core
// included), the printing device and the sound player they use.
#pragma once

#include <functional>
#include <string>

#include "wordswin/context.h"
#include "outputwin/picture_browser.h"

namespace vp {

class PrintDevice;  // outputwin/print_device.h

struct OutputwinServices : WordswinServices {
    // The printer every print goes to; tests put a recording one in place.
    PrintDevice* print_device = nullptr;
};

struct OutputwinContext : WordswinContext {
    explicit OutputwinContext(OutputwinServices& s) : WordswinContext(s), services(s) {}

    // Plays a sound name (util_play_sound); tests record the requests.
    std::function<void(const std::string&)> play_sound;
    PictureBrowserMemory picture_browser;
    OutputwinServices& services;
};

}  // namespace vp
