// Reading a large file under a memory limit: the work runs in a forked child
// whose address space is limited (except under AddressSanitizer, which
// reserves its shadow memory up front), and the child's peak resident memory
// is measured in every build; a reader that streams stays far below the size
// of the file.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "common/sanitizer_build.h"

struct Limited_Run {
    bool Exited = false;     // the child ended by itself (no signal, no time-out)
    bool Work_Said = false;  // what the work returned
    int64_t Peak_Growth_MB = 0;  // the child's peak resident memory above the parent's when it started
};

// The resident memory of this process in megabytes.
inline int64_t Resident_MB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// Runs the work in a child limited to `address_space_mb` of address space
// more than it starts with (outside AddressSanitizer builds) and to
// `seconds` of time.
inline Limited_Run Run_With_Memory_Limit(int64_t address_space_mb, unsigned seconds, const std::function<bool()>& work) {
    Limited_Run r;
    const int64_t start_mb = Resident_MB();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        ::alarm(seconds);
#ifndef ZV_ADDRESS_SANITIZER
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(address_space_mb) * 1024 * 1024;
        struct rlimit lim {
            limit, limit
        };
        ::setrlimit(RLIMIT_AS, &lim);
#else
        (void)address_space_mb;
#endif
        bool said = false;
        try {
            said = work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(said ? 0 : 1);
    }
    int status = 0;
    struct rusage use {};
    if (::wait4(pid, &status, 0, &use) != pid) return r;
    r.Exited = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
    r.Work_Said = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.Peak_Growth_MB = int64_t(use.ru_maxrss) / 1024 - start_mb;
    return r;
}

// The same bound in the form the XML readers' tests use it: whether work()
// returned true in a child whose address space may grow by `margin` bytes.
namespace memory_limit {

#ifdef ZV_ADDRESS_SANITIZER
inline constexpr bool Limits_Apply = false;
#else
inline constexpr bool Limits_Apply = true;
#endif

inline bool Within(uint64_t margin, const std::function<bool()>& work) {
    const int64_t mb = int64_t((margin + (1u << 20) - 1) >> 20);
    const Limited_Run r = Run_With_Memory_Limit(mb, 600, work);
    return r.Exited && r.Work_Said;
}

// A file of the header followed by zeros up to `size` bytes, sparse.
inline bool Sparse_File(const std::string& path, const std::string& header, uint64_t size) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << header;
        if (!out) return false;
    }
    return ::truncate(path.c_str(), off_t(size)) == 0;
}

}  // namespace memory_limit
