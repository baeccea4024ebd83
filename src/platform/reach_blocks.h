// The records of a laid-out table (a DrawnTable) that meet the visible area
// of a paint, found without testing every record: the slots are taken in
// blocks of consecutive slots, each with the box that holds the reach of its
// records, and a paint visits only the records of the blocks whose box meets
// the visible area. Records laid out one after another usually lie near one
// another, so a paint of part of a large diagram visits a few blocks.
//
// A block holds the slots whose numbers share their quotient by the block
// size, so that a block keeps its slots whichever records are added before
// or behind the others. The boxes follow the table's changes since they
// were taken (its changed slots tell): a record added or replaced grows its
// block's box (records added in front of the first block get blocks of
// their own in front), an erased one leaves it as it is (a box that holds
// more than its records only costs a visit). So an edit of a large diagram
// (and its undo, which puts records back in front) costs the boxes as much
// as the records it changed; they are taken again whole only when the table
// was emptied or the changes outnumber the blocks. The records are visited
// in drawing order (ascending slots).
//
// A block joins the bounds of its records: boxes (ReachBlocks), or bounds
// of another kind that a paint turns into boxes only when it asks
// (BoundBlocks), such as the places of objects with what their labels can
// add at the scale the paint draws at, so that one set of blocks serves a
// paint at every scale. A record whose reach is unknown (unbounded) is not
// joined: its block keeps its slot apart, and a paint visits it whether or
// not the block's box meets the visible area, so that one such record does
// not have its whole block visited by every paint.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw_context.h"
#include "platform/drawn_table.h"
#include "platform/mapping.h"

namespace vp {

// The bound of records as a box they reach (corners in any order), joined
// into the box that holds them all; unbounded once one of them can reach
// anywhere.
struct BoxReach {
    Rct box{};  // left, top (the greater Y), right, bottom
    bool any = false;
    bool unbounded = false;

    static BoxReach of(const std::optional<Rct>& r) {
        BoxReach b;
        b.any = true;
        if (!r) b.unbounded = true;
        else b.box = Rct{std::min(r->left, r->right), std::max(r->top, r->bottom), std::max(r->left, r->right),
                         std::min(r->top, r->bottom)};
        return b;
    }
    bool empty() const { return !any; }
    void join(const BoxReach& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        unbounded = unbounded || o.unbounded;
        box = union_box(box, o.box);
    }
    std::optional<Rct> reach() const { return unbounded ? std::nullopt : std::optional<Rct>(box); }
};

// A bound of records at every scale (Bound) with the boxes they reached
// where they were laid out, joined while they were all laid out at one
// scale: a paint at that scale takes the tighter box of the two.
template <class Bound>
struct LaidOutBound {
    Bound bound;
    BoxReach laid;
    uint64_t scale = 0;
    bool mixed = false;  // laid out at more than one scale
    bool unbounded = false;

    bool empty() const { return bound.empty(); }
    void join(const LaidOutBound& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        bound.join(o.bound);
        laid.join(o.laid);
        mixed = mixed || o.mixed || o.scale != scale;
        unbounded = unbounded || o.unbounded;
    }
    // The box at scale `now`, box_of(bound) answering the bound's there.
    template <class BoxOf>
    std::optional<Rct> box(uint64_t now, BoxOf box_of) const {
        if (!mixed && scale == now) return laid.reach();
        return box_of(bound);
    }
};

// Blocks of a table's slots, each with the joined bound of its records.
// Bound is default-constructed empty and has empty(), join() and
// `unbounded` (for a record of unknown reach); the paint
// gives the box of a bound (nothing: unbounded) when it asks.
template <class Bound>
class BoundBlocks {
public:
    static constexpr uint32_t block_size = 64;

