// The expression language of formulas: the tokenizer, the parser and the
// expression term it builds.
//
// A formula line is split into tokens by byte classes (blank, digit,
// letter, underscore, other): a name is a letter or underscore followed by
// letters, digits and underscores; a number token follows the rules of
// eval_number_token_length; every other byte is a token of its own.
//
// The grammar has three operator levels, loosest first, each
// left-associative:
//     1  + - > < & | = #
//     2  * / div mod
//     3  ^
// and primaries: "(" expression ")", a function word followed by "(" and
// its argument expression and ")", an aggregate word followed by "(" and
// exactly one more token, "-" followed by a number literal, a number
// literal, and any other token as a name. When a parenthesised form, a
// function call or "-" before a literal does not parse, its first token
// becomes a name and parsing goes on right after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/tokens.h"

namespace vp {

// The kinds of expression terms, numbered as their tags.
enum class ExprKind : uint8_t {
    var = 1, real, plus, minus, mult, div, div2, mod, sqrt, fact, ln, log, exp, potens, abs, int_,
    round, greater, smaller, random, and_, or_, not_, equal, notequal, cos, sin, tan, arctan,
    max, min, sum, wtsum, sumwt, count, ave, variance, and1, or1, inv
};

// The functor of a kind ("plus", "and_", "variance").
std::string_view expr_functor(ExprKind kind);

// A term: nodes of one tree kept in one vector, children by index, so that
// a deep tree is neither built nor destroyed by recursion.
struct ExprNode {
    ExprKind kind = ExprKind::var;
    int32_t left = -1;   // the sub-term of a one-argument kind, the left of a two-argument kind
    int32_t right = -1;
    std::string name;    // var
    double number = 0;   // real
    int32_t depth = 1;   // nodes on the longest path down from this one
};

struct ExprTree {
    std::vector<ExprNode> nodes;
    int32_t root = -1;
    const ExprNode& at(int32_t i) const { return nodes[size_t(i)]; }
};

using TokenList = std::vector<std::string>;

// The tokens of text, blanks skipped. Never fails.
TokenList eval_tokenize(std::string_view text);

// The first token of text and the text after it (util/tokens.h); nothing
// when only blanks remain.
std::optional<FrontToken> eval_front_token(std::string_view text);

// The length of the number token at the front of text (text starts with a
// digit).
size_t eval_number_token_length(std::string_view text);

// Whether token is a number literal: a whole real form (digits, an
// optional fraction, an optional exponent whose digits may be missing), or
// "NAN" or "INF" in any letter case.
bool eval_is_number_literal(std::string_view token);
// The value of a number literal. An exponent above 308 in magnitude, or a
// value beyond the range of doubles, raises run-time error 1030.
double eval_literal_value(std::string_view token);

// The text-to-number rule of values kept as text (object texts, link labels,
// cached values): optional blanks, an optional sign, digits with an
// optional fraction (at least one digit), an optional exponent, then only
// blanks; "NAN" and "INF" in any letter case. Every trailing line feed is
// removed first. Nothing when the text is no number; run-time error 1030
// for an exponent above 308 in magnitude or a value beyond doubles.
std::optional<double> eval_text_to_number(std::string_view text);

// The result of a parse: the term and the index of the first token not
// used.
struct ParseResult {
    ExprTree tree;
    size_t rest = 0;
};

// Parses one expression from the front of tokens; nothing when the front
// holds no expression (no token where an operand is needed, or an aggregate
// word and "(" as the last tokens). Nesting deeper than eval_parse_depth_cap
// does not parse either.
std::optional<ParseResult> eval_parse(const TokenList& tokens);

inline constexpr int eval_parse_depth_cap = 400;

// The term written back as functor notation, for tests and messages:
// "plus(real(2), mult(real(3), real(4)))".
std::string expr_to_string(const ExprTree& tree, int32_t node);

}  // namespace vp
