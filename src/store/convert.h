// Conversions of the document's records: the links and shapes of files of
// older format versions, and the runs in which a saved file keeps the
// plotted points.
#pragma once

#include <cstdint>

#include "store/document.h"

namespace vp {

inline constexpr int32_t points_per_run = 80;

// Converts the links and shapes of a file below the current format version.
void doc_convert_links(Document& d);
void doc_convert_shapes(Document& d);

// Replaces the points by runs of at most 80 points of one symbol, level and
// colour (before a save), and back (after a load or a save).
void doc_pack_points(Document& d);
void doc_unpack_points(Document& d);

}  // namespace vp
