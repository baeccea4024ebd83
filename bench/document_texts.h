// The texts of generated documents that the benchmarks open in the started
// program (started_diagram.h): a running total of many formula rows, and
// the diagram of many levels behind the current one (levels_diagram.h).
#pragma once

#include <cmath>
#include <string>

#include "files/open.h"
#include "formats/facts.h"
#include "levels_diagram.h"
#include "store/document.h"
#include "store/params.h"
#include "store/records.h"
#include "util/format.h"

namespace vp::bench {

// A running total of that many rows by name, laid out on a square grid as
// the spreadsheet sample lays its formulas out: object "R<k>" computes
// "=R<k+1>+1" (the last "=1") and shows its value dropped below it.
inline std::string formula_rows_document(int rows) {
    const int side = int(std::ceil(std::sqrt(double(rows))));
    std::string text = util_format(new_document_template, {format_release_current});
    text += "\n" + fact_to_line(PRec{param_compute_mode, 1});
    for (int k = 1; k <= rows; ++k) {
        JRec j;
        j.id = uint16_t(k);
        j.id_text = "R" + std::to_string(k);
        j.level = 1;
        j.x = ((k - 1) % side - side / 2) * 300;
        j.y = (side / 2 - (k - 1) / side) * 250;
        j.colour = 29;
        j.shape = 161;
        j.size = 15;
        j.flags = obj_flag_wordwrap | obj_flag_drop_text;
        j.text_window_place = 1343195452;
        j.ext = k < rows ? "=R" + std::to_string(k + 1) + "+1" : "=1";
        text += "\n" + fact_to_line(j);
    }
    return text + "\n";
}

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
