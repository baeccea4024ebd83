// The lasting state of a target that makes a program of its own for each
// input (fuzz_support.h): between inputs no program runs.
#pragma once

#include <string>

#include "app/program.h"

namespace vp::fuzz {

inline std::string program_left() { return has_program() ? "a program is still running" : "no program runs"; }

}  // namespace vp::fuzz
