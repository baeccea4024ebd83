#include <gtest/gtest.h>

#include <vector>

#include "output/print_layout.h"

namespace vp {
namespace {

TEST(PrintLayout, EachLayoutHasItsPageCount) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 9}, {5, 0}, {-1, 0}};
    for (const auto& [layout, pages] : cases) EXPECT_EQ(print_page_count(layout), pages) << layout;
}

TEST(PrintLayout, EachPartShowsItsPieceOfTheFrame) {
    struct Case {
        int32_t layout, part;
        PartPlacement at;
    };
    const std::vector<Case> cases = {
        {0, 1, {1, 0.5, 0.5}},   // the whole frame
        {1, 1, {1, 1.0, 0.5}},   // left half: the frame's centre on the page's right edge
        {1, 2, {1, 0.0, 0.5}},   // right half
        {2, 1, {1, 0.5, 1.0}},   // top half
        {3, 1, {2, 1.0, 1.0}},   // top-left quarter, twice as large
        {3, 4, {2, 0.0, 0.0}},   // bottom-right quarter
        {4, 1, {3, 1.5, 1.5}},   // top-left ninth, three times as large
        {4, 5, {3, 0.5, 0.5}},   // the centre
        {4, 9, {3, -0.5, -0.5}}, // bottom-right ninth
    };
    for (const Case& c : cases) EXPECT_EQ(print_part_placement(c.layout, c.part), c.at) << c.layout << "/" << c.part;
}

TEST(PrintLayout, CopiesFollowOneAnotherEachWithAllItsPages) {
    const std::vector<PrintedPage> pages = print_pages(2, 1);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], (PrintedPage{1, 1, {1, 1.0, 0.5}}));
    EXPECT_EQ(pages[1], (PrintedPage{1, 2, {1, 0.0, 0.5}}));
    EXPECT_EQ(pages[2], (PrintedPage{2, 1, {1, 1.0, 0.5}}));
    EXPECT_EQ(pages[3], (PrintedPage{2, 2, {1, 0.0, 0.5}}));
}

TEST(PrintLayout, CopiesAreClampedToTheDialogsRange) {
    EXPECT_EQ(print_pages(0, 0).size(), 1u);
    EXPECT_EQ(print_pages(80, 0).size(), 50u);
    EXPECT_EQ(print_pages(3, 4).size(), 27u);
}

}  // namespace
}  // namespace vp
