/*
 * Narrows a hit test to the few items that may lie near a point, by laying square cells over the
 * items' boxes. After begin, items are added, and finish, or finish_some called until it answers
 * true, counts and then fills one flat item list divided by cell. Items covering too many cells go
 * to a list that applies at every point, and level lines also to a list sorted by row. candidates
 * merges these sources, and update overrides single items without a rebuild.
 */
#include "interaction/hit_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vp {

namespace {

// An item whose box covers more cells than this is a candidate everywhere:
// entering it cell by cell would cost more than testing it at every point.
constexpr int64_t cells_per_item_max = 64;
// The grid has at most this many cells on a side.
constexpr int64_t side_max = 2048;
// An item along a path is entered into at most this many cells.
constexpr size_t cells_per_path_max = 8192;

// The square cells of a grid laid over a box.
struct CellLayout {
    // cell is the side length in diagram units; the origin is the left bottom corner of the box
    // covered, so column and row numbers start at 0 there.
    int64_t cell, origin_x, origin_y, columns, rows;

    // The columns and rows a box covers; false when they are more than an
    // item is entered into.
    bool span(const GridBox& b, int64_t& c0, int64_t& c1, int64_t& r0, int64_t& r1) const {
        // The box must lie on the grid: the differences are then not negative and truncation
        // rounds down. With cells of 10 from origin 0, a box from 5 to 34 covers columns 0 to 3.
        c0 = (b.left - origin_x) / cell, c1 = (b.right - origin_x) / cell;
        r0 = (b.bottom - origin_y) / cell, r1 = (b.top - origin_y) / cell;
        return (c1 - c0 + 1) * (r1 - r0 + 1) <= cells_per_item_max;
    }
};

// About two cells per item, square, at most side_max a side.
CellLayout cells_over(const GridBox& all, size_t items) {
    // Both edges belong to the box, hence the 1 added. For 100 items over 200 by 100 units the
    // side is the root of 20000 / 200, which is 10, giving 20 columns and 10 rows. The item count
    // must not be zero; finish_some returns before this when there are no entries.
    const double width = double(all.right - all.left) + 1, height = double(all.top - all.bottom) + 1;
    double cell = std::sqrt(width * height / (2.0 * double(items)));
    cell = std::max({cell, width / double(side_max), height / double(side_max), 1.0});
    const int64_t side = int64_t(std::ceil(cell));
    return {side, all.left, all.bottom, (all.right - all.left) / side + 1, (all.top - all.bottom) / side + 1};
}

}  // namespace

GridBox GridBox::joined(const GridBox& o) const {
    return {std::min(left, o.left), std::min(bottom, o.bottom), std::max(right, o.right), std::max(top, o.top)};
}

