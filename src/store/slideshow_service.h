// What the document loader asks of the slide shows: the closing transition
// of the document being left and the opening sound of the one loaded.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

class SlideshowService {
public:
    virtual ~SlideshowService() = default;
    // Draws the closing transition of effect code over the view; nothing for
    // code 0, while slide-show effects are off or without a view.
    virtual void bg_closing_effect(int32_t code) = 0;
    // Plays the opening sound name (a file name, held as UTF-8) while
    // slide-show effects are on; nothing for an empty name.
    virtual void slideshow_opening_sound(const std::string& name) = 0;
};

}  // namespace vp
