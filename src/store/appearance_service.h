// What the store asks of the appearance services: the document's fonts and
// the slide-show closing effect.
#pragma once

#include <cstdint>

namespace vp {

class AppearanceService {
public:
    virtual ~AppearanceService() = default;
    // Plays the slide-show closing effect number effect over the view;
    // nothing for effect 0 or while slide-show effects are off.
    virtual void bg_set_mapping(int32_t effect) = 0;
    // Rebuilds the program's five fonts from the document's parameters.
    virtual void font_create_all() = 0;
};

}  // namespace vp
