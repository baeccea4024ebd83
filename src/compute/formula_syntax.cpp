/*
 * Cuts formula text into tokens, parses them into an expression tree and reads and writes the
 * numbers involved. eval_tokenize takes tokens off the front one by one; eval_parse then runs a
 * recursive-descent Parser over the list, appending nodes to one vector and linking them by index,
 * so children stand before their parent. Failure has two forms: input that does not fit yields
 * nullopt, while a number out of range throws RunTimeError, even from the middle of a parse.
 * Tokens after a complete expression are no failure; their position is handed back for the caller
 * to judge.
 */
#include "compute/formula_syntax.h"

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "formats/codec.h"
#include "util/run_time_error.h"

namespace vp {
namespace {

enum class ByteClass : uint8_t { blank, digit, letter, underscore, other };

// Bytes classed as other become tokens of one byte each, while the listed ranges above 0x7F count
// as letters and may stand in names. 0x1A separates tokens just as a space does.
constexpr ByteClass byte_class(unsigned char c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20) return ByteClass::blank;
    if (c >= '0' && c <= '9') return ByteClass::digit;
    if ((c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0x9B) ||
        (c >= 0x9D && c <= 0xA7) || c == 0xA9 || c == 0xAA)
        return ByteClass::letter;
    if (c == 0x5F) return ByteClass::underscore;
    return ByteClass::other;
}

ByteClass class_at(std::string_view s, size_t i) { return byte_class(static_cast<unsigned char>(s[i])); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_octal(char c) { return c >= '0' && c <= '7'; }

bool in_name(std::string_view s, size_t i) {
    const ByteClass k = class_at(s, i);
    return k == ByteClass::letter || k == ByteClass::digit || k == ByteClass::underscore;
}

// The length of the longest real form at the front of text: digits, then
// optionally "." and digits, then optionally "e"/"E", a sign and digits
// (the exponent's digits may be missing).
size_t real_form_length(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && is_digit(s[i])) ++i;
    // A real form needs a leading digit, so ".5" has none here, although eval_text_to_number
    // accepts it.
    if (i == 0) return 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < s.size() && is_digit(s[i])) ++i;
    }
    return i;
}

// A run of digits of a base from i, and whether its value stays within 32
// unsigned bits.
size_t digit_run(std::string_view s, size_t i, int base, bool (*digit)(char), bool& fits) {
    uint64_t value = 0;
    fits = true;
    // The run is followed to its end even after the value has passed the limit, so the length
    // returned covers all its digits: 4294967295 still fits, 4294967296 does not.
    for (; i < s.size() && digit(s[i]); ++i) {
        const char c = s[i];
        // Setting bit 0x20 folds capitals to small letters, so both "F" and "f" give 5 + 10 = 15.
        const int d = is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        value = value * uint64_t(base) + uint64_t(d);
        if (value > 4294967295ull) {
            fits = false;
            value = 4294967296ull;  // stays above the limit without overflowing
        }
    }
    return i;
}

bool equals_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

// The decimal value of digits with an optional fraction, scaled by ten to
// exponent; run-time error 1030 beyond the range of doubles.
double decimal_value(std::string_view mantissa, int64_t exponent) {
    // Joining both parts into one text, such as "12.5e-3", leaves the scaling to from_chars, which
    // rounds only once. It accepts "2." and ".5" as mantissa but no leading plus, so callers take
    // the sign off first.
    std::string text(mantissa);
    text += 'e';
    text += std::to_string(exponent);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) throw RunTimeError(rt_err_overflow);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        throw RunTimeError(rt_err_overflow);
    return value;
}

// Reads exponent digits, keeping a magnitude that already exceeds the limit
// from growing further.
int64_t exponent_value(std::string_view digits, bool negative) {
    int64_t e = 0;
    for (char c : digits) {
        e = e * 10 + (c - '0');
        // Any ceiling above 308 would do here; it keeps a long row of digits from overflowing the
        // integer before the test below.
        if (e > 100000) e = 100000;
    }
    // The magnitude is tested before the sign is applied, so 1e-309 raises the same error as
    // 1e309, and a zero mantissa does not help.
    if (e > 308) throw RunTimeError(rt_err_overflow);
    return negative ? -e : e;
}

