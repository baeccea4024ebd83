// The texts of generated documents that the benchmarks open in the started
// program (started_diagram.h): a running total of many formula rows
// (formula_rows.h), and the diagram of many levels behind the current one
// (levels_diagram.h).
#pragma once

#include <cmath>
#include <string>

#include "files/open.h"
#include "formats/facts.h"
#include "formula_rows.h"
#include "levels_diagram.h"
#include "store/document.h"
#include "store/params.h"
#include "store/records.h"
#include "util/format.h"

namespace vp::bench {

// The diagram of levels_diagram.h with that many levels behind the current
// one, shown with `shown` lower levels.
inline std::string lower_levels_document(int levels_behind, int shown) {
    Document d;
    generate_levels(d, levels_behind);
    std::string text = util_format(new_document_template, {format_release_current});
    text += "\n" + fact_to_line(PRec{param_lower_levels_count, shown});
    for (const JRec& j : d.j.each()) text += "\n" + fact_to_line(j);
    for (const BRec& b : d.b.each()) text += "\n" + fact_to_line(b);
    return text + "\n";
}

}  // namespace vp::bench
