// Find Links without its window: the rows of the links drawn by the last
// paint that pass the filters and the query, and the map from a row back to
// its link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/document.h"
#include "util/strings.h"

namespace vp {

// The level modes of the search.
inline constexpr int32_t findlink_level_all = 0;
inline constexpr int32_t findlink_level_current = 1;
inline constexpr int32_t findlink_level_across = 2;

// The filters of a search. Each one that is on keeps only the links that
// have the value given beside it.
struct FindLinksFilter {
    bool cur_color = false;  // colour index colour (the label position is no part of it)
    bool cur_shape = false;  // route route
    bool cur_style = false;  // line style style
    int32_t level_mode = findlink_level_all;
    int32_t level = 0;       // the view's current level, for findlink_level_current
    int32_t colour = 0;
    int32_t route = 0;
    int32_t style = 0;
};

// A row of the list and the link it stands for, in the order the rows were
// added.
struct LinkRow {
    uint16_t from = 0;
    uint16_t to = 0;
    std::string row;
    friend bool operator==(const LinkRow&, const LinkRow&) = default;
};

// "from--->to <label>".
std::string findlink_row_text(std::string_view from_text, std::string_view to_text, std::string_view label);

// Whether a link between objects on the two levels passes the level mode:
// all, both on level, or on different levels.
bool findlink_level_filter(int32_t mode, int32_t level, int32_t from_level, int32_t to_level);

// The row of the drawn link (from, to) when it still exists in d, passes
// the filters and its row, in lower case, matches the query (whose texts
// are in lower case); else nothing.
std::optional<LinkRow> findlink_row(const Document& d, uint16_t from, uint16_t to, const UtilQuery& q,
                                    const FindLinksFilter& f);
// The rows of the drawn links (from, to), in drawing order, that findlink_row
// gives.
std::vector<LinkRow> findlink_rows(const Document& d, const std::vector<std::pair<uint16_t, uint16_t>>& drawn,
                                   const UtilQuery& q, const FindLinksFilter& f);

// The rows' texts in the order of the list: alphabetical, letter case
// ignored.
std::vector<std::string> findlink_list(const std::vector<LinkRow>& rows);

// The link of a row text: the first row added with that text; null when none.
const LinkRow* findlink_row_link(const std::vector<LinkRow>& rows, std::string_view row);

}  // namespace vp