// ---- the parser

const std::string_view level1_ops[] = {"+", "-", ">", "<", "&", "|", "=", "#"};
// Runs parallel to level1_ops: operator_of uses one index for both, so entries must be added or
// moved in pairs. Comparisons and logic share this level with plus and minus, hence "a > b + c" is
// grouped as (a > b) + c.
const ExprKind level1_kinds[] = {ExprKind::plus, ExprKind::minus, ExprKind::greater, ExprKind::smaller,
                                 ExprKind::and_, ExprKind::or_,   ExprKind::equal,   ExprKind::notequal};
const std::string_view level2_ops[] = {"*", "/", "div", "mod"};
const ExprKind level2_kinds[] = {ExprKind::mult, ExprKind::div, ExprKind::div2, ExprKind::mod};

struct Word {
    std::string_view word;
    ExprKind kind;
};
// Looked up only when "(" follows, so a variable may be called "ln". The match is exact in case:
// "Sin" is not found and ends up as a name.
const Word function_words[] = {
    {"not", ExprKind::not_},   {"abs", ExprKind::abs},       {"int", ExprKind::int_}, {"round", ExprKind::round},
    {"sqrt", ExprKind::sqrt},  {"fact", ExprKind::fact},     {"ln", ExprKind::ln},    {"log", ExprKind::log},
    {"exp", ExprKind::exp},    {"sin", ExprKind::sin},       {"cos", ExprKind::cos},  {"tan", ExprKind::tan},
    {"arctan", ExprKind::arctan}, {"random", ExprKind::random},
};
const Word aggregate_words[] = {
    {"max", ExprKind::max},     {"min", ExprKind::min},     {"sum", ExprKind::sum},  {"wtsum", ExprKind::wtsum},
    {"sumwt", ExprKind::sumwt}, {"count", ExprKind::count}, {"ave", ExprKind::ave},  {"var", ExprKind::variance},
    {"and", ExprKind::and1},    {"or", ExprKind::or1},      {"inv", ExprKind::inv},
};

template <size_t N>
const Word* find_word(const Word (&words)[N], std::string_view token) {
    for (const Word& w : words)
        if (w.word == token) return &w;
    return nullptr;
}

// The index of the node built, and the position of the first token not yet used.
struct Parsed {
    int32_t node;
    size_t pos;
};

// Level 1 binds loosest, then level 2, then "^" at level 3; level 0 is a primary. Nodes of a form
// that failed stay in the tree, unreachable from the root. They must not be removed on going back,
// because kept answers refer to nodes by index.
class Parser {
public:
    Parser(const TokenList& tokens, ExprTree& tree) : t_(tokens), tree_(tree) {}

    // A level or a primary (lvl 0) parsed from pos at the current depth of
    // nesting. Inside parentheses the answer of each is kept: the fallback
    // of a form that does not parse goes over the same tokens again, and
    // without the kept answers nested forms would be parsed over and over,
    // exponentially. Outside all parentheses the parse never goes back, so
    // nothing is kept there (a formula of a million terms in a row keeps
    // no answer).
    std::optional<Parsed> level(int lvl, size_t pos) {
        if (depth_ == 0) return lvl == 0 ? parse_primary(pos) : parse_level(lvl, pos);
        // The level takes two bits and the depth ten, so depths must stay below 1024 or they would
        // run into the position and keys could collide. Position 5, depth 2, level 3 gives 20480 +
        // 8 + 3 = 20491. Depth belongs in the key because the cap in paren makes the answer depend
        // on it.
        const uint64_t key = (uint64_t(pos) << 12) | (uint64_t(depth_) << 2) | uint64_t(lvl);
        if (auto it = memo_.find(key); it != memo_.end()) return it->second;
        std::optional<Parsed> result = lvl == 0 ? parse_primary(pos) : parse_level(lvl, pos);
        // Failures are kept too; otherwise a nested form that does not parse would be tried again
        // by each enclosing fallback.
        memo_.emplace(key, result);
        return result;
    }

private:
    std::optional<Parsed> parse_level(int lvl, size_t pos) {
        std::optional<Parsed> left = operand(lvl, pos);
        if (!left) return std::nullopt;
        for (;;) {
            if (left->pos >= t_.size()) return left;
            const std::optional<ExprKind> op = operator_of(lvl, t_[left->pos]);
            // A token foreign to this level ends it successfully. In "a * b + c" level 2 stops at
            // "+", and level 1 picks it up.
            if (!op) return left;
            const std::optional<Parsed> right = operand(lvl, left->pos + 1);
            // An operator without its right operand fails the whole level.
            if (!right) return std::nullopt;
            // Making the result the new left side groups from the left: "8 - 3 - 2" is 3, and "2 ^
            // 3 ^ 2" is 64, not 512.
            left = Parsed{add(*op, left->node, right->node), right->pos};
        }
    }

