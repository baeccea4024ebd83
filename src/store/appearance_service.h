// What the store asks of the appearance services: the document's fonts.
#pragma once

#include <cstdint>

namespace vp {

class AppearanceService {
public:
    virtual ~AppearanceService() = default;
    // Rebuilds the program's five fonts from the document's parameters.
    virtual void font_create_all() = 0;
};

}  // namespace vp
