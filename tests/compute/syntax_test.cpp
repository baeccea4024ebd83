// The formula tokenizer and parser: the tokens of texts, the terms of
// formula lines with the tokens they leave over, and the lines that do not
// parse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compute/formula_syntax.h"
#include "util/run_time_error.h"

namespace vp {
namespace {

// Tables of formula lines run through the tokenizer and the parser, and the outcome is compared as
// text: token lists are joined with single blanks, term trees are printed by expr_to_string. The
// parser takes the token list, not the line, and hands back a tree with the index of the first
// token it did not use; joining from that index shows what was left over. The literal tests at the
// end call the number functions directly.
std::string joined(const TokenList& tokens, size_t from = 0) {
    std::string out;
    for (size_t i = from; i < tokens.size(); ++i) out += (out.empty() ? "" : " ") + tokens[i];
    return out;
}

struct TokenCase {
    const char* text;
    const char* tokens;  // separated by blanks
};

TEST(FormulaTokens, SplitByByteClassesAndNumberRules) {
    // A plus sign in the exponent needs a fraction before it: 1.5e+3 stays whole, 1e+3 breaks into
    // four tokens, yet 1E-5 stays whole. A base prefix counts only with fitting digits, so 0o8,
    // 0xg and nine hex digits give a lone 0 and a name. Two literals are split in the source
    // because a hex escape would swallow the 9 or b behind it.
    const TokenCase cases[] = {
        {"12", "12"},         {"3.25", "3.25"},       {"1e5", "1e5"},         {"1E-5", "1E-5"},
        {"1.5e+3", "1.5e+3"}, {"1.5e", "1.5e"},       {"1e+3", "1 e + 3"},    {".5", ". 5"},
        {"5.", "5 ."},        {"2x", "2 x"},          {"007", "007"},         {"0x1F", "0x1F"},
        {"0o17", "0o17"},     {"0x1.5", "0 x1 . 5"},  {"0xg", "0 xg"},        {"_a1", "_a1"},
        {"_+", "_ +"},        {"a<=b", "a < = b"},    {"max(a,b)", "max ( a , b )"},
        {" \t\r\n\x1a ", ""}, {"a**b", "a * * b"},    {"x_1+y", "x_1 + y"},   {"4294967295.5", "4294967295.5"},
        {"4294967296e2", "4294967296e2"},             {"0xFFFFFFFFF", "0 xFFFFFFFFF"},
        {"0o8", "0 o8"},      {"\x81\xAA" "9", "\x81\xAA" "9"},              {"a\x9C" "b", "a \x9C b"},
    };
    for (const TokenCase& c : cases) EXPECT_EQ(joined(eval_tokenize(c.text)), c.tokens) << c.text;
}

TEST(FormulaTokens, FrontTokenLeavesTheRest) {
    const auto t = eval_front_token("  sqrt (2)");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->token, "sqrt");
    // Blanks before the front token are dropped, but the one behind it stays in the rest.
    EXPECT_EQ(t->rest, " (2)");
    EXPECT_FALSE(eval_front_token(" \t "));
}

struct ParseCase {
    const char* line;
    const char* term;  // nullptr: the parse fails
    const char* rest;
};

TEST(FormulaParse, TermsAndLeftOverTokens) {
    // Powers group from the left too: 2^3^2 is (2^3)^2, and a > b & c < d is ((a > b) & c) < d. A
    // minus before a number joins it before the power is taken, so -2^2 squares -2. A sqrt form
    // that does not close falls back to a variable of that name. An aggregate such as max takes
    // one token after its bracket, whatever it is: max(x) leaves the closing bracket over, and
    // max( with nothing behind it fails.
    const ParseCase cases[] = {
        {"2+3*4", "plus(real(2), mult(real(3), real(4)))", ""},
        {"8-3-2", "minus(minus(real(8), real(3)), real(2))", ""},
        {"2^3^2", "potens(potens(real(2), real(3)), real(2))", ""},
        {"-2^2", "potens(real(-2), real(2))", ""},
        {"2*-3", "mult(real(2), real(-3))", ""},
        {"3 = 1 + 2", "plus(equal(real(3), real(1)), real(2))", ""},
        {"a > b & c < d", "smaller(and_(greater(var(a), var(b)), var(c)), var(d))", ""},
        {"a | b & c", "and_(or_(var(a), var(b)), var(c))", ""},
        {"10 div 3 mod 2", "mod(div2(real(10), real(3)), real(2))", ""},
        {"(a+b)/2", "div(plus(var(a), var(b)), real(2))", ""},
        {"sqrt (x*x + 1)", "sqrt(plus(mult(var(x), var(x)), real(1)))", ""},
        {"not(J > 5)", "not_(greater(var(J), real(5)))", ""},
        {"sum()/count()", "div(sum, count)", ""},
        {"var() * 2", "mult(variance, real(2))", ""},
        {"and() + or() + inv()", "plus(plus(and1, or1), inv)", ""},
        {"sum + 1", "plus(var(sum), real(1))", ""},
        {"1.5e+3", "real(1500)", ""},
        {"1e+3", "real(1)", "e + 3"},
        {"2 3", "real(2)", "3"},
        {"-x", "var(-)", "x"},
        {"--3", "minus(var(-), real(3))", ""},
        {"- -3", "minus(var(-), real(3))", ""},
        {"- 3", "real(-3)", ""},
        {"2 -3", "minus(real(2), real(3))", ""},
        {"2^-1", "potens(real(2), real(-1))", ""},
        {"-(2)", "var(-)", "( 2 )"},
        {"sqrt(2", "var(sqrt)", "( 2"},
        {"sqrt (2)", "sqrt(real(2))", ""},
        {"SQRT(2)", "var(SQRT)", "( 2 )"},
        {"NOT(1)", "var(NOT)", "( 1 )"},
        {"2 MOD 3", "real(2)", "MOD 3"},
        {"max(x)", "max", ")"},
        {"max()", "max", ""},
        {"max( )", "max", ""},
        {"max ()", "max", ""},
        {"max(x", "max", ""},
        {"a <= b", "smaller(var(a), var(=))", "b"},
        {"a >= b", "greater(var(a), var(=))", "b"},
        {"a <> b", "smaller(var(a), var(>))", "b"},
        {"0x1F", "var(0x1F)", ""},
        {"div", "var(div)", ""},
        {"infinity", "var(infinity)", ""},
        {"Inf", "real(inf)", ""},
        {"nan", "real(nan)", ""},
        {"(max(", "var(()", "max ("},
        {"(1+2", "var(()", "1 + 2"},
        {"Caf\xE9", "var(Caf)", "\xE9"},
        {"", nullptr, ""},
        {"   ", nullptr, ""},
        {"2+", nullptr, ""},
        {"(1+2)*", nullptr, ""},
        {"max(", nullptr, ""},
        {"x div", nullptr, ""},
    };
    for (const ParseCase& c : cases) {
        // The list has to outlive the parse, since parsed->rest is an index into it.
        const TokenList tokens = eval_tokenize(c.line);
        const auto parsed = eval_parse(tokens);
        if (!c.term) {
            EXPECT_FALSE(parsed) << c.line;
            continue;
        }
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(expr_to_string(parsed->tree, parsed->tree.root), c.term) << c.line;
        EXPECT_EQ(joined(tokens, parsed->rest), c.rest) << c.line;
    }
}

TEST(FormulaParse, NestingBeyondTheCapFallsBackInsteadOfOverflowingTheStack) {
    const std::string line = std::string(100000, '(') + "1" + std::string(100000, ')');
    const TokenList tokens = eval_tokenize(line);
    const auto parsed = eval_parse(tokens);
    ASSERT_TRUE(parsed);
    // The outermost bracket falls back to a variable named ( and uses up one token, hence a rest
    // of 1. Fifty levels must still parse in full.
    EXPECT_EQ(expr_to_string(parsed->tree, parsed->tree.root), "var(()");
    EXPECT_EQ(parsed->rest, 1u);

    const std::string nested = std::string(50, '(') + "1" + std::string(50, ')');
    const auto ok = eval_parse(eval_tokenize(nested));
    ASSERT_TRUE(ok);
    EXPECT_EQ(expr_to_string(ok->tree, ok->tree.root), "real(1)");
}

TEST(FormulaParse, FormsThatFallBackAreParsedOnceEach) {
    // Every "(" opens a form that does not parse, so each falls back to a
    // name and the tokens after it are parsed again from there.
    std::string line = "sqrt((sqrt(";
    // Running time is the real check: a parser that went over the tail once for the failed form
    // and again for its fallback would multiply its work with the depth.
    for (int i = 0; i < 300; ++i) line += "()/(()/())/()#((";
    const auto parsed = eval_parse(eval_tokenize(line));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(expr_to_string(parsed->tree, parsed->tree.root), "var(sqrt)");
}

TEST(FormulaLiterals, ValuesAndRangeErrors) {
    EXPECT_EQ(eval_literal_value("1.5e"), 1.5);
    EXPECT_EQ(eval_literal_value("007"), 7.0);
    EXPECT_EQ(eval_literal_value("1e308"), 1e308);
    // Too small is out of range as well as too large, and 0e400 is refused though its value is
    // zero. 2e308 passes the largest double, about 1.8e308.
    for (const char* t : {"1e309", "1e-400", "0e400", "2e308"}) {
        try {
            eval_literal_value(t);
            ADD_FAILURE() << t << " gave a value";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), rt_err_overflow) << t;
        }
    }
    EXPECT_THROW(eval_literal_value(std::string(400, '9')), RunTimeError);
    EXPECT_FALSE(eval_is_number_literal("0x1F"));
    EXPECT_TRUE(eval_is_number_literal("nAn"));
}

// Stricter than a formula: 1e is refused, while 1.5e above has the value 1.5, and "- 3" is
// refused, while the parser reads it as -3. Text that is no number gives an empty result, but a
// number out of range throws.
TEST(FormulaLiterals, TextToNumberRule) {
    EXPECT_EQ(eval_text_to_number("12.5\n\n"), 12.5);
    EXPECT_EQ(eval_text_to_number("  -2.5e1  "), -25.0);
    EXPECT_EQ(eval_text_to_number("+3"), 3.0);
    EXPECT_TRUE(std::isinf(*eval_text_to_number("-INF")));
    EXPECT_TRUE(std::isnan(*eval_text_to_number("nan")));
    for (const char* no : {"", "abc", "1e", "1.5x", ".", "- 3", "12\n3"}) EXPECT_FALSE(eval_text_to_number(no)) << no;
    EXPECT_THROW(eval_text_to_number("1e999"), RunTimeError);
}

}  // namespace
}  // namespace vp
