/*
 * Checks how Split_Work divides the indices below n among calls of a callback that takes a begin
 * and an exclusive end. The callbacks record what they were given, and the test then asks for one
 * hit per index, at most four ranges, and a single range when n is below twice the minimum size. A
 * second test throws from inside a callback and expects the exception at the call itself.
 */
#include "common/work_split.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <vector>

TEST(WorkSplit, EveryIndexOnceInConsecutiveRanges) {
    struct Case {
        std::size_t n, min_each;
    };
    // {0, 1} expects one call even with no indices, {7, 100} stays whole because 7 < 200, and {5,
    // 0} counts a minimum of 0 as 1.
    const Case cases[] = {{0, 1}, {1, 1}, {7, 100}, {10, 1}, {1000, 3}, {100003, 1000}, {5, 0}};
    for (const Case& c : cases) {
        std::vector<int> hits(c.n, 0);
        std::mutex m;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        Split_Work(c.n, c.min_each, [&](std::size_t b, std::size_t e) {
            // Needs no lock as long as the ranges do not overlap; the shared list below does.
            for (std::size_t i = b; i < e; ++i) ++hits[i];
            std::lock_guard<std::mutex> lock(m);
            ranges.emplace_back(b, e);
        });
        for (std::size_t i = 0; i < c.n; ++i) ASSERT_EQ(hits[i], 1) << c.n << " at " << i;
        EXPECT_LE(ranges.size(), 4u) << c.n;
        if (c.n < 2 * std::max<std::size_t>(c.min_each, 1)) {
            EXPECT_EQ(ranges.size(), 1u) << c.n;
        }
    }
}

TEST(WorkSplit, AnExceptionReachesTheCaller) {
    // Thrown from the range of the last index, whichever thread runs it.
    const std::size_t n = 4000;
    EXPECT_THROW(Split_Work(n, 10,
                            [&](std::size_t b, std::size_t e) {
                                if (b <= n - 1 && n - 1 < e) throw std::runtime_error("last");
                            }),
                 std::runtime_error);
    EXPECT_THROW(Split_Work(n, 10,
                            [&](std::size_t b, std::size_t) {
                                if (b == 0) throw std::runtime_error("first");
                            }),
                 std::runtime_error);
}
