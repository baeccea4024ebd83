// The file chooser's filters as the dialog applies them.
#include <gtest/gtest.h>

#include "platform/choosers.h"

namespace vp {
namespace {

// A description without its pattern would be taken as the patterns
// themselves ("Richtext" and "file"), and the chooser would list no file.
TEST(Choosers, AFilterShowsAndAppliesItsPattern) {
    struct Case {
        const char *description, *pattern, *filter;
    };
    for (const Case c : {Case{"Richtext file", "*.rtf", "Richtext file (*.rtf)"},
                         Case{"Vorn Files", "*.vrn", "Vorn Files (*.vrn)"},
                         Case{"Vorn Files(*.vrn)", "*.vrn", "Vorn Files(*.vrn)"},
                         Case{"*.txt", "*.txt", "*.txt"}})
        EXPECT_EQ(choosers_name_filter(c.description, c.pattern), c.filter) << c.description;
}

}  // namespace
}  // namespace vp
