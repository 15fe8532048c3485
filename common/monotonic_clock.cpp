/*
 * Reads the time through an atomic function pointer that starts at the steady clock, so the clock
 * can be swapped while other threads read it.
 */
#include "common/monotonic_clock.h"

#include <atomic>
#include <chrono>

namespace {

int64_t Steady_Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<int64_t (*)()> clock_now{&Steady_Nanoseconds};

}  // namespace

int64_t Monotonic_Nanoseconds() { return clock_now.load(std::memory_order_relaxed)(); }

void Set_Monotonic_Clock(int64_t (*now)()) { clock_now.store(now ? now : &Steady_Nanoseconds); }
