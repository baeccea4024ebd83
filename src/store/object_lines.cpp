/*
 * Builds each line from an object's text and id, and finds it again by rebuilding and comparing
 * it.
 */
#include "store/object_lines.h"

#include "util/strings.h"

namespace vp {

std::vector<std::string> util_object_lines(const Document& d) {
    std::vector<std::string> lines;
    lines.reserve(d.j.size());
    for (const JRec& r : d.j.each()) lines.push_back(util_object_line_of(r.id_text, r.id));
    return lines;
}

int32_t util_object_line_index(const Document& d, uint16_t obj_no, const std::vector<std::string>& lines) {
    if (obj_no == 0) return 0;
    const JRec* obj = d.j.first_with_key(obj_no);
    if (!obj) return 0;
    // The search goes by text, not table position, so lines may be sorted or filtered differently
    // from the object table.
    std::string line = util_object_line_of(obj->id_text, obj->id);
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return static_cast<int32_t>(i);
    return 0;
}

}  // namespace vp