    // Calls visit(record) for every live record of table that can meet the
    // visible area of dc, in drawing order: bound_of(record) answers the
    // record's bound, box_of(bound) the box the records it joins reach now,
    // and reach(record, block) the box one record reaches now (within its
    // bound's; `block` is the joined bound of its block, which it may take
    // for a first rough answer), each nothing when that is unknown (such a
    // record is always visited). The boxes of the blocks are kept for the
    // calls with the same `scale` (a number that changes whenever box_of
    // may answer otherwise). In a paint drawn in turns the records are its
    // steps, numbered by their slots: a turn starts at the first slot
    // earlier turns left and stops where its time runs out.
    template <class Record, class BoundOf, class BoxOf, class Reach, class Visit>
    void for_each_visible(const DrawnTable<Record>& table, const DrawContext& dc, BoundOf bound_of, BoxOf box_of,
                          Reach reach, Visit visit, uint64_t scale = 0) {
        if (!taken_ || generation_ != table.generation()) follow(table, bound_of);
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        const DrawContext::TurnWalk walk = dc.begin_walk(int64_t(end) - begin);
        const uint32_t from = begin + uint32_t(walk.first);
        const auto test = [&](uint32_t slot, const Bound& bound) {
            if (slot < from || !table.alive(slot)) return;
            const Record& rec = table.at_slot(slot);
            const std::optional<Rct> r = reach(rec, bound);
            if ((!r || dc.rect_visible(*r)) && dc.walk_step(walk, int64_t(slot) - begin)) visit(rec);
        };
        const size_t first = from / block_size > first_block_ ? from / block_size - first_block_ : 0;
        for (size_t b = first; b < blocks_.size() && !dc.turn_stopped(); ++b) {
            Block& block = blocks_[b];
            if (!block.box_known || block.box_scale != scale) {
                block.box = block.bound.empty() ? std::optional<Rct>(Rct{}) : box_of(block.bound);
                block.box_scale = scale;
                block.box_known = true;
            }
            const std::optional<Rct>& box = block.box;
            if (box && (block.bound.empty() || !dc.rect_visible(*box))) {
                // Only the records of unknown reach.
                for (uint32_t slot : block.unknown) test(slot, block.bound);
                continue;
            }
            const uint64_t first = (uint64_t(first_block_) + b) * block_size;
            const uint32_t from = uint32_t(std::max<uint64_t>(first, begin));
            const uint32_t to = uint32_t(std::min<uint64_t>(first + block_size, end));
            for (uint32_t slot = from; slot < to; ++slot) test(slot, block.bound);
        }
    }

private:
    template <class Record, class BoundOf>
    void follow(const DrawnTable<Record>& table, BoundOf bound_of) {
        const auto& changed = table.changed_slots();
        if (!taken_ || epoch_ != table.epoch() || changed.size() < changes_seen_ ||
            changed.size() - changes_seen_ > blocks_.size()) {
            take(table, bound_of);
            return;
        }
        span(table);
        for (size_t i = changes_seen_; i < changed.size(); ++i) {
            const uint32_t slot = changed[i];
            if (table.alive(slot)) join(slot, bound_of(table.at_slot(slot)));
        }
        changes_seen_ = changed.size();
        generation_ = table.generation();
    }

    template <class Record, class BoundOf>
    void take(const DrawnTable<Record>& table, BoundOf bound_of) {
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        blocks_.clear();
        first_block_ = begin / block_size;
        span(table);
        for (uint32_t slot = begin; slot < end; ++slot)
            if (table.alive(slot)) join(slot, bound_of(table.at_slot(slot)));
        generation_ = table.generation();
        epoch_ = table.epoch();
        changes_seen_ = table.changed_slots().size();
        taken_ = true;
    }

    // Makes the blocks cover every slot of the table, adding empty ones in
    // front and behind as records came at either end.
    template <class Record>
    void span(const DrawnTable<Record>& table) {
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        if (begin == end) return;
        const uint32_t first = begin / block_size, last = (end - 1) / block_size;
        if (first < first_block_) {
            blocks_.insert(blocks_.begin(), size_t(first_block_ - first), Block{});
            first_block_ = first;
        }
        if (size_t(last - first_block_) + 1 > blocks_.size()) blocks_.resize(size_t(last - first_block_) + 1);
    }

    // The joined bound of a block's records of known reach, and the slots of
    // those of unknown reach, ascending.
    struct Block {
        Bound bound;
        std::vector<uint32_t> unknown;
        // The box of the bound at a scale, once asked.
        std::optional<Rct> box;
        uint64_t box_scale = 0;
        bool box_known = false;
    };

    void join(uint32_t slot, const Bound& bound) {
        Block& block = blocks_[slot / block_size - first_block_];
        if (!bound.unbounded) {
            block.bound.join(bound);
            block.box_known = false;
            return;
        }
        const auto at = std::lower_bound(block.unknown.begin(), block.unknown.end(), slot);
        if (at == block.unknown.end() || *at != slot) block.unknown.insert(at, slot);
    }

    std::vector<Block> blocks_;
    uint64_t generation_ = 0;
    uint64_t epoch_ = 0;
    size_t changes_seen_ = 0;
    uint32_t first_block_ = 0;  // the number of the first block's slots over block_size
    bool taken_ = false;
};

// Blocks of records whose bound is the box they reach.
class ReachBlocks {
public:
    static constexpr uint32_t block_size = BoundBlocks<BoxReach>::block_size;

    // Calls visit(record) for every live record of table whose reach meets
    // the visible area of dc, in drawing order. reach(record) answers the
    // box the record's drawing can reach, or nothing when that is unknown
    // (such a record is always visited).
    template <class Record, class Reach, class Visit>
    void for_each_visible(const DrawnTable<Record>& table, const DrawContext& dc, Reach reach, Visit visit) {
        blocks_.for_each_visible(
            table, dc, [&](const Record& r) { return BoxReach::of(reach(r)); },
            [](const BoxReach& b) { return b.reach(); }, [&](const Record& r, const BoxReach&) { return reach(r); },
            visit);
    }

private:
    BoundBlocks<BoxReach> blocks_;
};

}  // namespace vp
