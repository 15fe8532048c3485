// Keeping a worker thread off the CPU of the thread it works beside.
//
// A thread started by another is often left on its starter's CPU for the
// first milliseconds of its life, while another CPU the process may use
// stays idle; the two then take turns on one CPU, and work handed to the
// worker so that it runs beside the other thread runs after it instead.
// For such work the worker keeps off the other thread's CPU while it runs,
// or is started off it.
#pragma once

#include <sched.h>

#include <functional>

// The CPU the calling thread runs on now, -1 when the system does not tell.
int Current_CPU();

// While it lives, the calling thread may run on every CPU it was allowed
// but `cpu` (when it was allowed another one as well); afterwards on all
// of them again.  Nothing changes for a thread allowed one CPU only, or
// when `cpu` is not one of its CPUs.
class Keep_Off_CPU {
public:
    explicit Keep_Off_CPU(int cpu);
    ~Keep_Off_CPU();
    Keep_Off_CPU(const Keep_Off_CPU&) = delete;
    Keep_Off_CPU& operator=(const Keep_Off_CPU&) = delete;
    // True when the thread was kept off the CPU.
    bool Kept_Off() const { return kept_off_; }

private:
    cpu_set_t allowed_{};
    bool kept_off_ = false;
};

// Runs `work` on a detached thread of its own that may run on every CPU
// the caller is allowed but `cpu`, from its first moment to its end: it
// never waits for a turn on its starter's CPU, as a thread that moves
// itself (Keep_Off_CPU) can.  A caller allowed one CPU only, or not `cpu`,
// gives it the CPUs it has.  False, and `work` not run, when no thread
// can be had.
bool Start_Thread_Off_CPU(int cpu, std::function<void()> work);
