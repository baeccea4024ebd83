/*
 * Keeps the placement of every part in one fixed table and lists the pages copy by copy from it.
 * print_pages takes the number of parts from print_page_count and asks print_part_placement for
 * each, so a layout needs a table row for every part up to its count; a part without one would
 * print as the whole frame.
 */
#include "output/print_layout.h"

#include <algorithm>
#include <array>

namespace vp {

namespace {

// Part 1 of layout 3 doubles the frame and puts its centre on the page's bottom right corner, so
// the page shows the top left quarter.
struct PartRow {
    int32_t layout;
    int32_t part;
    PartPlacement placement;
};

// Per layout and part: the enlargement and where the frame's centre lands.
constexpr std::array<PartRow, 18> part_rows{{
    {0, 1, {1, 0.5, 0.5}},
    {1, 1, {1, 1.0, 0.5}},  {1, 2, {1, 0.0, 0.5}},
    {2, 1, {1, 0.5, 1.0}},  {2, 2, {1, 0.5, 0.0}},
    {3, 1, {2, 1.0, 1.0}},  {3, 2, {2, 0.0, 1.0}},  {3, 3, {2, 1.0, 0.0}},  {3, 4, {2, 0.0, 0.0}},
    {4, 1, {3, 1.5, 1.5}},  {4, 2, {3, 0.5, 1.5}},  {4, 3, {3, -0.5, 1.5}},
    {4, 4, {3, 1.5, 0.5}},  {4, 5, {3, 0.5, 0.5}},  {4, 6, {3, -0.5, 0.5}},
    {4, 7, {3, 1.5, -0.5}}, {4, 8, {3, 0.5, -0.5}}, {4, 9, {3, -0.5, -0.5}},
}};

}  // namespace

int32_t print_page_count(int32_t layout) {
    static constexpr std::array<int32_t, 5> counts{1, 2, 2, 4, 9};
    if (layout < 0 || layout >= int32_t(counts.size())) return 0;
    return counts[size_t(layout)];
}

PartPlacement print_part_placement(int32_t layout, int32_t part) {
    for (const PartRow& r : part_rows)
        if (r.layout == layout && r.part == part) return r.placement;
    return {};
}

std::vector<PrintedPage> print_pages(int32_t copies, int32_t layout) {
    // An unknown layout gives 0 parts and so an empty list, however many copies are asked for.
    const int32_t n = print_page_count(layout);
    copies = std::clamp(copies, 1, print_max_copies);
    std::vector<PrintedPage> pages;
    for (int32_t copy = 1; copy <= copies; ++copy)
        for (int32_t part = 1; part <= n; ++part) pages.push_back({copy, part, print_part_placement(layout, part)});
    return pages;
}

}  // namespace vp
