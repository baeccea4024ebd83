// Memory for the records of large tables, in blocks of 2 MB that start on a
// 2 MB boundary and are marked for huge pages. A large document's records
// are touched for the first time as it is read, and each first touch of a
// 4 KB page costs a fault (tens of microseconds on a virtual machine): in a
// block that the system backs with one huge page, 512 such pages cost one
// fault. Where the system has no huge page to give, the block is made of
// ordinary pages and works the same.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>

namespace vp {

inline constexpr size_t big_block_bytes = size_t(2) << 20;

// A block of big_block_bytes, aligned to its size; raises std::bad_alloc.
void* big_block_allocate();
// Gives back a block of big_block_allocate; it is kept for reuse as a
// large array of its size is (see large_array_free).
void big_block_free(void* block);
// The bytes of the blocks and mapped large arrays given out and not yet
// given back.
size_t big_blocks_in_use();

// Memory for one large array, such as the storage of a table that a paint
// fills with a record per item of a large diagram. From large_array_bytes
// up an array is mapped on its own, aligned to big_block_bytes and marked
// for huge pages like the big blocks, so that its first touch costs a fault
// per 2 MB instead of one per 4 KB (an array that grows by doubling passes
// through each size once, so the bound is low); a rest of less than half a
// big block beyond its whole blocks is mapped in 4 KB pages. Smaller arrays
// come from the heap. Raises std::bad_alloc.
inline constexpr size_t large_array_bytes = size_t(256) << 10;
void* large_array_allocate(size_t bytes);
// Gives back an array of large_array_allocate of that many bytes. A mapped
// array stays mapped for a while, to be handed out again to the next array
// of its size (up to 64 MB of them are kept); it no longer counts in
// big_blocks_in_use.
void large_array_free(void* array, size_t bytes) noexcept;
// The bytes of mapped arrays given back and kept for reuse.
size_t large_arrays_kept();

// An allocator of standard containers (vectors) that takes its storage
// from large_array_allocate.
template <class T>
struct LargeArrayAllocator {
    using value_type = T;
    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(large_array_allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { large_array_free(p, n * sizeof(T)); }
    friend bool operator==(const LargeArrayAllocator&, const LargeArrayAllocator&) { return true; }
};

// A memory resource that gives out large arrays, the upstream of arenas
// (std::pmr::monotonic_buffer_resource) that grow to megabytes: their
// chunks from large_array_bytes up are mapped for huge pages.
std::pmr::memory_resource* large_array_resource();

// Makes the pages of a large new block of ordinary memory present at once:
// one call instead of a page fault at the first touch of each page, which a
// table filled with tens of thousands of records in one go (a large Delete,
// a read) would otherwise take one by one. Blocks under 64 KB are left as
// they are; nothing happens where the system cannot.
void memory_prefault(void* block, size_t bytes);

}  // namespace vp