    std::optional<Parsed> operand(int lvl, size_t pos) { return level(lvl == 3 ? 0 : lvl + 1, pos); }

    static std::optional<ExprKind> operator_of(int lvl, const std::string& token) {
        if (lvl == 1) {
            for (size_t i = 0; i < std::size(level1_ops); ++i)
                if (token == level1_ops[i]) return level1_kinds[i];
        } else if (lvl == 2) {
            for (size_t i = 0; i < std::size(level2_ops); ++i)
                if (token == level2_ops[i]) return level2_kinds[i];
        } else if (token == "^") {
            return ExprKind::potens;
        }
        return std::nullopt;
    }

    // "(" expression ")" from pos (the token after the "(").
    std::optional<Parsed> paren(size_t pos) {
        // At the cap the form is refused like any other that does not parse, so the caller falls
        // back to reading "(" or the function word as a name.
        if (depth_ >= eval_parse_depth_cap) return std::nullopt;
        ++depth_;
        std::optional<Parsed> inner = level(1, pos);
        --depth_;
        if (!inner || inner->pos >= t_.size() || t_[inner->pos] != ")") return std::nullopt;
        return Parsed{inner->node, inner->pos + 1};
    }

    // Yields nothing only at the end of the tokens or for an aggregate cut short. Any other form
    // that fails falls through to the name at the bottom: "sqrt()" becomes the name sqrt, with "("
    // and ")" left over.
    std::optional<Parsed> parse_primary(size_t pos) {
        if (pos >= t_.size()) return std::nullopt;
        const std::string& tok = t_[pos];
        const bool call = pos + 1 < t_.size() && t_[pos + 1] == "(";
        if (tok == "(") {
            if (std::optional<Parsed> inner = paren(pos + 1)) return inner;
        } else if (const Word* f = call ? find_word(function_words, tok) : nullptr) {
            if (std::optional<Parsed> arg = paren(pos + 2)) return Parsed{add(f->kind, arg->node, -1), arg->pos};
        } else if (const Word* a = call ? find_word(aggregate_words, tok) : nullptr) {
            // The word, the "(" and one more token, whatever it is.
            if (pos + 2 >= t_.size()) return std::nullopt;
            // No argument is parsed and the node has no children; "sum()" is used up whole by
            // these three tokens.
            return Parsed{add(a->kind, -1, -1), pos + 3};
        } else if (tok == "-" && pos + 1 < t_.size() && eval_is_number_literal(t_[pos + 1])) {
            const double v = eval_literal_value(t_[pos + 1]);
            // Subtracting from 0.0 turns "-0" into plain zero, where negation would give negative
            // zero.
            return Parsed{add_real(0.0 - v), pos + 2};
        }
        // A number literal, else a name (also the first token of a form
        // above that did not parse).
        if (eval_is_number_literal(tok)) return Parsed{add_real(eval_literal_value(tok)), pos + 1};
        ExprNode n;
        n.kind = ExprKind::var;
        n.name = tok;
        tree_.nodes.push_back(std::move(n));
        return Parsed{int32_t(tree_.nodes.size() - 1), pos + 1};
    }

