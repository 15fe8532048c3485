#include "common/memory_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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
