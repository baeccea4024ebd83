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

// Raises std::logic_error naming the empty slots of s, if any. The main
// window's start-up asks it once every part is wired, so that a part left
// out of the wiring stops the start at once instead of failing at the first
// call through its slot.
void app_require_service_slots(const Services& s);

}  // namespace vp
