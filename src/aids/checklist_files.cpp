/*
 * Turns checklist text into items, descriptions and window captions, and question codes into bits.
 * The functions share no state and return fresh strings and vectors, so results outlive the text
 * passed in. A line or title that can't be used gives an empty optional.
 */
#include "aids/checklist_files.h"

#include "util/format.h"

namespace vp {

std::vector<std::string> clist_split_lines(std::string_view text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out.push_back(std::move(line));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

std::optional<std::string> clist_link_description(std::string_view line) {
    if (line.empty()) return std::nullopt;
    // The empty check must come first, since substr(1) throws on an empty view.
    std::string_view d = line.substr(1);
    while (!d.empty() && d.back() == ']') d.remove_suffix(1);
    return std::string(d);
}

std::string clist_title(int32_t listed, std::string_view file) {
    return util_format("% Checklists - %s", {listed, std::string(file)});
}

std::optional<std::string> clist_count_title(std::string_view title, int32_t checked, int32_t total) {
    const size_t dot = title.find('.');
    if (dot == std::string_view::npos || dot + 1 >= title.size()) return std::nullopt;
    // Cutting here also drops an earlier count, so a counted title can be passed in again.
    const std::string front(title.substr(0, dot + 2));
    return util_format("%s Selected % of % items", {front, checked, total});
}

std::string clist_topic_label(std::string_view name, int32_t topic_no) {
    if (name.empty()) return "Topic " + std::to_string(topic_no);
    return std::string(name);
}

std::string clist_mark_label(bool belongs, std::string_view name) {
    return belongs ? "*" + std::string(name) : std::string(name);
}

std::vector<int32_t> clist_rows_within(const std::vector<int32_t>& rows, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t r : rows)
        if (r >= 0 && r < count) out.push_back(r);
    return out;
}

uint32_t question_category_bits(std::string_view code) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 6 && i < code.size(); ++i) {
        const char c = code[i];
        // Place i weighs 2^i: "101000" gives 1 + 4 = 5. A non-digit adds nothing but keeps its
        // place.
        if (c >= '0' && c <= '9') bits += uint32_t(c - '0') << i;
    }
    return bits;
}

}  // namespace vp
