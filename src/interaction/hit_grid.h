// The uniform grid that narrows the hit test: every item that the test could
// find is entered, by its position in the table the test scans, into the
// cells of a box that holds every point at which the test can answer it.
// A point's candidates are then the items of its cell, in table order, and
// the test runs on them alone with the same result as on the whole table.
// Items whose box would cover a great many cells (or has no bound) are kept
// in a list of their own that every point's candidates include. An item
// that lies along a path (a long link) can be entered by the segments of
// the path with a tolerance, and small boxes besides: it is then entered
// only into the cells its segments pass near, however long they are.
//
// After an edit the grid is updated, not rebuilt: an item given again with
// `update` (its new place, or none when it went) leaves the cells it was
// laid out in and is kept in a short list of changed items, tested by its
// box; once that list grows long the owner lays the grid out again.
//
// A grid of many items can be laid out in turns (finish_some), between
// which the program takes its events; until the last turn it answers
// nothing, and its owner tests the items without it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vp {

// A box of points, bounds included; left <= right and bottom <= top.
struct GridBox {
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    // The box that holds both.
    GridBox joined(const GridBox& o) const;
    // Grown by d on every side.
    GridBox widened(int64_t d) const { return {left - d, bottom - d, right + d, top + d}; }
    static GridBox around(int64_t x, int64_t y, int64_t d) { return {x - d, y - d, x + d, y + d}; }
    static GridBox spanning(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
};

// A piece of a path: every point within `tolerance` of the segment (in
// either coordinate) is entered.
struct GridSegment {
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int64_t tolerance = 0;
};

// Where a test can succeed: within a box, and besides on the whole level line
// of one Y (a line test over a level line of no length), or anywhere.
struct HitReach {
    GridBox box;
    std::optional<int64_t> row;
    bool everywhere = false;
};

class HitGrid {
public:
    // Starts a grid for items numbered from 0 in table order. Each item is
    // then added once, in that order, with its box (add) or as a candidate
    // everywhere (add_everywhere); items that can never be hit are skipped.
    void begin();
    void add(uint32_t item, const GridBox& box);
    void add(uint32_t item, const HitReach& reach);
    void add_everywhere(uint32_t item);
    // An item found near its segments or within its boxes, and nowhere
    // outside `bounds` (which holds them all).
    void add_path(uint32_t item, const GridBox& bounds, std::vector<GridSegment> segments, std::vector<GridBox> boxes);
    // Lays the grid out over what was added.
    void finish();
    // The same in turns: takes at most `count` of the added items a step
    // further; true once the grid is laid out. No item is added meanwhile.
    bool finish_some(size_t count);

    // The candidates at (x, y), ascending, replacing out's contents.
    void candidates(int64_t x, int64_t y, std::vector<uint32_t>& out) const;

    // Gives an item a new place (or none) after the grid was laid out; an
    // item along a path is given by the box that holds its path.
    void update(uint32_t item, const std::optional<HitReach>& reach);
    // How many items were updated since the grid was laid out.
    size_t updated() const { return changed_.size(); }

private:
    struct Entry {
        uint32_t item;
        GridBox box;
        int32_t path = -1;  // into paths_, for an item along a path
    };
    struct Path {
        std::vector<GridSegment> segments;
        std::vector<GridBox> boxes;
    };
    // The cells of a path entry, ascending and each once; false when they
    // would be too many.
    bool path_cells(const Entry& e, std::vector<uint32_t>& cells) const;
    std::vector<Entry> entries_;
    std::vector<Path> paths_;
    std::vector<uint32_t> everywhere_;
    std::vector<std::pair<int64_t, uint32_t>> level_lines_;  // (Y, item), sorted
    int64_t origin_x_ = 0, origin_y_ = 0, cell_ = 1;
    int64_t columns_ = 0, rows_ = 0;
    std::vector<uint32_t> starts_;  // per cell, into items_; one more than the cells
    std::vector<uint32_t> items_;
    // The items updated since the grid was laid out, ascending, each with
    // its new place (none when it can no longer be hit); the cells and lists
    // above no longer answer for them.
    struct Changed {
        uint32_t item;
        std::optional<HitReach> reach;
    };
    std::vector<Changed> changed_;
    bool is_changed(uint32_t item) const;
    // Where laying the grid out has come to: counting the cells of the
    // entries from `next_`, then filling them in; the cells of the items
    // along paths are found once for both.
    enum class Step { none, count, fill };
    Step step_ = Step::none;
    size_t next_ = 0;
    std::vector<std::vector<uint32_t>> path_cells_of_;
    std::vector<bool> path_everywhere_;
    std::vector<uint32_t> fill_;
    void lay_out_cells();
    void count_cells(const Entry& e);
    void fill_cells(const Entry& e);
    void done();
    // Back to no layout under way, its working lists freed.
    void forget_steps();
};

}  // namespace vp
