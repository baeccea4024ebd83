/*
 * Builds a small document and checks that its objects become text lines in stored order, and that
 * an object's id leads back to its line's position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/document.h"
#include "store/object_lines.h"
#include "util/strings.h"
#include "object_builder.h"

namespace vp {
namespace {

using Strings = std::vector<std::string>;

JRec lines_object(uint16_t id, std::string label) { return test::object(id).label(std::move(label)).level(0); }

TEST(ObjectLines, LinesOfDocumentAndIndex) {
    Document d;
    EXPECT_TRUE(util_object_lines(d).empty());
    // The ids 3, 9, 4 are out of numeric order, so sorting by id would put Gamma second and fail
    // the checks.
    d.j.append(lines_object(3, "Alpha"));
    d.j.append(lines_object(9, "Beta"));
    d.j.append(lines_object(4, "Gamma"));
    Strings lines = util_object_lines(d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], util_object_line_of("Alpha", 3));
    EXPECT_EQ(lines[2], util_object_line_of("Gamma", 4));

    EXPECT_EQ(util_object_line_index(d, 4, lines), 2);
    EXPECT_EQ(util_object_line_index(d, 9, lines), 1);
    // An id that no object has gives 0, which is also the first line's position, so 0 alone
    // doesn't prove a match.
    EXPECT_EQ(util_object_line_index(d, 0, lines), 0);
    EXPECT_EQ(util_object_line_index(d, 77, lines), 0);
    // Object 4 exists, but the list passed holds only Alpha's line, so the answer is 0, not its
    // document position 2.
    EXPECT_EQ(util_object_line_index(d, 4, {lines[0]}), 0);
}

}  // namespace
}  // namespace vp
