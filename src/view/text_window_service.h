// What the view asks of the text windows.
#pragma once

#include <cstdint>

class QWidget;

namespace vp {

class TextWindowService {
public:
    virtual ~TextWindowService() = default;
    // Brings every open text window and then the toolbox to the top.
    virtual void view_raise_text_windows() = 0;
};

}  // namespace vp