    // Appends a node whose children already exist; -1 stands for no child. Children are indices
    // because push_back may move the nodes.
    int32_t add(ExprKind kind, int32_t left, int32_t right) {
        ExprNode n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        int32_t below = 0;
        if (left >= 0) below = tree_.at(left).depth;
        if (right >= 0) below = std::max(below, tree_.at(right).depth);
        // One more than the deeper child, known without walking the tree. Grouping from the left
        // makes chains deep: "a + b + c + d" lies three above a leaf.
        n.depth = below + 1;
        tree_.nodes.push_back(std::move(n));
        return int32_t(tree_.nodes.size() - 1);
    }

    int32_t add_real(double v) {
        ExprNode n;
        n.kind = ExprKind::real;
        n.number = v;
        tree_.nodes.push_back(std::move(n));
        return int32_t(tree_.nodes.size() - 1);
    }

    const TokenList& t_;
    ExprTree& tree_;
    // Counts the parentheses open around the current position; paren restores it whether or not
    // the inner expression parsed.
    int depth_ = 0;
    std::unordered_map<uint64_t, std::optional<Parsed>> memo_;
};

std::string number_text(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits easily into the buffer.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : "?";
}

}  // namespace

std::string_view expr_functor(ExprKind kind) {
    static constexpr std::string_view names[] = {
        "var",      "real",   "plus",     "minus", "mult",  "div",   "div2",   "mod",     "sqrt",  "fact",
        "ln",       "log",    "exp",      "potens", "abs",  "int",   "round",  "greater", "smaller", "random",
        "and_",     "or_",    "not_",     "equal", "notequal", "cos", "sin",   "tan",     "arctan", "max",
        "min",      "sum",    "wtsum",    "sumwt", "count", "ave",   "variance", "and1",  "or1",   "inv"};
    // The names must follow the order of ExprKind, whose first named value is 1. A kind of 0 wraps
    // round to a huge index and gives "?".
    const size_t i = size_t(kind) - 1;
    return i < std::size(names) ? names[i] : "?";
}

size_t eval_number_token_length(std::string_view s) {
    size_t i = 0;
    bool fits = true;
    bool prefixed = false;
    // The prefix counts only with a digit behind it; "0x" alone gives the token "0", and "x"
    // starts the next one.
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && is_hex(s[2])) {
        i = digit_run(s, 2, 16, is_hex, fits);
        prefixed = true;
    } else if (s.size() >= 3 && s[0] == '0' && (s[1] == 'o' || s[1] == 'O') && is_octal(s[2])) {
        i = digit_run(s, 2, 8, is_octal, fits);
        prefixed = true;
    } else {
        i = digit_run(s, 0, 10, is_digit, fits);
    }
    if (fits && i < s.size() && (s[i] == '.' || s[i] == 'e' || s[i] == 'E')) {
        // A "." or "e" joins the number only before a digit or a minus and digit. So "2e-3" is one
        // token, but "2e+3" splits into "2", "e", "+" and "3". Once the real form is chosen it
        // does take a plus: "1.5e+3" is one token.
        const bool digit_next = i + 1 < s.size() && is_digit(s[i + 1]);
        const bool minus_digit = i + 2 < s.size() && s[i + 1] == '-' && is_digit(s[i + 2]);
        if (digit_next || minus_digit) return real_form_length(s);
    }
    if (fits) return i;
    (void)prefixed;  // a void prefixed part gives way to the real form, which covers its "0"
    // Whole numbers beyond 32 bits come here: "4294967296." keeps its dot, while "7." gives only
    // "7". For "0x100000000" the length is 1, and the rest starts a new token.
    return real_form_length(s);
}

