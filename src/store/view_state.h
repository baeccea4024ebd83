// The view state: work lists and single records that the view, interaction,
// marking and sequence code keep beside the document, the id counters, and
// the built-in tables they look things up in. Never saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/fact_table.h"
#include "store/records.h"

namespace vp {

// branch_: one child of the cluster being laid out, with its sort key (the
// bearing as three digits followed by the child id).
struct BranchRec {
    uint16_t child_id = 0;
    int32_t x = 0, y = 0;
    std::string key;
    friend bool operator==(const BranchRec&, const BranchRec&) = default;
};

// bumping_: a token left by an auto-scroll step.
struct BumpingRec {
    friend bool operator==(const BumpingRec&, const BumpingRec&) = default;
};

// cursor0_: the cursor now set on the view window.
struct CursorRec {
    int32_t cursor_no = 0;
    friend bool operator==(const CursorRec&, const CursorRec&) = default;
};

// distr_: one marked object of the Distribute command with its sort key.
struct DistrRec {
    uint16_t id = 0;
    int32_t x = 0, y = 0, key = 0;
    friend bool operator==(const DistrRec&, const DistrRec&) = default;
};

// drag_: the mouse gesture in progress.
struct DragRec {
    int32_t kind = 0, hit = 0;
    uint16_t id1 = 0, id2 = 0;
    int32_t extra = 0;
    int32_t l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    int32_t l2 = 0, t2 = 0, r2 = 0, b2 = 0;
    int32_t x = 0, y = 0;
    friend bool operator==(const DragRec&, const DragRec&) = default;
};

// numbering_: the outline numbering state of a numbered export.
struct NumberingRec {
    int32_t depth = -1;
    std::vector<int32_t> counters;
    friend bool operator==(const NumberingRec&, const NumberingRec&) = default;
};

// prev_lev_: the place the view had on a level when it left it.
struct PrevLevelRec {
    int32_t level = 0, x = 0, y = 0;
    friend bool operator==(const PrevLevelRec&, const PrevLevelRec&) = default;
};

// ref1_, ref2_: the last object and shape id handed out.
struct RefRec {
    uint16_t id = 0;
    friend bool operator==(const RefRec&, const RefRec&) = default;
};

// timer_: the view's backup timer.
struct TimerRec {
    int32_t timer_id = 0;
    friend bool operator==(const TimerRec&, const TimerRec&) = default;
};

// transform_ref_: the id a pasted object had and the id it received.
struct TransformRefRec {
    uint16_t old_id = 0, new_id = 0;
    friend bool operator==(const TransformRefRec&, const TransformRefRec&) = default;
};

struct ViewState {
    FactTable<BranchRec> branch;
    FactTable<BumpingRec> bumping;
    FactTable<CursorRec> cursor0{FactKind::single};
    FactTable<DistrRec> distr;
    FactTable<DragRec> drag{FactKind::single};
    FactTable<NumberingRec> numbering{FactKind::single};
    FactTable<PrevLevelRec> prev_lev;
    FactTable<RefRec> ref1{FactKind::single};
    FactTable<RefRec> ref2{FactKind::single};
    // The generation of the object and shape tables when every id was last
    // found in use: until the table changes, no id is free.
    uint64_t objects_full_at = 0;
    uint64_t shapes_full_at = 0;
    FactTable<TimerRec> timer{FactKind::single};
    FactTable<TransformRefRec> transform_ref{FactKind::many, [](const TransformRefRec& r) { return uint64_t(r.old_id); }};

    // The cursor record starts as 0, so that the first request for any
    // real cursor sets it.
    ViewState() { cursor0.append(CursorRec{0}); }
};

// The built-in tables of the view state.

// cursor_para_: cursor and status text for what lies under the pointer.
struct CursorPara {
    int hit_code, cursor_no, status_text;
};
inline constexpr std::array<CursorPara, 11> cursor_para_table{{
    {56, 11119, 11},  // a point
    {12, 11123, 2},   // an object
    {10, 11125, 1},   // an object with an action
    {11, 11122, 3},   // a link's line
    {15, 11115, 14},  // a link's start
    {16, 11115, 14},  // a link's end
    {14, 11117, 12},  // a link's label
    {50, 11127, 10},  // nothing
    {57, 11118, 13},  // the edge zone
    {54, 11124, 5},   // an object without an action
    {13, 11120, 7},   // a shape
}};

// cursor_para2_: cursors over the resize handles 1..9.
struct CursorPara2 {
    int handle, cursor_no1, cursor_no2;
};
inline constexpr std::array<CursorPara2, 9> cursor_para2_table{{
    {1, 8, 6}, {2, 7, 7}, {3, 6, 8}, {4, 9, 9}, {5, 8, 6},
    {6, 7, 7}, {7, 6, 8}, {8, 9, 9}, {9, 11118, 11118},
}};

// ellipse_or_circle_: vertical scale of the ring cluster layouts.
struct EllipseOrCircle {
    int cluster_code, factor;
};
inline constexpr std::array<EllipseOrCircle, 3> ellipse_or_circle_table{{{1, 2}, {2, 1}, {7, 1}}};

// key_to_sbar_: what the arrow keys and Enter do in the view.
struct KeyToSbar {
    int key, field, code;
    uint32_t mouse_flags;
    int dx, dy;
};
inline constexpr std::array<KeyToSbar, 5> key_to_sbar_table{{
    {304, 0, 1, 1, -4, 0},  // Left
    {303, 0, 2, 1, 4, 0},   // Right
    {301, 1, 1, 1, 0, -4},  // Up
    {302, 1, 2, 1, 0, 4},   // Down
    {13, 0, 0, 2, 0, 0},    // Enter
}};

// link_rot_: bending direction of the two curved link routes.
struct LinkRot {
    int route, sign;
};
inline constexpr std::array<LinkRot, 2> link_rot_table{{{5, 1}, {6, -1}}};

// seq_dir_: sort weights of the sequence directions.
struct SeqDir {
    int direction, dx, dy;
};
inline constexpr std::array<SeqDir, 9> seq_dir_table{{
    {0, -1, 1}, {1, 1, 1}, {2, 1, -1}, {3, -1, -1}, {4, -1, 0},
    {5, 1, 0}, {6, 0, 1}, {7, 0, -1}, {8, 0, 0},
}};

}  // namespace vp