GridBox GridBox::spanning(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void HitGrid::begin() {
    entries_.clear();
    paths_.clear();
    everywhere_.clear();
    level_lines_.clear();
    starts_.clear();
    items_.clear();
    // Without columns, candidates skips the cell lookup; this also covers a grid finished with no
    // entries.
    columns_ = rows_ = 0;
    changed_.clear();
    forget_steps();
}

// Add items in ascending order: a cell lists its items in the order they were added, and the merge
// in candidates needs them sorted.
void HitGrid::add(uint32_t item, const GridBox& box) { entries_.push_back({item, box}); }

void HitGrid::add(uint32_t item, const HitReach& reach) {
    if (reach.everywhere) return add_everywhere(item);
    add(item, reach.box);
    // The row is stored ahead of the item, so sorting groups the lines by row and orders the items
    // within one.
    if (reach.row) level_lines_.push_back({*reach.row, item});
}

void HitGrid::add_everywhere(uint32_t item) { everywhere_.push_back(item); }

// Cells outside bounds are never entered, so bounds must enclose every place where the path can be
// hit.
void HitGrid::add_path(uint32_t item, const GridBox& bounds, std::vector<GridSegment> segments,
                       std::vector<GridBox> boxes) {
    // The index is taken before the path is appended, so it is the new path's own.
    entries_.push_back({item, bounds, int32_t(paths_.size())});
    paths_.push_back(Path{std::move(segments), std::move(boxes)});
}

// Gathers the cells near the path's boxes and segments, sorted and without repeats, so that the
// item enters a cell once. On false the list is incomplete and must not be used.
bool HitGrid::path_cells(const Entry& e, std::vector<uint32_t>& cells) const {
    cells.clear();
    const Path& path = paths_[size_t(e.path)];
    // Every cell is clipped to the entry's bounds, which lie on the grid.
    const int64_t c_lo = (e.box.left - origin_x_) / cell_, c_hi = (e.box.right - origin_x_) / cell_;
    const int64_t r_lo = (e.box.bottom - origin_y_) / cell_, r_hi = (e.box.top - origin_y_) / cell_;
    auto put_rows = [&](int64_t c, int64_t y_lo, int64_t y_hi) {
        const int64_t r0 = std::max(r_lo, (std::max(y_lo, e.box.bottom) - origin_y_) / cell_);
        const int64_t r1 = std::min(r_hi, (std::min(y_hi, e.box.top) - origin_y_) / cell_);
        for (int64_t r = r0; r <= r1; ++r) {
            // Repeats count toward the limit too, since they are removed only at the end.
            if (cells.size() >= cells_per_path_max) return false;
            // The number fits 32 bits, as a grid has at most 2048 by 2048 cells.
            cells.push_back(uint32_t(r * columns_ + c));
        }
        return true;
    };
    for (const GridBox& b : path.boxes) {
        const int64_t c0 = std::max(c_lo, (std::max(b.left, e.box.left) - origin_x_) / cell_);
        const int64_t c1 = std::min(c_hi, (std::min(b.right, e.box.right) - origin_x_) / cell_);
        for (int64_t c = c0; c <= c1; ++c)
            if (!put_rows(c, b.bottom, b.top)) return false;
    }
    for (const GridSegment& s : path.segments) {
        const int64_t t = s.tolerance;
        const int64_t sx0 = std::min(s.x1, s.x2), sx1 = std::max(s.x1, s.x2);
        const int64_t c0 = std::max(c_lo, (std::max(sx0 - t, e.box.left) - origin_x_) / cell_);
        const int64_t c1 = std::min(c_hi, (std::min(sx1 + t, e.box.right) - origin_x_) / cell_);
        for (int64_t c = c0; c <= c1; ++c) {
            // A point of the column near the segment is near a point of the
            // segment whose X lies within the tolerance of the column.
            const int64_t x_lo = std::max(sx0, origin_x_ + c * cell_ - t);
            // With cells of 10 from origin 0, column 2 covers 20 to 29; a tolerance of 6 widens
            // that to 14 to 35, cut to the segment's own ends.
            const int64_t x_hi = std::min(sx1, origin_x_ + (c + 1) * cell_ - 1 + t);
            int64_t y_lo, y_hi;
            // An upright segment has no slope to divide by, so its whole height is taken.
            if (s.x1 == s.x2) {
                y_lo = std::min(s.y1, s.y2), y_hi = std::max(s.y1, s.y2);
            } else {
                const double slope = double(s.y2 - s.y1) / double(s.x2 - s.x1);
                const double ya = double(s.y1) + slope * double(x_lo - s.x1);
                const double yb = double(s.y1) + slope * double(x_hi - s.x1);
                // A straight line has its extremes at the two ends of the range; rounding outward
                // keeps a cell it barely touches.
                y_lo = int64_t(std::floor(std::min(ya, yb))), y_hi = int64_t(std::ceil(std::max(ya, yb)));
            }
            if (!put_rows(c, y_lo - t, y_hi + t)) return false;
        }
    }
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return true;
}

void HitGrid::finish() {
    while (!finish_some(SIZE_MAX)) {
    }
}

// Counted, then filled: one flat list of items, cell after cell.
bool HitGrid::finish_some(size_t count) {
    // step_ and next_ hold the place between calls, and count is shared by both passes. With 3
    // entries and a count of 2, the first call counts two, the second counts one and fills one,
    // and the third fills two and answers true. Until then nothing may be added and candidates
    // must not be asked.
    if (step_ == Step::none) {
        std::sort(level_lines_.begin(), level_lines_.end());
        if (entries_.empty()) {
            std::sort(everywhere_.begin(), everywhere_.end());
            return true;
        }
        lay_out_cells();
    }
    for (; step_ == Step::count && next_ < entries_.size() && count > 0; ++next_, --count) count_cells(entries_[next_]);
    if (step_ == Step::count && next_ == entries_.size()) {
        // Counts sit one place above their cell, so the running sum turns them into start
        // positions: 0, 2, 0, 3 becomes 0, 2, 2, 5, and cell 2 owns items 2 to 4.
        for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        items_.resize(starts_.back());
        // The write positions are a copy, because candidates still needs the starts unmoved.
        fill_.assign(starts_.begin(), starts_.end() - 1);
        step_ = Step::fill;
        next_ = 0;
    }
    for (; step_ == Step::fill && next_ < entries_.size() && count > 0; ++next_, --count) fill_cells(entries_[next_]);
    if (step_ != Step::fill || next_ < entries_.size()) return false;
    done();
    return true;
}

void HitGrid::lay_out_cells() {
    GridBox all = entries_.front().box;
    for (const Entry& e : entries_) all = all.joined(e.box);
    const CellLayout grid = cells_over(all, entries_.size());
    cell_ = grid.cell;
    origin_x_ = grid.origin_x;
    origin_y_ = grid.origin_y;
    columns_ = grid.columns;
    rows_ = grid.rows;
    // The extra element gives the last cell an end.
    starts_.assign(size_t(columns_ * rows_) + 1, 0);
    path_cells_of_.assign(paths_.size(), {});
    path_everywhere_.assign(paths_.size(), false);
    step_ = Step::count;
    next_ = 0;
}

// An item whose path passes too many cells is a candidate everywhere.
void HitGrid::count_cells(const Entry& e) {
    // The cells found are kept for the fill pass, which would otherwise have to trace the path
    // again.
    if (e.path >= 0) {
        std::vector<uint32_t>& cells = path_cells_of_[size_t(e.path)];
        if (!path_cells(e, cells)) {
            path_everywhere_[size_t(e.path)] = true;
            return;
        }
        for (uint32_t cell : cells) ++starts_[size_t(cell) + 1];
        return;
    }
    const CellLayout grid{cell_, origin_x_, origin_y_, columns_, rows_};
    int64_t c0, c1, r0, r1;
    if (!grid.span(e.box, c0, c1, r0, r1)) return;
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) ++starts_[size_t(r * columns_ + c) + 1];
}

