#include "app/service_slots.h"

#include <set>
#include <stdexcept>

#include "app/services.h"

namespace vp {

std::vector<std::string> app_empty_service_slots(const Services& s) {
    // A slot of a table that two tables above share is visited once for
    // each path to it: it is named once.
    std::set<const void*> seen;
    std::vector<std::string> empty;
    s.each_slot([&](const char* name, const auto* const& slot) {
        if (seen.insert(&slot).second && !slot) empty.push_back(name);
    });
    return empty;
}

void app_require_service_slots(const Services& s) {
    const std::vector<std::string> empty = app_empty_service_slots(s);
    if (empty.empty()) return;
    std::string names;
    for (const std::string& name : empty) names += (names.empty() ? "" : ", ") + name;
    throw std::logic_error("service slots left empty after the wiring: " + names);
}

}  // namespace vp
