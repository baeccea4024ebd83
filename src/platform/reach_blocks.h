// The records of a laid-out table (a DrawnTable) that meet the visible area
// of a paint, found without testing every record: the slots are taken in
// blocks of consecutive slots, each with the box that holds the reach of its
// records, and a paint visits only the records of the blocks whose box meets
// the visible area. Records laid out one after another usually lie near one
// another, so a paint of part of a large diagram visits a few blocks.
//
// The boxes follow the table's changes since they were taken (its changed
// slots tell): a record added or replaced behind the first block grows its
// block's box, an erased one leaves it as it is (a box that holds more than
// its records only costs a visit). So an edit of a large diagram costs the
// boxes as much as the records it changed; they are taken again whole only
// when the table was emptied, records were added in front of the first
// block, or the changes outnumber the blocks. The records are visited in
// drawing order (ascending slots).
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
            const uint32_t from = begin + uint32_t(b) * block_size;
            const uint32_t to = uint32_t(std::min<uint64_t>(uint64_t(from) + block_size, end));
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
        const std::vector<uint32_t>& changed = table.changed_slots();
        if (!taken_ || epoch_ != table.epoch() || first_slot_ != table.begin_slot() || changed.size() < changes_seen_ ||
            changed.size() - changes_seen_ > blocks_.size()) {
            take(table, reach);
            return;
        }
        const uint32_t end = table.end_slot();
        blocks_.resize((size_t(end - first_slot_) + block_size - 1) / block_size);
        for (size_t i = changes_seen_; i < changed.size(); ++i) {
            const uint32_t slot = changed[i];
            if (table.alive(slot)) add(blocks_[(slot - first_slot_) / block_size], reach(table.at_slot(slot)));
        }
        changes_seen_ = changed.size();
        generation_ = table.generation();
    }

    template <class Record, class Reach>
    void take(const DrawnTable<Record>& table, Reach reach) {
        const uint32_t begin = table.begin_slot(), end = table.end_slot();
        blocks_.assign((size_t(end - begin) + block_size - 1) / block_size, Block{});
        for (uint32_t slot = begin; slot < end; ++slot)
            if (table.alive(slot)) add(blocks_[(slot - begin) / block_size], reach(table.at_slot(slot)));
        generation_ = table.generation();
        epoch_ = table.epoch();
        changes_seen_ = table.changed_slots().size();
        first_slot_ = begin;
        taken_ = true;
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
    uint32_t first_slot_ = 0;
    bool taken_ = false;
};

}  // namespace vp
