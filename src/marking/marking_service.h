// Creating an object at a diagram point, as the view asks for the
// creation at the mouse pointer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vp {

class MarkingService {
public:
    virtual ~MarkingService() = default;
    // Creates an object on the current level at the first free spot from
    // (x, y) with the defaults of new objects; opens the label box on it
    // when label_box is 1. Answers its id.
    virtual std::optional<uint16_t> mark_create_object_at(const std::string& label, int32_t x, int32_t y,
                                                          const std::string& text, int32_t label_box) = 0;
};

}  // namespace vp
