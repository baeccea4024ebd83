/*
 * Builds the rows of a link search from pairs of object ids and leads a chosen row back to its
 * link. findlink_rows passes each pair to findlink_row, which looks the records up in the
 * document, filters them and matches the text. findlink_list sorts copies of the texts, while the
 * rows keep their own order for findlink_row_link to search.
 */
#include "search/find_links.h"

#include "store/access.h"
#include "store/lookups.h"
#include "util/letters.h"
#include "util/lists.h"

namespace vp {

std::string findlink_row_text(std::string_view from_text, std::string_view to_text, std::string_view label) {
    std::string row(from_text);
    row += "--->";
    row += to_text;
    row += " <";
    row += label;
    row += '>';
    return row;
}

bool findlink_level_filter(int32_t mode, int32_t level, int32_t from_level, int32_t to_level) {
    switch (mode) {
        case findlink_level_current: return from_level == level && to_level == level;
        case findlink_level_across: return from_level != to_level;
        default: return true;
    }
}

std::optional<LinkRow> findlink_row(const Document& d, uint16_t from, uint16_t to, const UtilQuery& q,
                                    const FindLinksFilter& f) {
    const JRec* a = doc_first_object(d, from);
    const JRec* b = doc_first_object(d, to);
    const BRec* link = doc_first_link(d, from, to);
    if (!a || !b || !link) return std::nullopt;
    // route_style packs two values: 515 = 2 * 256 + 3 is route 2 with style 3, so each filter
    // compares its own part.
    if (f.cur_shape && link->route_style / 256 != f.route) return std::nullopt;
    if (f.cur_style && link->route_style % 256 != f.style) return std::nullopt;
    if (f.cur_color && int32_t(link->colour_label_pos % 65536) != f.colour) return std::nullopt;
    if (!findlink_level_filter(f.level_mode, f.level, a->level, b->level)) return std::nullopt;
    std::string row = findlink_row_text(a->id_text, b->id_text, link->label);
    // A query of no text matches every row.
    const bool any_row = q.left.empty() && q.right.empty();
    // The whole row is matched, so a query can also hit the arrow or the label.
    if (!any_row && !util_match_query(q, text_lower(row))) return std::nullopt;
    return LinkRow{from, to, std::move(row)};
}

std::vector<LinkRow> findlink_rows(const Document& d, const std::vector<std::pair<uint16_t, uint16_t>>& drawn,
                                   const UtilQuery& q, const FindLinksFilter& f) {
    std::vector<LinkRow> rows;
    for (const auto& [from, to] : drawn)
        if (std::optional<LinkRow> row = findlink_row(d, from, to, q, f)) rows.push_back(std::move(*row));
    return rows;
}

std::vector<std::string> findlink_list(const std::vector<LinkRow>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const LinkRow& r : rows) texts.push_back(r.row);
    return util_sort_strings(texts);
}

// Positions in the sorted list do not fit rows, hence the search by text. The pointer leads into
// rows and holds only while that vector is unchanged.
const LinkRow* findlink_row_link(const std::vector<LinkRow>& rows, std::string_view row) {
    for (const LinkRow& r : rows)
        if (r.row == row) return &r;
    return nullptr;
}

}  // namespace vp
