// The defaults of new objects: the label, action, size and flags an object
// receives when the user creates it. The settings set the action; dropped
// files and child objects change them for the objects they create.
#pragma once

#include <cstdint>
#include <string>

namespace vp {

struct StoreContext;

// obj_defaults_: the values a new object receives.
struct ObjDefaultsRec {
    std::string label;
    int32_t action = 0;
    int32_t size = 0;
    uint16_t flags = 0;
    friend bool operator==(const ObjDefaultsRec&, const ObjDefaultsRec&) = default;
};

// The defaults of new objects: "Idea", 0, 15, 1 until some are stored.
ObjDefaultsRec obj_get_defaults(const StoreContext& p);
void obj_store_defaults(StoreContext& p, ObjDefaultsRec defaults);

}  // namespace vp