// Must choose between cells and everywhere_ exactly as count_cells did, with the same layout, or
// the items would not match the slots reserved for them.
void HitGrid::fill_cells(const Entry& e) {
    if (e.path >= 0) {
        if (path_everywhere_[size_t(e.path)]) everywhere_.push_back(e.item);
        else
            for (uint32_t cell : path_cells_of_[size_t(e.path)]) items_[fill_[cell]++] = e.item;
        return;
    }
    const CellLayout grid{cell_, origin_x_, origin_y_, columns_, rows_};
    int64_t c0, c1, r0, r1;
    if (!grid.span(e.box, c0, c1, r0, r1)) {
        everywhere_.push_back(e.item);
        return;
    }
    for (int64_t r = r0; r <= r1; ++r)
        for (int64_t c = c0; c <= c1; ++c) items_[fill_[size_t(r * columns_ + c)]++] = e.item;
}

void HitGrid::done() {
    // The fill pass appended to this list, so it can be sorted only now; candidates merges it as a
    // sorted range.
    std::sort(everywhere_.begin(), everywhere_.end());
    entries_.clear();
    entries_.shrink_to_fit();
    paths_.clear();
    paths_.shrink_to_fit();
    forget_steps();
}

// Also called by begin, so a build left halfway is dropped and the next finish_some lays out the
// cells anew.
void HitGrid::forget_steps() {
    path_cells_of_ = {};
    path_everywhere_ = {};
    fill_ = {};
    step_ = Step::none;
    next_ = 0;
}

