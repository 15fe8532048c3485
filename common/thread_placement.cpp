#include "common/thread_placement.h"

#include <pthread.h>

#include <memory>

int Current_CPU() { return sched_getcpu(); }

namespace {

// The calling thread's CPUs (`allowed`) and those of them but `cpu`
// (`others`); false when keeping off `cpu` changes nothing: it is none of
// them, or the only one.
bool CPUs_Off(int cpu, cpu_set_t& allowed, cpu_set_t& others) {
    if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    if (!CPU_ISSET(cpu, &allowed) || CPU_COUNT(&allowed) < 2) return false;
    others = allowed;
    CPU_CLR(cpu, &others);
    return true;
}

void* Run_Work(void* work) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
    (*owned)();
    return nullptr;
}

}  // namespace

Keep_Off_CPU::Keep_Off_CPU(int cpu) {
    cpu_set_t others;
    kept_off_ = CPUs_Off(cpu, allowed_, others) && sched_setaffinity(0, sizeof others, &others) == 0;
}

Keep_Off_CPU::~Keep_Off_CPU() {
    if (kept_off_) sched_setaffinity(0, sizeof allowed_, &allowed_);
}

bool Start_Thread_Off_CPU(int cpu, std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The thread's CPUs are set before it runs any of `work`.
    cpu_set_t allowed, others;
    if (CPUs_Off(cpu, allowed, others)) pthread_attr_setaffinity_np(&attr, sizeof others, &others);
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, Run_Work, owned.get());
    pthread_attr_destroy(&attr);
    if (failed) return false;
    owned.release();  // the thread's own now
    return true;
}
