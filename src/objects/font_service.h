// What the dialog services ask of the program's fonts.
#pragma once

#include <QFont>

#include <cstdint>

namespace vp {

class FontService {
public:
    virtual ~FontService() = default;
    // The font of one of the five font kinds (0 Object, 1 Object (Alt),
    // 2 Link label, 3 Hypertext, 4 Drop text), built from the document's
    // font parameters when it has not been made yet; mode 1 gives it as stored.
    virtual QFont font_get(int32_t kind, int32_t mode) = 0;
};

}  // namespace vp
