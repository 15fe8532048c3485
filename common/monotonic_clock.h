// The program's monotonic clock: how long a drawing took, and when a long
// one starts to show its progress.  Tests put a clock of their own in its
// place and move it on instead of waiting.
#pragma once

#include <cstdint>

// Nanoseconds from an arbitrary start, never going back.
int64_t Monotonic_Nanoseconds();

// Replaces the clock (nullptr: the system's steady clock again).
void Set_Monotonic_Clock(int64_t (*now)());
