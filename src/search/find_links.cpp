#include "search/find_links.h"

#include "store/access.h"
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

std::vector<LinkRow> findlink_rows(const Document& d, const std::vector<std::pair<uint16_t, uint16_t>>& drawn,
                                   const UtilQuery& q, const FindLinksFilter& f) {
    std::vector<LinkRow> rows;
    for (const auto& [from, to] : drawn) {
        const JRec* a = doc_first_object(d, from);
        const JRec* b = doc_first_object(d, to);
        const std::optional<BRec> link = doc_get_link(d, from, to);
        if (!a || !b || !link) continue;
        if (f.cur_shape && link->route_style / 256 != f.route) continue;
        if (f.cur_style && link->route_style % 256 != f.style) continue;
        if (f.cur_color && int32_t(link->colour_label_pos % 65536) != f.colour) continue;
        if (!findlink_level_filter(f.level_mode, f.level, a->level, b->level)) continue;
        std::string row = findlink_row_text(a->id_text, b->id_text, link->label);
        if (!util_match_query(q, text_lower(row))) continue;
        rows.push_back(LinkRow{from, to, std::move(row)});
    }
    return rows;
}

std::vector<std::string> findlink_list(const std::vector<LinkRow>& rows) {
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (const LinkRow& r : rows) texts.push_back(r.row);
    return util_sort_strings(texts);
}

const LinkRow* findlink_row_link(const std::vector<LinkRow>& rows, std::string_view row) {
    for (const LinkRow& r : rows)
        if (r.row == row) return &r;
    return nullptr;
}

}  // namespace vp
