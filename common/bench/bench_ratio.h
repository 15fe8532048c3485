// Our code beside a peer library in the same process: both are timed
// alternately, the best of several rounds each, and the benchmark gets the
// counter "ratio" = peer time / our time (above 1: ours is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <type_traits>

namespace zv_bench {

template <class F> double Seconds_of(F& f) {
    const auto t0 = std::chrono::steady_clock::now();
    if constexpr (std::is_void_v<decltype(f())>)
        f();
    else
        benchmark::DoNotOptimize(f());
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

template <class Ours, class Peer>
void Set_Ratio(benchmark::State& state, Ours&& ours, Peer&& peer, const char* counter = "ratio", int rounds = 5) {
    double best_ours = std::numeric_limits<double>::infinity();
    double best_peer = best_ours;
    for (int r = 0; r < rounds; ++r) {
        best_ours = std::min(best_ours, Seconds_of(ours));
        best_peer = std::min(best_peer, Seconds_of(peer));
    }
    state.counters[counter] = best_peer / best_ours;
}

// The resident set of this process now (VmRSS, kB): what a reader holds
// while it works.
inline long Resident_KB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

}  // namespace zv_bench
