// The view's mapping of a client area, for the tests of the mapping and of
// drawing through it.
#pragma once

#include "platform/mapping.h"

namespace vp::test {

inline Mapping view_mapping(int w, int h, int zoom = 100) {
    ScreenMappingInput in;
    in.client_width = w;
    in.client_height = h;
    in.zoom = 100 * zoom;
    return screen_mapping(in);
}

}  // namespace vp::test