// Each branch takes at least one byte, which is what ends the loop in eval_tokenize. Operators are
// single bytes, so ">=" comes out as ">" and "=".
std::optional<FrontToken> eval_front_token(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && class_at(s, i) == ByteClass::blank) ++i;
    if (i == s.size()) return std::nullopt;
    const size_t start = i;
    switch (class_at(s, i)) {
        case ByteClass::letter:
            ++i;
            while (i < s.size() && in_name(s, i)) ++i;
            break;
        case ByteClass::underscore:
            ++i;
            if (i < s.size() && in_name(s, i))
                while (i < s.size() && in_name(s, i)) ++i;
            break;
        case ByteClass::digit: i += eval_number_token_length(s.substr(i)); break;
        default: ++i; break;
    }
    return FrontToken{s.substr(start, i - start), s.substr(i)};
}

TokenList eval_tokenize(std::string_view text) {
    TokenList out;
    while (std::optional<FrontToken> t = eval_front_token(text)) {
        out.emplace_back(t->token);
        text = t->rest;
    }
    return out;
}

bool eval_is_number_literal(std::string_view token) {
    if (equals_nocase(token, "nan") || equals_nocase(token, "inf")) return true;
    // The real form must cover the whole token: "2e" is a literal, but "0x1F" is not, since its
    // real form is just "0", and the parser makes it a name.
    return !token.empty() && is_digit(token[0]) && real_form_length(token) == token.size();
}

// Expects a token that eval_is_number_literal accepts, because the exponent's characters are
// turned into digits unchecked. "2.5e-3" splits into mantissa "2.5" and exponent -3.
double eval_literal_value(std::string_view token) {
    if (equals_nocase(token, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equals_nocase(token, "inf")) return std::numeric_limits<double>::infinity();
    size_t e = token.find_first_of("eE");
    std::string_view mantissa = token.substr(0, e);
    int64_t exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view rest = token.substr(e + 1);
        bool negative = false;
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            negative = rest[0] == '-';
            rest.remove_prefix(1);
        }
        exponent = exponent_value(rest, negative);  // no digits: exponent 0
    }
    return decimal_value(mantissa, exponent);
}

// Reads a whole text as one number, with rules of its own: a sign, ".5" and "5." are accepted, but
// "5e" is not. Newlines are stripped before spaces, so "5 \n" is a number and "5\n " is not.
std::optional<double> eval_text_to_number(std::string_view s) {
    while (!s.empty() && s.back() == '\n') s.remove_suffix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::string_view body = s.substr(i);
    if (equals_nocase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
    if (equals_nocase(body, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    const size_t start = i;
    // Counts digits on both sides of the point, so that a lone "." is refused.
    size_t digits = 0;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view mantissa = s.substr(start, i - start);
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_negative = s[j++] == '-';
        const size_t exp_start = j;
        while (j < s.size() && is_digit(s[j])) ++j;
        if (j == exp_start) return std::nullopt;
        // Tested before the exponent is evaluated, so "1e999x" yields nothing, whereas "1e999"
        // throws.
        if (j != s.size()) return std::nullopt;
        exponent = exponent_value(s.substr(exp_start, j - exp_start), exp_negative);
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    const double v = decimal_value(mantissa, exponent);
    return negative ? -v : v;
}

std::optional<ParseResult> eval_parse(const TokenList& tokens) {
    ParseResult out;
    // A token makes at most one term.
    out.tree.nodes.reserve(tokens.size());
    Parser parser(tokens, out.tree);
    std::optional<Parsed> p = parser.level(1, 0);
    if (!p) return std::nullopt;
    out.tree.root = p->node;
    // For "2 3" the root is the 2 and rest is 1; an empty list yields nothing at all.
    out.rest = p->pos;
    return out;
}

std::string expr_to_string(const ExprTree& tree, int32_t node) {
    const ExprNode& n = tree.at(node);
    if (n.kind == ExprKind::var) return "var(" + n.name + ")";
    if (n.kind == ExprKind::real) return "real(" + number_text(n.number) + ")";
    std::string out(expr_functor(n.kind));
    // A node without children prints as its bare word, so "1 + sum()" gives "plus(real(1), sum)".
    if (n.left < 0) return out;
    out.append("(").append(expr_to_string(tree, n.left));
    if (n.right >= 0) out.append(", ").append(expr_to_string(tree, n.right));
    out += ')';
    return out;
}

}  // namespace vp
