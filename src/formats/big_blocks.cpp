#include "formats/big_blocks.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

namespace vp {

namespace {

std::atomic<size_t> in_use{0};

// Maps `bytes` (a multiple of 4 KB) starting on a big block boundary, marked
// for huge pages.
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

// The bytes mapped for an array of `bytes`: whole big blocks for what fills
// them, and for the rest one more big block from half a block up, else
// whole 4 KB pages. The system backs only whole aligned 2 MB runs with huge
// pages, and the first touch of one clears all of it: a huge page costs
// about what 230 small ones do, so a short rest is cheaper in small pages
// than in a huge one mostly left unused.
size_t mapped_bytes(size_t bytes) {
    constexpr size_t page = 4096;
    const size_t whole = bytes & ~(big_block_bytes - 1);
    const size_t rest = bytes - whole;
    if (rest >= big_block_bytes / 2) return whole + big_block_bytes;
    return whole + ((rest + page - 1) & ~(page - 1));
}

// Large arrays and big blocks given back are kept mapped for the next one of
// their size, as the heap keeps what it is given back: a table index that is
// sized afresh, or an edit's step of a large diagram that builds and drops
// tables of the same sizes time after time, would otherwise map new memory
// each time, and the system clears every fresh page before handing it over
// (a 2 MB page at a time). At most kept_arrays arrays and kept_bytes bytes
// are kept; past that the one given back longest ago is unmapped.
constexpr size_t kept_arrays = 16;
constexpr size_t kept_bytes = size_t(64) << 20;

struct KeptArrays {
    std::mutex mutex;
    struct Kept {
        void* start = nullptr;
        size_t bytes = 0;
    };
    Kept kept[kept_arrays];  // oldest first
    size_t count = 0;
    size_t bytes = 0;

    // A kept array of exactly `size` mapped bytes, taken out; or null.
    void* take(size_t size) {
        std::lock_guard lock(mutex);
        for (size_t i = count; i-- > 0;) {
            if (kept[i].bytes != size) continue;
            void* start = kept[i].start;
            for (size_t k = i + 1; k < count; ++k) kept[k - 1] = kept[k];
            --count;
            bytes -= size;
            return start;
        }
        return nullptr;
    }

    // Keeps an array given back; unmaps what no longer fits.
    void keep(void* start, size_t size) noexcept {
        Kept dropped[kept_arrays + 1];
        size_t n_dropped = 0;
        {
            std::lock_guard lock(mutex);
            if (size > kept_bytes) {
                dropped[n_dropped++] = {start, size};
            } else {
                while (count == kept_arrays || bytes + size > kept_bytes) {
                    dropped[n_dropped++] = kept[0];
                    bytes -= kept[0].bytes;
                    for (size_t k = 1; k < count; ++k) kept[k - 1] = kept[k];
                    --count;
                }
                kept[count++] = {start, size};
                bytes += size;
            }
        }
        for (size_t i = 0; i < n_dropped; ++i) ::munmap(dropped[i].start, dropped[i].bytes);
    }
};

KeptArrays& kept_large_arrays() {
    // Never destroyed: arrays may be given back by objects destroyed at exit.
    static KeptArrays* const kept = new KeptArrays;
    return *kept;
}

}  // namespace

void* large_array_allocate(size_t bytes) {
    if (bytes < large_array_bytes) return ::operator new(bytes);
    if (bytes > size_t(-1) - 2 * big_block_bytes) throw std::bad_alloc();
    const size_t size = mapped_bytes(bytes);
    if (void* start = kept_large_arrays().take(size)) {
        in_use += size;
        return start;
    }
    return map_aligned(size);
}

void large_array_free(void* array, size_t bytes) noexcept {
    if (!array) return;
    if (bytes < large_array_bytes) {
        ::operator delete(array);
        return;
    }
    const size_t size = mapped_bytes(bytes);
    in_use -= size;
    kept_large_arrays().keep(array, size);
}

void* big_block_allocate() { return large_array_allocate(big_block_bytes); }

void big_block_free(void* block) { large_array_free(block, big_block_bytes); }

size_t large_arrays_kept() {
    KeptArrays& k = kept_large_arrays();
    std::lock_guard lock(k.mutex);
    return k.bytes;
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
