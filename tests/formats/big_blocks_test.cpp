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

// A mapped array given back is handed out again to the next array of its
// size, whatever it held, instead of new memory the system must clear; the
// arrays kept so stay within their bound, the oldest unmapped first.
TEST(LargeArrays, AnArrayGivenBackIsHandedOutAgainForItsSize) {
    const size_t bytes = 5 * big_block_bytes;  // a size no other array here has
    void* first = large_array_allocate(bytes);
    static_cast<char*>(first)[bytes - 1] = 'x';
    const size_t in_use = big_blocks_in_use();
    large_array_free(first, bytes);
    EXPECT_EQ(big_blocks_in_use(), in_use - bytes);
    EXPECT_GE(large_arrays_kept(), bytes);
    // A smaller array is not given a larger one's memory.
    void* smaller = large_array_allocate(2 * big_block_bytes);
    EXPECT_NE(smaller, first);
    void* again = large_array_allocate(bytes - 100);
    EXPECT_EQ(again, first);
    EXPECT_EQ(big_blocks_in_use(), in_use + 2 * big_block_bytes);
    static_cast<char*>(again)[0] = 'y';
    large_array_free(again, bytes - 100);
    large_array_free(smaller, 2 * big_block_bytes);

    // Forty arrays of 4 MB given back: at most 64 MB of them stay mapped.
    std::vector<void*> many;
    for (int i = 0; i < 40; ++i) many.push_back(large_array_allocate(2 * big_block_bytes));
    for (void* a : many) large_array_free(a, 2 * big_block_bytes);
    EXPECT_LE(large_arrays_kept(), size_t(64) << 20);
    EXPECT_GT(large_arrays_kept(), 0u);
    // The last given back are the ones kept: the next takes one of them.
    void* reused = large_array_allocate(2 * big_block_bytes);
    EXPECT_EQ(reused, many.back());
    large_array_free(reused, 2 * big_block_bytes);
}

// An array takes whole big blocks for what fills them; a rest under half a
// block takes whole 4 KB pages, a larger rest one more block. Every byte
// asked for can be written.
TEST(LargeArrays, AShortRestBeyondWholeBlocksTakesSmallPages) {
    struct Case {
        size_t bytes;
        size_t mapped;
    };
    const Case cases[] = {
        {large_array_bytes, large_array_bytes},
        {big_block_bytes + 100 * 1024 + 1, big_block_bytes + 104 * 1024},
        {3 * big_block_bytes + big_block_bytes / 2 - 1, 3 * big_block_bytes + big_block_bytes / 2},
        {3 * big_block_bytes + big_block_bytes / 2, 4 * big_block_bytes},
        {7 * big_block_bytes, 7 * big_block_bytes},
    };
    for (const Case& c : cases) {
        const size_t before = big_blocks_in_use();
        char* a = static_cast<char*>(large_array_allocate(c.bytes));
        EXPECT_EQ(big_blocks_in_use() - before, c.mapped) << c.bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % big_block_bytes, 0u);
        for (size_t i = 0; i < c.bytes; i += 4096) a[i] = 1;
        a[c.bytes - 1] = 2;
        large_array_free(a, c.bytes);
        EXPECT_EQ(big_blocks_in_use(), before);
    }
}

}  // namespace
}  // namespace big_blocks_test
}  // namespace vp
