/*
 * Checks helpers that ready memory for writing, against what the kernel reports: mincore counts
 * the pages present, sbrk gives the heap's end, and /proc/self/smaps names a mapping and its
 * flags. The vector tests set a helper beside plain resize or reserve, or beside a least capacity,
 * and then compare the contents. The heap test differs in that its effect outlasts it: the room
 * taken by the first call stays for the whole process.
 */
#include "common/memory_pages.h"
#include "common/sanitizer_build.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A fresh anonymous mapping, none of its pages touched yet.
struct Fresh_Block {
    explicit Fresh_Block(std::size_t n) : size(n) {
        // Pages of a private anonymous mapping appear on first touch, so the count starts at zero
        // and a later rise comes from the call under test. Memory from malloc could hold pages
        // touched before.
        void* p = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap signals failure with MAP_FAILED, which is not null. Turning it into null lets the
        // destructor and the tests check the pointer alone.
        data = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    }
    ~Fresh_Block() {
        if (data) munmap(data, size);
    }
    // Resident pages among those overlapping [from, from + n).
    std::size_t Resident(std::size_t from, std::size_t n) const {
        // Rounds outward, so a page covered only in part counts too. With 4096-byte pages, from =
        // 100 and n = 5000 give first = 0 and last = 2. mincore needs a start on a page boundary,
        // which holds because data comes from mmap.
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t first = from / page, last = (from + n + page - 1) / page;
        std::vector<unsigned char> in(last - first);
        // SIZE_MAX equals no count expected here, so a failed query fails the check instead of
        // passing for "no pages".
        if (mincore(data + first * page, (last - first) * page, in.data()) != 0) return SIZE_MAX;
        std::size_t count = 0;
        // Only the lowest bit of each mincore byte says whether the page is resident; the others
        // are reserved.
        for (unsigned char c : in) count += c & 1;
        return count;
    }
    unsigned char* data = nullptr;
    std::size_t size = 0;
};

}  // namespace

TEST(MemoryPages, TheWholePagesInsideLargeBlocksArePresent) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        std::size_t offset, bytes;
        bool asked;  // at least Populate_Least_Bytes
    };
    const Case cases[] = {
        {0, 0, false},
        {100, Populate_Least_Bytes - 1, false},
        {0, Populate_Least_Bytes, true},
        {1, Populate_Least_Bytes + 3, true},     // neither end on a page boundary
        {page - 8, std::size_t{3} << 20, true},  // spans a large-page boundary
    };
    for (const Case& c : cases) {
        // Each case needs its own untouched mapping. Its 8 MiB also leave space for the last
        // check, which for the 3 MiB case reads up to just past 6 MiB.
        Fresh_Block b(std::size_t{8} << 20);
        ASSERT_NE(b.data, nullptr);
        ASSERT_EQ(b.Resident(0, b.size), 0u);
        const bool given = Populate_For_Writing(b.data + c.offset, c.bytes);
        if (!c.asked) {
            EXPECT_FALSE(given) << c.bytes;
            EXPECT_EQ(b.Resident(0, b.size), 0u) << c.bytes;
            continue;
        }
        // errno is read before any other call can overwrite it. EINVAL means that the kernel does
        // not know the request and skips the test; another error fails at the assertion below.
        if (!given && errno == EINVAL) GTEST_SKIP() << "the system cannot make pages present in one call";
        ASSERT_TRUE(given) << c.offset << " " << c.bytes;
        // Rounds inward, the start up and the end down, since only whole pages are promised. With
        // 4096-byte pages the last case covers bytes 4088 to 3149816, so pages 1 to 767 count: 767
        // pages, though 3 MiB is 768.
        const std::size_t first = (c.offset + page - 1) / page * page;
        const std::size_t last = (c.offset + c.bytes) / page * page;
        EXPECT_EQ(b.Resident(first, last - first), (last - first) / page) << c.offset << " " << c.bytes;
        // Nothing far beyond the block (a large page may hold its ends).
        EXPECT_EQ(b.Resident(c.offset + c.bytes + (std::size_t{2} << 20), std::size_t{1} << 20), 0u);
    }
}

