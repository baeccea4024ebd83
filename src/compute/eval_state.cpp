#include "compute/eval_state.h"

#include <cassert>
#include <cstddef>

#include "formats/big_blocks.h"

namespace vp {

StepMemory::~StepMemory() {
    for (const Block& b : blocks_) big_block_free(b.bytes);
}

void* StepMemory::take(size_t room) {
    assert(room % alignment == 0 && room <= big_block_bytes / 16);
    if (blocks_.empty()) blocks_.push_back(Block{static_cast<std::byte*>(big_block_allocate()), 0});
    if (blocks_[top_].used + room > big_block_bytes) {
        // The blocks after the top one are empty.
        if (++top_ == blocks_.size()) {
            blocks_.reserve(blocks_.size() + 1);
            blocks_.push_back(Block{static_cast<std::byte*>(big_block_allocate()), 0});
        }
    }
    Block& b = blocks_[top_];
    void* at = b.bytes + b.used;
    b.used += room;
    return at;
}

void StepMemory::give_back(void* at, size_t room) {
    Block& b = blocks_[top_];
    assert(b.used >= room && b.bytes + b.used - room == at);
    (void)at;
    b.used -= room;
    // Back to the block before when this one is empty now.
    if (b.used == 0 && top_ > 0) --top_;
}

void EvalState::References::clear() {
    if (++stamp != 0) return;
    // Every stamp has been used: the old ones are forgotten.
    for (Kept& k : by_object) k.stamp = 0;
    stamp = 1;
}

const double* EvalState::References::find(uint16_t id) const {
    return id < by_object.size() && by_object[id].stamp == stamp ? &by_object[id].value : nullptr;
}

void EvalState::References::keep(uint16_t id, double value) {
    if (by_object.empty()) by_object.assign(65536, Kept{0.0, 0});
    by_object[id] = Kept{value, stamp};
}

}  // namespace vp
