/*
 * Cuts, joins, replaces and searches byte strings without keeping any state between calls. A
 * search expression goes through util_parse_query, which cuts it with util_cut_around, and the
 * resulting operator and two texts then go to util_match_query. Object lines are written by
 * util_object_line_of and read back by util_object_line_id, so both must agree on the label width.
 */
#include "util/strings.h"

#include <algorithm>
#include <charconv>


namespace vp {

UtilSplitAt util_split_at(int32_t n, std::string_view s) {
    // The sign is tested before the cast, because a negative n would turn into a huge size_t.
    if (n < 0 || static_cast<size_t>(n) > s.size()) return {std::string(s), ""};
    return {std::string(s.substr(0, n)), std::string(s.substr(n))};
}

std::string util_strip_prefix(std::string_view s, std::string_view prefix) {
    // Every text starts with the empty prefix and removing it shortens nothing, so the loop would
    // never end.
    if (prefix.empty()) return std::string(s);
    while (s.starts_with(prefix)) s.remove_prefix(prefix.size());
    return std::string(s);
}

std::string util_strip_suffix(std::string_view s, std::string_view suffix) {
    if (suffix.empty()) return std::string(s);
    while (s.ends_with(suffix)) s.remove_suffix(suffix.size());
    return std::string(s);
}

void util_replace_char(std::string& s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
}

std::string util_replace_all(std::string_view s, std::string_view old_text, int32_t old_len,
                             std::string_view new_text, std::string_view acc) {
    std::string out(acc);
    // An empty old_text, or an old_len of 0, would remove nothing at a match and find the same
    // place for ever.
    if (old_text.empty() || old_len < 1) {
        out.append(s);
        return out;
    }
    // With s "aaa", old_text "aa", old_len 1 and new_text "b", the first two rounds each write "b"
    // and remove one "a"; the last "a" matches nothing and is copied, giving "bba".
    for (;;) {
        size_t at = s.find(old_text);
        if (at == std::string_view::npos) break;
        out.append(s.substr(0, at)).append(new_text);
        // OldLen never exceeds the occurrence that was found, so the search
        // always moves forward.
        size_t cut = std::min(static_cast<size_t>(old_len), old_text.size());
        s.remove_prefix(at + cut);
    }
    out.append(s);
    return out;
}

std::vector<std::string> util_split(std::string_view s, char sep) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        std::string_view piece = s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        while (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        pieces.emplace_back(piece);
        // The end is tested after the piece is stored, so a text that ends in a separator still
        // yields its empty last piece: "a," gives "" and then "a".
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    // The last piece comes first.
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

std::string util_join(const std::vector<std::string>& list, std::string_view acc, std::string_view sep) {
    std::string out(acc);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out.append(sep);
        out.append(list[i]);
    }
    return out;
}

UtilCut util_cut_around(std::string_view s, int32_t pos, int32_t sep_len) {
    // A pos below 1 cuts at the front but still skips sep_len bytes: "abcd" with pos 0 and sep_len
    // 2 gives "" and "cd". Both offsets are capped at the size, which keeps substr from throwing.
    size_t before = pos < 1 ? 0 : std::min(static_cast<size_t>(pos - 1), s.size());
    size_t after = std::min(before + static_cast<size_t>(std::max(sep_len, 0)), s.size());
    return {std::string(s.substr(0, before)), std::string(s.substr(after))};
}

UtilQuery util_parse_query(std::string_view expr) {
    if (expr.empty()) return {query_plain, "", ""};
    static constexpr struct {
        std::string_view word;
        int32_t op;
    } operators[] = {{" and ", query_and}, {" or ", query_or}, {" not ", query_not}};
    // The order of the table decides, not the place in the text: "a or b and c" is cut at " and ",
    // and "a or b" is then searched for literally.
    for (const auto& o : operators) {
        size_t at = expr.find(o.word);
        if (at != std::string_view::npos) {
            // find counts from 0 and the cut from 1. For "cat and dog", at is 3, so pos is 4 and
            // the five bytes of " and " are dropped.
            UtilCut cut = util_cut_around(expr, static_cast<int32_t>(at + 1), static_cast<int32_t>(o.word.size()));
            return {o.op, std::move(cut.left), std::move(cut.right)};
        }
    }
    return {query_plain, std::string(expr), ""};
}

bool util_match_query(int32_t op, std::string_view left, std::string_view right, std::string_view text) {
    auto occurs = [text](std::string_view what) { return text.find(what) != std::string_view::npos; };
    // An empty search text stands for "anything" and drops out of the query.
    switch (op) {
        case query_plain: return left.empty() || occurs(left);
        case query_and: return (left.empty() || occurs(left)) && (right.empty() || occurs(right));
        case query_or:
            // An empty side counted as a match, as in the other cases, would make the whole "or"
            // true, so the other side decides alone.
            if (left.empty()) return right.empty() || occurs(right);
            if (right.empty()) return occurs(left);
            return occurs(left) || occurs(right);
        case query_not: return (left.empty() || occurs(left)) && (right.empty() || !occurs(right));
        default: return false;
    }
}

std::string util_object_line_of(std::string_view id_text, uint16_t id) {
    // Cutting before filling up makes the id start at offset 20 whatever the length of the text.
    std::string line(id_text.substr(0, object_line_label_width));
    line.resize(object_line_label_width, ' ');
    line += std::to_string(id);
    return line;
}

uint16_t util_object_line_id(std::string_view line) {
    if (line.size() <= object_line_label_width) return 0;
    std::string_view digits = line.substr(object_line_label_width);
    unsigned value = 0;
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The value is parsed wider than an id, so 70000 is refused here instead of wrapping to 4464.
    // Anything after the digits, even a blank, also gives 0.
    if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || value > 65535) return 0;
    return static_cast<uint16_t>(value);
}

}  // namespace vp