bool HitGrid::is_changed(uint32_t item) const {
    const auto at = std::lower_bound(changed_.begin(), changed_.end(), item,
                                     [](const Changed& c, uint32_t i) { return c.item < i; });
    return at != changed_.end() && at->item == item;
}

// An empty reach removes the item from the answers, and a later update replaces an earlier one.
// The list stays sorted by item for the binary search and the merge; candidates walks all of it,
// so each changed item adds to the cost of a query.
void HitGrid::update(uint32_t item, const std::optional<HitReach>& reach) {
    const auto at = std::lower_bound(changed_.begin(), changed_.end(), item,
                                     [](const Changed& c, uint32_t i) { return c.item < i; });
    if (at != changed_.end() && at->item == item) at->reach = reach;
    else changed_.insert(at, Changed{item, reach});
}

void HitGrid::candidates(int64_t x, int64_t y, std::vector<uint32_t>& out) const {
    out.clear();
    const uint32_t* first = nullptr;
    const uint32_t* last = nullptr;
    // Points left of or below the origin are refused before dividing: with cells of 10, -3 would
    // truncate to column 0.
    if (columns_ > 0 && x >= origin_x_ && y >= origin_y_) {
        const int64_t c = (x - origin_x_) / cell_, r = (y - origin_y_) / cell_;
        if (c < columns_ && r < rows_) {
            const size_t cell = size_t(r * columns_ + c);
            first = items_.data() + starts_[cell];
            last = items_.data() + starts_[cell + 1];
        }
    }
    const auto row_first = std::lower_bound(level_lines_.begin(), level_lines_.end(), std::pair<int64_t, uint32_t>{y, 0});
    auto row_last = row_first;
    while (row_last != level_lines_.end() && row_last->first == y) ++row_last;
    // With no other source to merge, the cell's slice is the answer as it stands; outside the grid
    // both pointers are null and the answer is empty.
    if (everywhere_.empty() && row_first == row_last && changed_.empty()) {
        out.assign(first, last);
        return;
    }
    out.reserve(size_t(last - first) + everywhere_.size() + size_t(row_last - row_first));
    // Each step keeps out sorted, which the next merge and the final removal of repeats rely on. A
    // cell with 2 and 5, 3 everywhere and 5 on the row give 2, 3, 5, 5, and then 2, 3, 5.
    std::merge(first, last, everywhere_.begin(), everywhere_.end(), std::back_inserter(out));
    if (row_first != row_last) {
        const size_t mid = out.size();
        for (auto r = row_first; r != row_last; ++r) out.push_back(r->second);
        std::inplace_merge(out.begin(), out.begin() + std::ptrdiff_t(mid), out.end());
    }
    if (!changed_.empty()) {
        // The changed items answer by their new places alone.
        std::erase_if(out, [&](uint32_t item) { return is_changed(item); });
        const size_t mid = out.size();
        for (const Changed& c : changed_) {
            if (!c.reach) continue;
            const HitReach& r = *c.reach;
            const bool near = r.everywhere || (r.row && *r.row == y) ||
                              (x >= r.box.left && x <= r.box.right && y >= r.box.bottom && y <= r.box.top);
            if (near) out.push_back(c.item);
        }
        std::inplace_merge(out.begin(), out.begin() + std::ptrdiff_t(mid), out.end());
    }
    // An item may be both in the cell and on the row.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace vp
