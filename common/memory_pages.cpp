#include "common/memory_pages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/sanitizer_build.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older systems refuse it
#endif

namespace {

std::uintptr_t Page_Size() {
    static const std::uintptr_t page = [] {
        const long p = sysconf(_SC_PAGESIZE);
        return p > 0 ? static_cast<std::uintptr_t>(p) : std::uintptr_t{4096};
    }();
    return page;
}

// The whole units of `unit` bytes inside [begin, end), as [first, last).
bool Inside(std::uintptr_t begin, std::uintptr_t end, std::uintptr_t unit, std::uintptr_t& first,
            std::uintptr_t& last) {
    first = (begin + unit - 1) & ~(unit - 1);
    last = end & ~(unit - 1);
    return first < last;
}

}  // namespace

void Advise_Large_Pages(void* data, std::size_t bytes) {
    if (!data || bytes < Populate_Least_Bytes) return;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data), end = begin + bytes;
    std::uintptr_t first = 0, last = 0;
    if (Inside(begin, end, Large_Page_Bytes, first, last))
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

bool Populate_For_Writing(void* data, std::size_t bytes) {
    if (!data || bytes < Populate_Least_Bytes) return false;
    // Large pages (2 MiB) first: a failure only leaves the small ones.
    Advise_Large_Pages(data, bytes);
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(data), end = begin + bytes;
    std::uintptr_t first = 0, last = 0;
    if (!Inside(begin, end, Page_Size(), first, last)) return false;
    return madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE) == 0;
}

namespace {

// The heap grown once by `bytes`, its large pages asked for; empty where
// that cannot be done.
Heap_Room Grow_Heap(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(ZV_SANITIZER_ALLOCATOR)
    constexpr int Mmap_Threshold = 32 << 20, Trim_Threshold = 64 << 20, Default_Top_Pad = 128 << 10;
    constexpr std::size_t Step = std::size_t{64} << 10;  // below every mmap threshold
    if (bytes < Large_Page_Bytes || bytes > (std::size_t{1} << 30)) return {};
    mallopt(M_MMAP_THRESHOLD, Mmap_Threshold);
    mallopt(M_TRIM_THRESHOLD, Trim_Threshold);
    // The heap grows by `bytes` at its next growth: the room it holds free
    // (at its top, or left between blocks in use by what ran before) is
    // taken by blocks of Step until it does; there are at most as many
    // such blocks as Steps fit in that room, and one more.
    const std::size_t most = mallinfo2().fordblks / Step + 2;
    std::vector<void*> blocks;
    blocks.reserve(most);
    mallopt(M_TOP_PAD, static_cast<int>(bytes));
    void* const before = sbrk(0);
    while (blocks.size() < most && sbrk(0) == before) {
        void* block = std::malloc(Step);
        if (!block) break;
        blocks.push_back(block);
    }
    void* const after = sbrk(0);
    for (void* block : blocks) std::free(block);
    mallopt(M_TOP_PAD, Default_Top_Pad);
    if (before == reinterpret_cast<void*>(-1) || after == reinterpret_cast<void*>(-1) || after <= before) return {};
    std::uintptr_t first = 0, last = 0;
    if (!Inside(reinterpret_cast<std::uintptr_t>(before), reinterpret_cast<std::uintptr_t>(after), Large_Page_Bytes,
                first, last))
        return {};
    if (madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) != 0) return {};
    return Heap_Room{first, last};
#else
    (void)bytes;
    return {};
#endif
}

}  // namespace

Heap_Room Prepare_Program_Heap(std::size_t bytes) {
    static const Heap_Room room = Grow_Heap(bytes);
    return room;
}
