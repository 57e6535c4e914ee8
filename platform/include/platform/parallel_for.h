// SPDX-License-Identifier: MIT
// The parallel helpers of the suite: a parallel loop, and a producer that runs ahead
// of a serial consumer. Kernels hand them bodies and never create threads themselves;
// both run on the same worker pool, limited by ParallelThreadLimit.
#pragma once

#include <cstddef>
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

/// How far ahead of the consumer, and how, items are made.
struct ProductionLimits {
    /// Items started but not yet released, at most; 0 for no limit. The consumer must
    /// not wait for an item at or beyond released + window (std::logic_error).
    std::int64_t window = 0;
    /// Items are made one after the other, in index order, never two at once (for
    /// producers that read their sources forward); either side may make them.
    bool oneAtATime = false;
};

/// The consumer's side of ProduceAheadOfConsumer.
class ProducedItems {
public:
    ProducedItems(const ProducedItems&) = delete;
    ProducedItems& operator=(const ProducedItems&) = delete;

    /// Returns once items 0 .. end - 1 are all produced (`end` is capped at the item
    /// count). Items no one has started yet are produced on the calling thread, so the
    /// consumer only ever waits for an item a running worker is making. False when
    /// production stopped before `end` (a producer returned false or threw): the
    /// consumer should stop then.
    bool waitFor(std::int64_t end);

    /// The consumer no longer reads items below `end`: with a window, producers may
    /// start items up to end + window - 1 (their slots may reuse those of released items).
    void release(std::int64_t end);

private:
    friend std::int64_t ProduceAheadOfConsumer(std::int64_t, const std::function<bool(std::int64_t)>&,
                                               const std::function<void(ProducedItems&)>&,
                                               const ProductionLimits&);
    struct State;
    explicit ProducedItems(State& state) : state_(state) {}
    State& state_;
};

/// Zeroes `rows` rows of `rowBytes` bytes each from `first`, the workers a band of rows
/// each: a large fresh buffer is then faulted in and cleared on every core instead of
/// being a serial step before the parallel work that fills it.
void ClearRowsInParallel(void* first, std::int64_t rows, std::size_t rowBytes);

/// A producer running ahead of a serial consumer: produce(i) makes items 0, 1, ...,
/// count - 1, taken in index order, on a worker while consume(items) runs on the
/// calling thread and reads items only below what items.waitFor(end) has confirmed.
/// Every item is produced at most once, and only while the consumer runs: when
/// consume returns, no further item is started (in-flight ones finish). produce
/// returning false (that item not made) or throwing stops production. Returns the
/// number of items produced without a gap from item 0. After both sides have ended,
/// the consumer's exception, else the producer's first, is passed on to the caller.
/// With one worker (ParallelThreadLimit(1)) the consumer produces everything itself.
/// `limits` bound how far ahead and how items are made.
std::int64_t ProduceAheadOfConsumer(std::int64_t count, const std::function<bool(std::int64_t)>& produce,
                                    const std::function<void(ProducedItems&)>& consume,
                                    const ProductionLimits& limits = {});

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
