#include "common/thread_placement.h"

#include <pthread.h>

#include <memory>

int Current_CPU() { return sched_getcpu(); }

Keep_Off_CPU::Keep_Off_CPU(int cpu) {
    if (cpu < 0 || cpu >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) return;
    if (!CPU_ISSET(cpu, &allowed_) || CPU_COUNT(&allowed_) < 2) return;
    cpu_set_t others = allowed_;
    CPU_CLR(cpu, &others);
    kept_off_ = sched_setaffinity(0, sizeof others, &others) == 0;
}

Keep_Off_CPU::~Keep_Off_CPU() {
    if (kept_off_) sched_setaffinity(0, sizeof allowed_, &allowed_);
}

namespace {

void* Run_Work(void* work) {
    const std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(work));
    (*owned)();
    return nullptr;
}

}  // namespace

bool Start_Thread_Off_CPU(int cpu, std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The thread's CPUs are set before it runs any of `work`.
    cpu_set_t allowed;
    if (cpu >= 0 && cpu < CPU_SETSIZE && sched_getaffinity(0, sizeof allowed, &allowed) == 0 &&
        CPU_ISSET(cpu, &allowed) && CPU_COUNT(&allowed) >= 2) {
        CPU_CLR(cpu, &allowed);
        pthread_attr_setaffinity_np(&attr, sizeof allowed, &allowed);
    }
    pthread_t thread;
    const int failed = pthread_create(&thread, &attr, Run_Work, owned.get());
    pthread_attr_destroy(&attr);
    if (failed) return false;
    owned.release();  // the thread's own now
    return true;
}
