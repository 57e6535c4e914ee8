// SPDX-License-Identifier: MIT
// The one parallel loop of the suite. Kernels hand it a body over an index (a
// period, a row, a column) and never create threads themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

/// Runs body(i) for i = first, first + step, ... while i < last, spread over the
/// worker threads, and returns when every call has ended. An empty range runs
/// nothing; a step of 0 or less throws std::invalid_argument. Bodies must write
/// disjoint data. An exception thrown by a body is passed on to the caller.
void ParallelFor(std::int64_t first, std::int64_t last, std::int64_t step,
                 const std::function<void(std::int64_t)>& body);

/// While alive, limits ParallelFor to `threads` workers (benchmarks compare 1 and 2).
class ParallelThreadLimit {
public:
    explicit ParallelThreadLimit(int threads);
    ~ParallelThreadLimit();
    ParallelThreadLimit(const ParallelThreadLimit&) = delete;
    ParallelThreadLimit& operator=(const ParallelThreadLimit&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Number of workers ParallelFor uses now.
int parallelThreads();

} // namespace platform
