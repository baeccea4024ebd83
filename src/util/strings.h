// String routines: joining and cutting, stripping repeated prefixes and
// suffixes, replacing characters and substrings, splitting into lines, the
// one-operator search queries, and the fixed-width object lines by which
// dialogs list the objects of the document (the lines of a whole document
// are in store/object_lines.h).
//
// Strings are Windows-1252 bytes; positions count from 1 and lengths count
// bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vp {

inline std::string util_concat3(std::string_view a, std::string_view b, std::string_view c) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s.append(a).append(b).append(c);
    return s;
}

// The first N characters of S and the rest; (S, "") when N is negative or
// beyond the end of S.
struct UtilSplitAt {
    std::string front, rest;
    friend bool operator==(const UtilSplitAt&, const UtilSplitAt&) = default;
};
UtilSplitAt util_split_at(int32_t n, std::string_view s);

// S with Prefix (Suffix) removed for as long as S starts (ends) with it. An
// empty Prefix or Suffix leaves S as it is.
std::string util_strip_prefix(std::string_view s, std::string_view prefix);
std::string util_strip_suffix(std::string_view s, std::string_view suffix);

// Overwrites every character From of S by To, in place.
void util_replace_char(std::string& s, char from, char to);

// Acc followed by S in which each occurrence of Old is replaced by New.
// OldLen characters are removed at each occurrence (it may be less than the
// length of Old: the rest of the occurrence then stays and is searched
// again); replaced text is not searched again. An empty Old or an OldLen
// below 1 replaces nothing.
std::string util_replace_all(std::string_view s, std::string_view old_text, int32_t old_len,
                             std::string_view new_text, std::string_view acc = {});

// The pieces of S between the separators, each without the carriage returns
// at its end, the LAST piece first: "a,b,c" at ',' gives c, b, a; "" gives
// one empty piece.
std::vector<std::string> util_split(std::string_view s, char sep);

// Acc + L1 + Sep + L2 + ... + Sep + Ln; an empty list gives Acc.
std::string util_join(const std::vector<std::string>& list, std::string_view acc, std::string_view sep);

// ---- search queries
enum : int32_t { query_plain = 0, query_and = 1, query_or = 2, query_not = 3 };

struct UtilQuery {
    int32_t op = query_plain;
    std::string left, right;
    friend bool operator==(const UtilQuery&, const UtilQuery&) = default;
};

// The query of a search expression. Only one operator is recognised: the
// expression is cut at the first " and " if it has one, else at the first
// " or ", else at the first " not "; otherwise it is a plain search text.
UtilQuery util_parse_query(std::string_view expr);

// Whether Text matches the query; search texts are found as contiguous runs
// of bytes, case included. An empty search text is left out of the query,
// as for a plain query, where an empty Left matches every text: "cat and ",
// "cat or " and "cat not " all behave as "cat". An Op outside 0..3 matches
// nothing.
bool util_match_query(int32_t op, std::string_view left, std::string_view right, std::string_view text);
inline bool util_match_query(const UtilQuery& q, std::string_view text) {
    return util_match_query(q.op, q.left, q.right, text);
}

// The characters of S before the 1-based position Pos and those after the
// SepLen characters that begin at Pos.
struct UtilCut {
    std::string left, right;
    friend bool operator==(const UtilCut&, const UtilCut&) = default;
};
UtilCut util_cut_around(std::string_view s, int32_t pos, int32_t sep_len);

// ---- object lines
//
// The object line of an object: its ID text cut or filled up with blanks to
// exactly 20 characters, followed directly by the id in decimal.
inline constexpr size_t object_line_label_width = 20;
std::string util_object_line_of(std::string_view id_text, uint16_t id);
// The object id written in an object line: the digits from character 21 on.
// 0 when the line holds no valid id there.
uint16_t util_object_line_id(std::string_view line);

}  // namespace vp
