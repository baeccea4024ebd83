// The pages a print makes: each layout spreads the frame over 1, 2, 2, 4 or
// 9 pages, numbered row by row from the top; each page shows its part of the
// frame enlarged 1, 2 or 3 times with the frame's centre at a fixed point of
// the page.
#pragma once

#include <cstdint>
#include <vector>

namespace vp {

// Where a page shows the frame: the enlargement and the page point (in
// fractions of the page's width and height from its top left) on which the
// frame's centre lies.
struct PartPlacement {
    int32_t magnification = 1;
    double x_shift = 0.5;
    double y_shift = 0.5;
    friend bool operator==(const PartPlacement&, const PartPlacement&) = default;
};

// The pages of a layout (0 "1x1" .. 4 "3x3"); 0 for any other number.
int32_t print_page_count(int32_t layout);

// The placement of part (from 1) of a layout; the whole frame on one page
// for a part or layout out of range.
PartPlacement print_part_placement(int32_t layout, int32_t part);

// One printed page: which copy (from 1), which part (from 1) and where it
// shows the frame.
struct PrintedPage {
    int32_t copy = 1;
    int32_t part = 1;
    PartPlacement placement;
    friend bool operator==(const PrintedPage&, const PrintedPage&) = default;
};

// Every page of a print in the order it is printed: copy 1 pages 1..N, then
// copy 2, and so on. Copies are clamped to 1..50.
std::vector<PrintedPage> print_pages(int32_t copies, int32_t layout);

inline constexpr int32_t print_max_copies = 50;

}  // namespace vp