TEST(MemoryPages, ContentsStayAsTheyWere) {
    const std::size_t n = std::size_t{1} << 20;
    std::vector<unsigned char> v(n + 7);
    // 31 is odd, so the pattern takes all 256 byte values before it repeats, and a page that was
    // zeroed or shifted by a few bytes would show.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<unsigned char>(i * 31 + 7);
    const std::vector<unsigned char> before = v;
    // The result is ignored because the contents must hold whether or not the pages could be made
    // present. The offset of 7 starts the range inside the vector, and the comparison also covers
    // the bytes before it.
    Populate_For_Writing(v.data() + 7, n);
    EXPECT_EQ(v, before);
    Populate_For_Writing(nullptr, n);  // no block: nothing happens
}

TEST(MemoryPages, ReserveForWritingTakesRoomAsResizeDoes) {
    struct Case {
        std::size_t size, capacity, n;
    };
    const Case cases[] = {{0, 0, 5}, {0, 0, 1 << 18}, {10, 10, 11}, {10, 10, 50}, {10, 40, 30}, {10, 40, 5}};
    for (const Case& c : cases) {
        std::vector<int64_t> a, b;
        a.reserve(c.capacity);
        b.reserve(c.capacity);
        for (std::size_t i = 0; i < c.size; ++i) a.push_back(int64_t(i) * 3), b.push_back(int64_t(i) * 3);
        // Only a gets the call; b is the twin that just resizes. Equal capacities then show the
        // same growth step: in libstdc++, 10 full elements asked for 11 grow to 20, where a plain
        // reserve(11) would stop at 11.
        Reserve_For_Writing(a, c.n);
        EXPECT_EQ(a.size(), c.size);
        // The maximum keeps resize from shrinking: in the case {10, 40, 5} the vectors stay at 10
        // elements.
        a.resize(std::max(c.n, c.size));
        b.resize(std::max(c.n, c.size));
        EXPECT_EQ(a.capacity(), b.capacity()) << c.size << " " << c.capacity << " " << c.n;
        EXPECT_EQ(a, b);
        // Room for more, exactly as reserve takes it.
        std::vector<int64_t> more = b, plain = b;
        // Here n counts elements beyond the present size. In the case {10, 10, 50} b already holds
        // 50, so the room matches reserve(100).
        Reserve_More_For_Writing(more, c.n);
        plain.reserve(plain.size() + c.n);
        EXPECT_EQ(more.capacity(), plain.capacity()) << c.size << " " << c.n;
        EXPECT_EQ(more, b);
    }
}

namespace {

// The mapping of /proc/self/smaps holding `address`: its name and its
// VmFlags line ("" when none holds it).
struct Mapping_Of {
    // Walks the file once. A header line opens a mapping and its attribute lines follow, so
    // `inside` carries over from the header to the VmFlags line. Both strings stay empty if the
    // file cannot be opened.
    explicit Mapping_Of(std::uintptr_t address) {
        std::FILE* f = std::fopen("/proc/self/smaps", "r");
        if (!f) return;
        char line[512];
        bool inside = false;
        while (std::fgets(line, sizeof line, f)) {
            unsigned long begin = 0, end = 0;
            // An anonymous mapping has no name field, and sscanf then leaves this buffer alone, so
            // it must start empty.
            char name[256] = "";
            // A mapping's first line begins with its address range.
            if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %255s", &begin, &end, name) >= 2) {
                // Two conversions mark a header. An attribute line such as "Anonymous:" gives only
                // one, since its A reads as a hexadecimal digit and no hyphen follows. The end
                // address is exclusive.
                inside = address >= begin && address < end;
                if (inside) Name = name;
                continue;
            }
            // The text kept starts with the blank after the colon, so each flag has a blank before
            // it and a search for " hg" also finds the first.
            if (inside && std::strncmp(line, "VmFlags:", 8) == 0) Flags = line + 8;
        }
        std::fclose(f);
    }
    std::string Name, Flags;
};

// The kernel puts the mode in force in brackets, as in "always [madvise] never", so the brackets
// must be part of the search. An unreadable file counts as no large pages.
bool Large_Pages_On_Request() {
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f) return false;
    char text[128] = "";
    const bool read = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    return read && !std::strstr(text, "[never]");
}

}  // namespace

