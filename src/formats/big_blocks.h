// Memory for the records of large tables, in blocks of 2 MB that start on a
// 2 MB boundary and are marked for huge pages. A large document's records
// are touched for the first time as it is read, and each first touch of a
// 4 KB page costs a fault (tens of microseconds on a virtual machine): in a
// block that the system backs with one huge page, 512 such pages cost one
// fault. Where the system has no huge page to give, the block is made of
// ordinary pages and works the same.
#pragma once

#include <cstddef>

namespace vp {

inline constexpr size_t big_block_bytes = size_t(2) << 20;

// A block of big_block_bytes, aligned to its size; raises std::bad_alloc.
void* big_block_allocate();
// Gives back a block of big_block_allocate.
void big_block_free(void* block);
// The bytes of the blocks given out and not yet given back.
size_t big_blocks_in_use();

// Makes the pages of a large new block of ordinary memory present at once:
// one call instead of a page fault at the first touch of each page, which a
// table filled with tens of thousands of records in one go (a large Delete,
// a read) would otherwise take one by one. Blocks under 64 KB are left as
// they are; nothing happens where the system cannot.
void memory_prefault(void* block, size_t bytes);

}  // namespace vp
