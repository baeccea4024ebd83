// The document of many formula rows, for the benchmarks of Recompute in
// the started program: a running total of that many rows by name, laid out
// on a square grid as the spreadsheet sample lays its formulas out: object
// "R<k>" computes "=R<k+1>+1" (the last "=1") and shows its value dropped
// below it; the document is set to compute its formula objects.
#pragma once

#include <cmath>
#include <string>

#include "files/open.h"
#include "formats/facts.h"
#include "store/params.h"
#include "store/records.h"
#include "util/format.h"

namespace vp::bench {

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

}  // namespace vp::bench
