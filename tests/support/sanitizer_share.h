// How much of a long test's loop or large input the sanitizer build runs.
// Unoptimised and every access checked, a reader there takes some hundred
// times as long as in the normal build, and its peak memory tells little
// (freed memory stays resident in the sanitizer's quarantine).  There a long
// loop or a large input checks that the reading is safe on a sample (an input
// of many pieces, a share of the cuts of a file), and the normal build runs
// the whole loop and checks the memory at the whole size.
#pragma once

#include "common/sanitizer_build.h"

#ifdef ZV_ADDRESS_SANITIZER
inline constexpr int Sanitizer_Share = 64;
#else
inline constexpr int Sanitizer_Share = 1;
#endif