TEST(ProgramHeap, GrowsOnceWithItsRoomInLargePages) {
    // What ran before may have left the heap holding room free, here 8 MiB
    // between blocks in use: the heap still grows by the room asked for.
    std::vector<void*> before_start;
    // 128 blocks of 64 KiB make the 8 MiB. Each is below glibc's default mmap threshold of 128
    // KiB, so they come from the heap.
    for (int i = 0; i < 128; ++i) before_start.push_back(std::malloc(std::size_t{64} << 10));
    // Stays allocated during the call, so that the freed blocks below cannot merge with the top of
    // the heap.
    void* const in_use = std::malloc(std::size_t{64} << 10);
    for (void* p : before_start) std::free(p);
    const Heap_Room room = Prepare_Program_Heap(std::size_t{16} << 20);
    std::free(in_use);
#ifdef ZV_SANITIZER_ALLOCATOR
    EXPECT_TRUE(room.Empty());  // the sanitizer's allocator is left alone
    return;
#endif
    ASSERT_FALSE(room.Empty());
    EXPECT_EQ(room.Begin % Large_Page_Bytes, 0u);
    EXPECT_EQ(room.End % Large_Page_Bytes, 0u);
    // Both ends lie on large-page boundaries, and aligning may cost up to one large page at each,
    // hence the allowance of two.
    EXPECT_GE(room.End - room.Begin, (std::size_t{16} << 20) - 2 * Large_Page_Bytes);
    EXPECT_LE(room.End, reinterpret_cast<std::uintptr_t>(sbrk(0)));
    const Mapping_Of heap(room.Begin);
    EXPECT_EQ(heap.Name, "[heap]");
    if (Large_Pages_On_Request()) {
        EXPECT_NE(heap.Flags.find(" hg"), std::string::npos) << heap.Flags;
    }

    // Blocks of a few megabytes come from the heap, in its room, and are
    // written and read as any.
    const void* const end_before = sbrk(0);
    std::vector<unsigned char*> blocks;
    // By default glibc gives blocks of 300 KiB and 3 MiB mappings of their own, so finding them in
    // "[heap]" shows that the preparation changed this.
    for (std::size_t n : {std::size_t{100}, std::size_t{300} << 10, std::size_t{3} << 20}) {
        auto* p = static_cast<unsigned char*>(std::malloc(n));
        ASSERT_NE(p, nullptr);
        std::memset(p, 0x5a, n);
        EXPECT_EQ(p[n - 1], 0x5a);
        EXPECT_EQ(Mapping_Of(reinterpret_cast<std::uintptr_t>(p)).Name, "[heap]") << n;
        blocks.push_back(p);
    }
    EXPECT_EQ(sbrk(0), end_before);  // all of them inside the room taken once
    for (unsigned char* p : blocks) std::free(p);

    // Once a process.
    const Heap_Room again = Prepare_Program_Heap(std::size_t{64} << 20);
    // The second call asks for four times as much, yet gets the first room back and leaves the
    // heap's end in place.
    EXPECT_EQ(again.Begin, room.Begin);
    EXPECT_EQ(again.End, room.End);
    EXPECT_EQ(sbrk(0), end_before);
}

TEST(MemoryPages, LargePageRoomAtLeastDoublesAndKeepsTheContents) {
    struct Case {
        std::size_t size, capacity, n, want;  // want: the capacity at least
    };
    const Case cases[] = {{0, 0, 5, 5},     {10, 10, 11, 20},         {10, 10, 50, 50},
                          {10, 40, 30, 40}, {3, 1 << 20, 9, 1 << 20}, {1 << 20, 1 << 20, (1 << 20) + 1, 2 << 20}};
    for (const Case& c : cases) {
        std::vector<int64_t> v;
        v.reserve(c.capacity);
        for (std::size_t i = 0; i < c.size; ++i) v.push_back(int64_t(i) * 3);
        const int64_t* const before = v.data();
        Reserve_in_Large_Pages(v, c.n);
        EXPECT_GE(v.capacity(), c.want) << c.size << " " << c.capacity << " " << c.n;
        // When the room suffices the storage must stay put, so pointers into it remain valid. A
        // case that grows may move, and only its contents are checked.
        if (c.n <= c.capacity) {
            EXPECT_EQ(v.data(), before) << "moved without need";
        }
        ASSERT_EQ(v.size(), c.size);
        for (std::size_t i = 0; i < c.size; ++i) ASSERT_EQ(v[i], int64_t(i) * 3);
    }
    // In libstdc++ nine characters are stored inside the string object itself, so here the
    // contents must move out to the heap.
    std::string s = "Shift_JIS";
    Reserve_in_Large_Pages(s, std::size_t{3} << 20);
    EXPECT_GE(s.capacity(), std::size_t{3} << 20);
    EXPECT_EQ(s, "Shift_JIS");
}
