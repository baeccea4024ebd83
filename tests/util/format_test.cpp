// The program's own formatter: "%s", the integer "%" and "%%", nothing else.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "util/format.h"

namespace vp {
namespace {

struct FormatCase {
    const char* name;
    std::string fmt;
    std::vector<FormatArg> args;
    std::string expected;
};

// Prints the case name in failure messages; GoogleTest looks for it in the namespace of
// FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, FillsPlaceholdersInOrder) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(util_format(c.fmt, std::span<const FormatArg>(c.args)), c.expected);
}

// Strings the arguments point into must outlive the table.
const std::string kPercentArg = "%s and % and %%";
// These bytes are not valid UTF-8, so a formatter that decoded its text would change them.
const std::string kHighBytes = "\xE4\xF6\xFC \x80";

// Placeholders take arguments in order, whatever the type. When the arguments run out, the output
// stops at that placeholder: "a %s b %s c" with one argument ends after "b ". "%%" takes none.
// Width and precision are read only for a real: "[%8.1]" with 3.26 rounds to "3.3" and pads five
// spaces on the left, and "-" pads on the right instead. For the integer 7 the same kind of suffix
// stays literal, so "%-6.2" gives "7-6.2". A value longer than its width is not cut.
INSTANTIATE_TEST_SUITE_P(
    Formats, FormatCases,
    ::testing::Values(
        FormatCase{"string", "Loading %s", {"a.vrn"}, "Loading a.vrn"},
        FormatCase{"report_with_text", "%s ErrNo=% %s", {"Loading a.vrn", 7002, "No file."},
                   "Loading a.vrn ErrNo=7002 No file."},
        FormatCase{"report_number_only", "%s ErrNo=%", {"Loading a.vrn", 1407}, "Loading a.vrn ErrNo=1407"},
        FormatCase{"integers_between_literals", "Vorn% Rel %.% Format", {2001, 1, 0}, "Vorn2001 Rel 1.0 Format"},
        FormatCase{"negative_integer", "% left", {-5}, "-5 left"},
        FormatCase{"largest_integers", "% %", {INT_MIN, 4294967295u}, "-2147483648 4294967295"},
        FormatCase{"integer_at_the_end", "x%", {3}, "x3"},
        FormatCase{"percent_sign", "100%% of %s", {"it"}, "100% of it"},
        FormatCase{"percent_sign_without_args", "50%%", {}, "50%"},
        FormatCase{"empty_argument_gives_fixed_text", "No links to object%s", {""}, "No links to object"},
        FormatCase{"text_ends_at_placeholder_without_argument", "a %s b %s c", {"x"}, "a x b "},
        FormatCase{"integer_placeholder_without_argument", "Must be % to %", {1}, "Must be 1 to "},
        FormatCase{"extra_arguments_are_not_shown", "plain text", {"x", 5}, "plain text"},
        FormatCase{"argument_is_not_expanded", "<%s>", {kPercentArg}, "<%s and % and %%>"},
        FormatCase{"integer_fills_string_placeholder", "ErrNo %s", {12}, "ErrNo 12"},
        FormatCase{"string_fills_integer_placeholder", "n=%", {"seven"}, "n=seven"},
        FormatCase{"letter_after_integer_mark_is_literal", "%d", {7}, "7d"},
        FormatCase{"bytes_pass_unchanged", "%s\xE9", {kHighBytes}, "\xE4\xF6\xFC \x80\xE9"},
        FormatCase{"empty_format", "", {"x"}, ""},
        FormatCase{"whole_real_has_no_point", "n = %\n", {12.0}, "n = 12\n"},
        FormatCase{"real_keeps_ten_decimals", "%", {1.0 / 3.0}, "0.3333333333"},
        FormatCase{"negative_real", "%", {-2.5}, "-2.5"},
        FormatCase{"real_with_precision_left_aligned", "r = %-6.2\n", {2.4}, "r = 2.40  \n"},
        FormatCase{"real_rounded_to_precision", "[%-6.2]", {5.5}, "[5.50  ]"},
        FormatCase{"real_right_aligned_in_width", "[%8.1]", {3.26}, "[     3.3]"},
        FormatCase{"real_longer_than_width", "[%-2.2]", {1234.5}, "[1234.50]"},
        FormatCase{"integer_keeps_a_following_dash", "%-6.2", {7}, "7-6.2"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The appending form must keep what the string already holds, here "A: ", and otherwise give the
// same text as util_format.
TEST(Format, InitializerListAndAppendAgree) {
    std::string out = "A: ";
    util_format_append(out, "%s=%", {"key", 42});
    EXPECT_EQ(out, "A: key=42");
    EXPECT_EQ(util_format("%s=%", {"key", 42}), "key=42");
}

// The temporaries live until the end of the full expression, so arguments may refer to them during
// the call but must not be kept afterwards. Forty characters exceed the small-string buffers of
// the common standard libraries, so the second string has its text on the heap.
TEST(Format, TemporaryStringArgumentsLiveThroughTheCall) {
    auto make = [](int n) { return std::string(size_t(n), 'x'); };
    EXPECT_EQ(util_format("[%s|%s]", {make(3), make(40)}), "[xxx|" + std::string(40, 'x') + "]");
}

}  // namespace
}  // namespace vp
