#include "common/thread_placement.h"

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
