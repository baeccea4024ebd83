/*
 * Storing clears the table before it appends, so the first record, which reading copies out, is
 * the latest stored.
 */
#include "store/object_defaults.h"

#include "store/context.h"

namespace vp {

ObjDefaultsRec obj_get_defaults(const StoreContext& p) {
    if (const ObjDefaultsRec* d = p.obj_defaults.first()) return *d;
    return {"Idea", 0, 15, 1};
}

void obj_store_defaults(StoreContext& p, ObjDefaultsRec defaults) {
    p.obj_defaults.clear();
    p.obj_defaults.append(std::move(defaults));
}

}  // namespace vp
