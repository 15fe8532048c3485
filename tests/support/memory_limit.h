// Work done under a memory bound, for the tests of the readers: a forked
// child runs it with its address space limited (RLIMIT_AS) to what the
// process holds now plus a margin, so a reader that holds a whole file (or
// grows with the file's bytes rather than with what it makes) fails there.
// Under AddressSanitizer, whose shadow memory no such limit allows, the
// child runs unbounded and only the result counts.  Large files are made
// sparse: a header, then zeros up to the size, without writing them.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

namespace memory_limit {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Limits_Apply = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Limits_Apply = false;
#else
inline constexpr bool Limits_Apply = true;
#endif
#else
inline constexpr bool Limits_Apply = true;
#endif

// The address space the process holds now, in bytes.
inline uint64_t Address_Space() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

// Runs work() in a child whose address space may grow by `margin` bytes;
// true when it returned true there (no crash, no allocation failure).
inline bool Within(uint64_t margin, const std::function<bool()>& work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (Limits_Apply) {
            const rlimit limit{rlim_t(Address_Space() + margin), rlim_t(Address_Space() + margin)};
            setrlimit(RLIMIT_AS, &limit);
        }
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
            ok = false;
        }
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file of the header followed by zeros up to `size` bytes, sparse.
inline bool Sparse_File(const std::string& path, const std::string& header, uint64_t size) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << header;
        if (!out) return false;
    }
    return truncate(path.c_str(), off_t(size)) == 0;
}

}  // namespace memory_limit
