/*
 * Holds the current document as a single record that each change replaces, deriving its directory
 * on every read.
 */
#include "store/current_document.h"

#include "store/context.h"
#include "util/paths.h"

namespace vp {

std::optional<CurrentDocument> file_current_document(const StoreContext& p) {
    const CurrentDocRec* r = p.currentvrn.first();
    if (!r) return std::nullopt;
    // Only the directory comes from the normalized name; the name is returned as stored.
    return CurrentDocument{r->name, file_directory_part(file_normalize_name(r->name))};
}

void file_make_current(StoreContext& p, int32_t seq, std::string name) {
    p.currentvrn.clear();
    p.currentvrn.append(CurrentDocRec{seq, std::move(name)});
}

}  // namespace vp
