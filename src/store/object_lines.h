// The object lines of a whole document: the fixed-width lines
// (util/strings.h) by which dialogs list its objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/document.h"

namespace vp {

// The object lines of every object of the document, in the order of its
// object table (empty when it has no objects).
std::vector<std::string> util_object_lines(const Document& d);
// The 0-based position in Lines of the object line of object ObjNo; 0 when
// ObjNo is 0, no object has that id, or its line is not in Lines, so the
// first entry of a list is the fallback selection.
int32_t util_object_line_index(const Document& d, uint16_t obj_no, const std::vector<std::string>& lines);

}  // namespace vp
