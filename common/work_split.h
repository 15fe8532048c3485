// Independent pieces of work shared among a few threads.  Each index of
// [0, n) is handed to exactly one call, so that work whose results depend
// only on the index gives the same results however it is split.
#pragma once

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

// The processors this process may run on (at least 1).
inline int Usable_Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Calls work(begin, end) over consecutive ranges covering [0, n): on this
// thread alone when n is below twice `min_each` or one processor is
// usable, otherwise on up to four threads (this one among them).  A range
// whose call throws on another thread is done again here, so the
// exception reaches the caller as if the work had not been split.
template <typename Work> void Split_Work(std::size_t n, std::size_t min_each, Work&& work) {
    const std::size_t parts =
        std::min<std::size_t>({4, static_cast<std::size_t>(Usable_Processors()), n / std::max<std::size_t>(min_each, 1)});
    if (parts < 2) {
        work(std::size_t{0}, n);
        return;
    }
    auto range = [&](std::size_t p) { return std::pair{n * p / parts, n * (p + 1) / parts}; };
    std::vector<char> failed(parts, 0);
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    for (std::size_t p = 1; p < parts; ++p) {
        try {
            threads.emplace_back([&, p] {
                try {
                    const auto [b, e] = range(p);
                    work(b, e);
                } catch (...) {
                    failed[p] = 1;
                }
            });
        } catch (...) {  // no thread could be started: done here below
            failed[p] = 1;
            threads.emplace_back();
        }
    }
    std::exception_ptr error;
    try {
        const auto [b, e] = range(0);
        work(b, e);
    } catch (...) {
        error = std::current_exception();
    }
    for (std::thread& t : threads)
        if (t.joinable()) t.join();
    if (error) std::rethrow_exception(error);
    for (std::size_t p = 1; p < parts; ++p) {
        if (!failed[p]) continue;
        const auto [b, e] = range(p);
        work(b, e);
    }
}
