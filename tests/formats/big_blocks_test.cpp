// Large arrays: from large_array_bytes up an array is mapped on its own, on
// a 2 MB boundary, counted with the big blocks and given back when freed;
// smaller ones come from the heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "formats/big_blocks.h"

namespace vp {
namespace big_blocks_test {
namespace {

using LargeVector = std::vector<uint32_t, LargeArrayAllocator<uint32_t>>;

TEST(LargeArrays, ALargeArrayIsMappedOnItsOwnAndGivenBack) {
    const size_t before = big_blocks_in_use();
    {
        LargeVector small(1000, 7);
        EXPECT_EQ(big_blocks_in_use(), before);
        LargeVector v;
        // Grown one record at a time, as a paint fills its tables, past
        // several megabytes.
        for (uint32_t i = 0; i < 3'000'000; ++i) v.push_back(i * 3);
        const size_t taken = big_blocks_in_use() - before;
        EXPECT_GE(taken, v.capacity() * sizeof(uint32_t));
        EXPECT_EQ(taken % big_block_bytes, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data()) % big_block_bytes, 0u);
        size_t wrong = 0;
        for (uint32_t i = 0; i < v.size(); ++i) wrong += v[i] == i * 3 ? 0 : 1;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(small[999], 7u);
        // Emptied, it keeps its storage for the next fill.
        v.clear();
        EXPECT_EQ(big_blocks_in_use() - before, taken);
    }
    EXPECT_EQ(big_blocks_in_use(), before);
}

}  // namespace
}  // namespace big_blocks_test
}  // namespace vp
