// The powers of ten that the number readers divide and scale by, each held
// exactly: as Doubles up to 10^22 (the last a Double holds exactly), as
// whole numbers up to 10^19 (the last below 2^64).  Dividing a whole number
// below 2^53 by one of the Doubles is then one correctly rounded step.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr double Exact_Powers_Of_Ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline constexpr std::array<uint64_t, 20> Whole_Powers_Of_Ten = [] {
    std::array<uint64_t, 20> powers{1};
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 10;
    return powers;
}();
