// A worker kept off the CPU of the thread beside it, and given back all of
// its CPUs afterwards.
#include <gtest/gtest.h>

#include <thread>

#include "common/thread_placement.h"

namespace {

cpu_set_t Allowed() {
    cpu_set_t s;
    CPU_ZERO(&s);
    EXPECT_EQ(sched_getaffinity(0, sizeof s, &s), 0);
    return s;
}

TEST(ThreadPlacement, AWorkerKeepsOffTheCPUAndTakesItsCPUsBack) {
    const cpu_set_t process = Allowed();
    const int beside = Current_CPU();
    ASSERT_GE(beside, 0);
    bool kept_off = false;
    int worker_cpu = -1;
    cpu_set_t during{}, after{};
    std::thread worker([&] {
        {
            Keep_Off_CPU off(beside);
            kept_off = off.Kept_Off();
            during = Allowed();
            worker_cpu = Current_CPU();
        }
        after = Allowed();
    });
    worker.join();
    EXPECT_TRUE(CPU_EQUAL(&after, &process));
    if (CPU_COUNT(&process) < 2) {
        // One CPU: nothing to keep off.
        EXPECT_FALSE(kept_off);
        EXPECT_TRUE(CPU_EQUAL(&during, &process));
        return;
    }
    ASSERT_TRUE(kept_off);
    EXPECT_FALSE(CPU_ISSET(beside, &during));
    EXPECT_EQ(CPU_COUNT(&during), CPU_COUNT(&process) - 1);
    EXPECT_NE(worker_cpu, beside);
}

TEST(ThreadPlacement, NothingChangesForACPUThatIsNoneOfTheThreads) {
    const cpu_set_t process = Allowed();
    for (const int cpu : {-1, CPU_SETSIZE, CPU_SETSIZE + 5}) {
        Keep_Off_CPU off(cpu);
        EXPECT_FALSE(off.Kept_Off()) << cpu;
        const cpu_set_t now = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&now, &process)) << cpu;
    }
    // A thread allowed one CPU only keeps it.
    std::thread one([] {
        cpu_set_t single;
        CPU_ZERO(&single);
        const int cpu = Current_CPU();
        CPU_SET(cpu, &single);
        ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
        Keep_Off_CPU off(cpu);
        EXPECT_FALSE(off.Kept_Off());
        const cpu_set_t now = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&now, &single));
    });
    one.join();
}

}  // namespace
