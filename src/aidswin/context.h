// What the windows of the thinking aids receive: the text windows' context
// (and through it every layer below, the aids' core included).
#pragma once

#include "textwin/context.h"

namespace vp {

struct AidswinServices : TextwinServices {};

struct AidswinContext : TextwinContext {
    explicit AidswinContext(AidswinServices& s) : TextwinContext(s), services(s) {}

    AidswinServices& services;
};

}  // namespace vp
