// SPDX-License-Identifier: MIT
#include "platform/parallel_for.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

using platform::ParallelFor;

TEST(ParallelFor, VisitsEveryIndexOfTheRangeOnce) {
    const struct {
        std::int64_t first, last, step;
        std::vector<std::int64_t> expected;
    } cases[] = {{0, 5, 1, {0, 1, 2, 3, 4}},
                 {2, 11, 3, {2, 5, 8}},
                 {-4, 0, 2, {-4, -2}},
                 {3, 3, 1, {}},
                 {5, 1, 1, {}}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> hits(32);
        ParallelFor(c.first, c.last, c.step,
                    [&](std::int64_t i) { ++hits[static_cast<std::size_t>(i + 8)]; });
        for (std::int64_t i = -8; i < 24; ++i) {
            const bool wanted = std::find(c.expected.begin(), c.expected.end(), i) != c.expected.end();
            EXPECT_EQ(hits[static_cast<std::size_t>(i + 8)].load(), wanted ? 1 : 0) << "index " << i;
        }
    }
}

TEST(ParallelFor, RefusesNonPositiveStep) {
    EXPECT_THROW(ParallelFor(0, 10, 0, [](std::int64_t) {}), std::invalid_argument);
    EXPECT_THROW(ParallelFor(0, 10, -1, [](std::int64_t) {}), std::invalid_argument);
}

TEST(ParallelFor, ThreadLimitApplies) {
    platform::ParallelThreadLimit limit(1);
    EXPECT_EQ(platform::parallelThreads(), 1);
}
