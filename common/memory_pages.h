// Making the pages of a large block present before it is written in full.
//
// The first touch of a fresh page of memory costs far more than writing
// it: one fault per page.  A block that is about to be written in full can
// ask for its pages beforehand, as large pages where the system gives them
// (one fault for many small pages) and all in one call.  Only room that is
// written right after should be asked for: the pages are held from then
// on, written or not, and count as memory in use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Blocks smaller than this are left as they are.
inline constexpr std::size_t Populate_Least_Bytes = std::size_t{256} << 10;
// The large pages asked for.
inline constexpr std::size_t Large_Page_Bytes = std::size_t{2} << 20;

// Asks for the pages inside [data, data + bytes) as large pages where they
// fit whole, then makes the whole pages present and writable.  Small blocks
// and systems that cannot do it are left alone; the contents never change.
// True when the pages were made present.
bool Populate_For_Writing(void* data, std::size_t bytes);

// Asks for the pages inside [data, data + bytes) as large pages where they
// fit whole, without making them present: for a large block that is
// filled at random, each page as it is first written.  Small blocks are
// left alone.
void Advise_Large_Pages(void* data, std::size_t bytes);

// Room in `v` for `n` elements, as resize(n) would take it (at least
// doubling), with the pages of the elements from size() to n made present.
template <class T, class A> void Reserve_For_Writing(std::vector<T, A>& v, std::size_t n) {
    if (n <= v.size()) return;
    if (n > v.capacity()) v.reserve(std::max(n, 2 * v.size()));
    Populate_For_Writing(v.data() + v.size(), (n - v.size()) * sizeof(T));
}

// Room in `v` for `more` elements beyond its size, exactly as
// reserve(size() + more) takes it, with the pages of that room made present:
// for elements about to be added one by one.
template <class T, class A> void Reserve_More_For_Writing(std::vector<T, A>& v, std::size_t more) {
    v.reserve(v.size() + more);
    Populate_For_Writing(v.data() + v.size(), more * sizeof(T));
}

// Room in `c` (a vector or a string) for `n` elements, at least doubling
// when it grows, the new room asked for as large pages but made present
// only as it is written: for a block that grows an element at a time to a
// size not known beforehand, whose new room then takes a fault per large
// page, not one per small page.
template <class C> void Reserve_in_Large_Pages(C& c, std::size_t n) {
    if (n <= c.capacity()) return;
    c.reserve(std::max(n, 2 * c.capacity()));
    Advise_Large_Pages(c.data(), c.capacity() * sizeof(*c.data()));
}

// The program's heap made ready at the start of main(), before the
// windows and the data take their memory: grown once by `bytes` beyond what
// it holds, with the whole large pages of that room asked for as large
// pages, so that the first megabytes the program's objects take are
// mapped a large page at a time, not a fault per small page.  Blocks below
// 32 MiB come from the heap from then on and its top is given back above
// 64 MiB free (where the allocator's own adjustment would take them; any
// setting of these stops that adjustment).  Once a process: a later call
// does nothing more and tells the same room.  Nothing is done where the C
// library's allocator is not the system's one (a sanitizer's) or cannot
// grow its heap in place.
struct Heap_Room {
    std::uintptr_t Begin = 0, End = 0;  // the large pages asked for, [Begin, End)
    bool Empty() const { return End <= Begin; }
};
Heap_Room Prepare_Program_Heap(std::size_t bytes);
// What the program's main() grows its heap by: about what a start with a
// data set and its two windows takes.
inline constexpr std::size_t Program_Heap_Bytes = std::size_t{16} << 20;
