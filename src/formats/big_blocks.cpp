#include "formats/big_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <new>

namespace vp {

namespace {
std::atomic<size_t> in_use{0};
}  // namespace

void* big_block_allocate() {
    // Twice the size is mapped, so that a whole aligned block lies inside;
    // the rest goes back at once.
    const size_t size = big_block_bytes * 2;
    void* raw = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = (uintptr_t(raw) + big_block_bytes - 1) & ~(uintptr_t(big_block_bytes) - 1);
    const size_t head = size_t(start - uintptr_t(raw));
    if (head > 0) ::munmap(raw, head);
    const size_t tail = size - head - big_block_bytes;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(start + big_block_bytes), tail);
    // Only a hint: a system without huge pages refuses it, and the block
    // stays as it is.
    ::madvise(reinterpret_cast<void*>(start), big_block_bytes, MADV_HUGEPAGE);
    in_use += big_block_bytes;
    return reinterpret_cast<void*>(start);
}

void big_block_free(void* block) {
    ::munmap(block, big_block_bytes);
    in_use -= big_block_bytes;
}

size_t big_blocks_in_use() { return in_use; }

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
