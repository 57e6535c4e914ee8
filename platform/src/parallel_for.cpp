// SPDX-License-Identifier: MIT
// ParallelFor over oneTBB; the only file of the suite that includes TBB.
#include "platform/parallel_for.h"

#include <stdexcept>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace platform {

void ParallelFor(std::int64_t first, std::int64_t last, std::int64_t step,
                 const std::function<void(std::int64_t)>& body) {
    if (step <= 0) throw std::invalid_argument("ParallelFor: step must be positive");
    if (first >= last) return;
    const std::int64_t count = (last - first + step - 1) / step;
    tbb::parallel_for(tbb::blocked_range<std::int64_t>(0, count),
                      [&](const tbb::blocked_range<std::int64_t>& r) {
                          for (std::int64_t k = r.begin(); k != r.end(); ++k)
                              body(first + k * step);
                      });
}

struct ParallelThreadLimit::Impl {
    explicit Impl(int threads)
        : control(tbb::global_control::max_allowed_parallelism,
                  static_cast<std::size_t>(threads < 1 ? 1 : threads)) {}
    tbb::global_control control;
};

ParallelThreadLimit::ParallelThreadLimit(int threads) : impl_(std::make_unique<Impl>(threads)) {}

ParallelThreadLimit::~ParallelThreadLimit() = default;

int parallelThreads() {
    return static_cast<int>(tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

} // namespace platform
