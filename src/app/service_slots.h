// The program's table of services by slot name: every slot must be filled
// once the main window is made, so that no command meets an empty one.
#pragma once

#include <string>
#include <vector>

namespace vp {

struct Services;

// The names of the slots of s that hold nothing, each once, the slots of
// the tables below first.
std::vector<std::string> app_empty_service_slots(const Services& s);

}  // namespace vp
