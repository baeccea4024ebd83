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
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/draw_context.h"
#include "platform/drawn_table.h"
#include "platform/mapping.h"

namespace vp {

class ReachBlocks {
public:
    static constexpr uint32_t block_size = 64;

    // Calls visit(record) for every live record of table whose reach meets
    // the visible area of dc, in drawing order. reach(record) answers the
    // box the record's drawing can reach, or nothing when that is unknown
    // (such a record is always visited).
    template <class Record, class Reach, class Visit>
    void for_each_visible(const DrawnTable<Record>& table, const DrawContext& dc, Reach reach, Visit visit) {
        if (!taken_ || generation_ != table.generation()) follow(table, reach);
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        for (size_t b = 0; b < blocks_.size(); ++b) {
            const Block& block = blocks_[b];
            if (!block.any || (!block.unbounded && !dc.rect_visible(block.box))) continue;
            const uint64_t first = (uint64_t(first_block_) + b) * block_size;
            const uint32_t from = uint32_t(std::max<uint64_t>(first, begin));
            const uint32_t to = uint32_t(std::min<uint64_t>(first + block_size, end));
            for (uint32_t slot = from; slot < to; ++slot) {
                if (!table.alive(slot)) continue;
                const Record& rec = table.at_slot(slot);
                const std::optional<Rct> r = reach(rec);
                if (!r || dc.rect_visible(*r)) visit(rec);
            }
        }
    }

private:
    struct Block {
        Rct box{};  // left, top (the greater Y), right, bottom
        bool any = false;
        bool unbounded = false;
    };

    template <class Record, class Reach>
    void follow(const DrawnTable<Record>& table, Reach reach) {
        const auto& changed = table.changed_slots();
        if (!taken_ || epoch_ != table.epoch() || changed.size() < changes_seen_ ||
            changed.size() - changes_seen_ > blocks_.size()) {
            take(table, reach);
            return;
        }
        span(table);
        for (size_t i = changes_seen_; i < changed.size(); ++i) {
            const uint32_t slot = changed[i];
            if (table.alive(slot)) add(blocks_[slot / block_size - first_block_], reach(table.at_slot(slot)));
        }
        changes_seen_ = changed.size();
        generation_ = table.generation();
    }

    template <class Record, class Reach>
    void take(const DrawnTable<Record>& table, Reach reach) {
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        blocks_.clear();
        first_block_ = begin / block_size;
        span(table);
        for (uint32_t slot = begin; slot < end; ++slot)
            if (table.alive(slot)) add(blocks_[slot / block_size - first_block_], reach(table.at_slot(slot)));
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

    // Grows the block's box by a record's reach (nothing: unbounded).
    static void add(Block& block, const std::optional<Rct>& r) {
        if (!r) {
            block.unbounded = block.any = true;
            return;
        }
        const Rct n{std::min(r->left, r->right), std::max(r->top, r->bottom), std::max(r->left, r->right),
                    std::min(r->top, r->bottom)};
        if (!block.any) {
            block.box = n;
            block.any = true;
        } else {
            block.box = Rct{std::min(block.box.left, n.left), std::max(block.box.top, n.top),
                            std::max(block.box.right, n.right), std::min(block.box.bottom, n.bottom)};
        }
    }

    std::vector<Block> blocks_;
    uint64_t generation_ = 0;
    uint64_t epoch_ = 0;
    size_t changes_seen_ = 0;
    uint32_t first_block_ = 0;  // the number of the first block's slots over block_size
    bool taken_ = false;
};

}  // namespace vp
