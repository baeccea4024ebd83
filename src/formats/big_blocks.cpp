#include "formats/big_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace vp {

namespace {

std::atomic<size_t> in_use{0};

// Maps `bytes` (a multiple of big_block_bytes) starting on a big block
// boundary, marked for huge pages.
void* map_aligned(size_t bytes) {
    // A block more is mapped, so that the whole aligned run lies inside; the
    // rest goes back at once.
    const size_t size = bytes + big_block_bytes;
    void* raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = (uintptr_t(raw) + big_block_bytes - 1) & ~(uintptr_t(big_block_bytes) - 1);
    const size_t head = size_t(start - uintptr_t(raw));
    if (head > 0) ::munmap(raw, head);
    const size_t tail = size - head - bytes;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(start + bytes), tail);
    // Only a hint: a system without huge pages refuses it, and the memory
    // stays as it is.
    ::madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    in_use += bytes;
    return reinterpret_cast<void*>(start);
}

void unmap_aligned(void* start, size_t bytes) noexcept {
    ::munmap(start, bytes);
    in_use -= bytes;
}

// The whole big blocks an array of `bytes` takes.
size_t mapped_bytes(size_t bytes) { return (bytes + big_block_bytes - 1) & ~(big_block_bytes - 1); }

}  // namespace

void* big_block_allocate() { return map_aligned(big_block_bytes); }

void big_block_free(void* block) { unmap_aligned(block, big_block_bytes); }

void* large_array_allocate(size_t bytes) {
    if (bytes < large_array_bytes) return ::operator new(bytes);
    if (bytes > size_t(-1) - 2 * big_block_bytes) throw std::bad_alloc();
    return map_aligned(mapped_bytes(bytes));
}

void large_array_free(void* array, size_t bytes) noexcept {
    if (!array) return;
    if (bytes < large_array_bytes) ::operator delete(array);
    else unmap_aligned(array, mapped_bytes(bytes));
}

size_t big_blocks_in_use() { return in_use; }

namespace {

class LargeArrayResource : public std::pmr::memory_resource {
    void* do_allocate(size_t bytes, size_t alignment) override {
        // The heap aligns for every fundamental type, a mapping to a page.
        if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
        return large_array_allocate(bytes);
    }
    void do_deallocate(void* p, size_t bytes, size_t) override { large_array_free(p, bytes); }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource* large_array_resource() {
    // Never destroyed: arenas in objects destroyed at exit may still give
    // their chunks back to it.
    static LargeArrayResource* const resource = new LargeArrayResource;
    return resource;
}

void memory_prefault(void* block, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    constexpr uintptr_t page = 4096;
    if (bytes < 64 * 1024) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

}  // namespace vp
