// A worker kept off the CPU of the thread beside it, and given back all of
// its CPUs afterwards; a thread started off a CPU.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

#include "common/thread_placement.h"

namespace {

cpu_set_t Allowed() {
    cpu_set_t s;
    CPU_ZERO(&s);
    EXPECT_EQ(sched_getaffinity(0, sizeof s, &s), 0);
    return s;
}

cpu_set_t Only(int cpu) {
    cpu_set_t s;
    CPU_ZERO(&s);
    CPU_SET(cpu, &s);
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
        const int cpu = Current_CPU();
        const cpu_set_t single = Only(cpu);
        ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
        Keep_Off_CPU off(cpu);
        EXPECT_FALSE(off.Kept_Off());
        const cpu_set_t now = Allowed();
        EXPECT_TRUE(CPU_EQUAL(&now, &single));
    });
    one.join();
}

// What a thread started off a CPU saw when its work began.
struct Started_Seen {
    bool Started = false;
    cpu_set_t Allowed{};
    int Cpu = -1;
};

Started_Seen Start_And_See(int cpu) {
    // Shared with the detached thread, which may still hold it after the value is read.
    auto seen = std::make_shared<std::promise<Started_Seen>>();
    std::future<Started_Seen> result = seen->get_future();
    Started_Seen s;
    s.Started = Start_Thread_Off_CPU(cpu, [seen] {
        Started_Seen at_start;
        at_start.Allowed = Allowed();
        at_start.Cpu = Current_CPU();
        seen->set_value(at_start);
    });
    if (!s.Started) return s;
    s = result.get();
    s.Started = true;
    return s;
}

TEST(ThreadPlacement, AThreadStartedOffACPUIsOffItFromItsFirstMoment) {
    const cpu_set_t process = Allowed();
    const int beside = Current_CPU();
    ASSERT_GE(beside, 0);
    const Started_Seen off = Start_And_See(beside);
    ASSERT_TRUE(off.Started);
    if (CPU_COUNT(&process) >= 2) {
        EXPECT_FALSE(CPU_ISSET(beside, &off.Allowed));
        EXPECT_EQ(CPU_COUNT(&off.Allowed), CPU_COUNT(&process) - 1);
        EXPECT_NE(off.Cpu, beside);
        EXPECT_TRUE(CPU_ISSET(off.Cpu, &off.Allowed));
    } else {
        EXPECT_TRUE(CPU_EQUAL(&off.Allowed, &process));
    }
    // The starter keeps its own CPUs.
    const cpu_set_t after = Allowed();
    EXPECT_TRUE(CPU_EQUAL(&after, &process));

    // A CPU that is none of the caller's: the thread has the caller's CPUs.
    for (const int cpu : {-1, CPU_SETSIZE, CPU_SETSIZE + 5}) {
        const Started_Seen s = Start_And_See(cpu);
        ASSERT_TRUE(s.Started) << cpu;
        EXPECT_TRUE(CPU_EQUAL(&s.Allowed, &process)) << cpu;
    }
    // A caller allowed one CPU only starts the thread on it.
    std::thread one([] {
        const int cpu = Current_CPU();
        const cpu_set_t single = Only(cpu);
        ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
        const Started_Seen s = Start_And_See(cpu);
        ASSERT_TRUE(s.Started);
        EXPECT_TRUE(CPU_EQUAL(&s.Allowed, &single));
        EXPECT_EQ(s.Cpu, cpu);
    });
    one.join();
}

}  // namespace
