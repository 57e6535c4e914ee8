// SPDX-License-Identifier: MIT
// ParallelFor and ProduceAheadOfConsumer over oneTBB; the only file of the suite that
// includes TBB.
#include "platform/parallel_for.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <set>
#include <stdexcept>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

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

void ClearRowsInParallel(void* first, std::int64_t rows, std::size_t rowBytes) {
    // Bands of 64 rows: enough work per task that the split costs nothing.
    constexpr std::int64_t kRowsPerBand = 64;
    auto* const bytes = static_cast<unsigned char*>(first);
    ParallelFor(0, rows, kRowsPerBand, [&](std::int64_t band) {
        const std::int64_t count = std::min(kRowsPerBand, rows - band);
        std::memset(bytes + static_cast<std::size_t>(band) * rowBytes, 0,
                    static_cast<std::size_t>(count) * rowBytes);
    });
}

// Items are taken one at a time in index order by whichever side asks; the two sides
// may finish theirs out of order, so the items done past the gap-free prefix are kept
// aside until the prefix reaches them.
struct ProducedItems::State {
    State(std::int64_t itemCount, const std::function<bool(std::int64_t)>& producer,
          const ProductionLimits& productionLimits)
        : count(itemCount), produce(producer), limits(productionLimits) {}

    const std::int64_t count;
    const std::function<bool(std::int64_t)>& produce;
    const ProductionLimits limits;
    std::mutex mutex;
    std::condition_variable changed;
    std::int64_t next = 0;            // the first item no one has taken
    std::int64_t produced = 0;        // items 0 .. produced - 1 are done
    std::int64_t released = 0;        // the consumer no longer reads items below this
    int making = 0;                   // items taken and not yet done
    std::set<std::int64_t> doneAhead; // done items above the prefix
    bool stopped = false;
    std::exception_ptr failure;

    // Takes the next item below `end` that the limits allow now, or returns -1.
    std::int64_t take(std::int64_t end, std::unique_lock<std::mutex>&) {
        std::int64_t limit = std::min(end, count);
        if (limits.window > 0) limit = std::min(limit, released + limits.window);
        if (stopped || next >= limit || (limits.oneAtATime && making > 0)) return -1;
        ++making;
        return next++;
    }

    // Makes a taken item outside the lock and records the outcome.
    void make(std::int64_t item, std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        bool made = false;
        std::exception_ptr thrown;
        try {
            made = produce(item);
        } catch (...) {
            thrown = std::current_exception();
        }
        lock.lock();
        --making;
        if (thrown && !failure) failure = thrown;
        if (!made) {
            stopped = true;
        } else if (item == produced) {
            ++produced;
            while (!doneAhead.empty() && *doneAhead.begin() == produced) {
                doneAhead.erase(doneAhead.begin());
                ++produced;
            }
        } else {
            doneAhead.insert(item);
        }
        changed.notify_all();
    }

    // The worker's side: makes items until all are taken, waiting while the limits
    // hold it back.
    void produceAll() {
        std::unique_lock lock(mutex);
        while (!stopped && next < count) {
            if (const std::int64_t item = take(count, lock); item >= 0)
                make(item, lock);
            else
                changed.wait(lock);
        }
    }

    void stop() {
        const std::lock_guard lock(mutex);
        stopped = true;
        changed.notify_all();
    }
};

bool ProducedItems::waitFor(std::int64_t end) {
    State& state = state_;
    end = std::min(end, state.count);
    std::unique_lock lock(state.mutex);
    // Items beyond the window would never be made: a fault of the consumer.
    if (state.limits.window > 0 && end > state.released + state.limits.window)
        throw std::logic_error("ProducedItems::waitFor: beyond the window of released items");
    while (state.produced < end) {
        if (state.stopped) return false;
        if (const std::int64_t item = state.take(end, lock); item >= 0)
            state.make(item, lock);
        else
            state.changed.wait(lock); // every item below `end` is being made by the worker
    }
    return true;
}

void ProducedItems::release(std::int64_t end) {
    const std::lock_guard lock(state_.mutex);
    if (end <= state_.released) return;
    state_.released = end;
    state_.changed.notify_all();
}

std::int64_t ProduceAheadOfConsumer(std::int64_t count, const std::function<bool(std::int64_t)>& produce,
                                    const std::function<void(ProducedItems&)>& consume,
                                    const ProductionLimits& limits) {
    ProducedItems::State state(std::max<std::int64_t>(count, 0), produce, limits);
    ProducedItems items(state);
    tbb::task_group producer;
    // With a single worker the task only runs in wait(), after the consumer: it then
    // finds production stopped and returns at once.
    producer.run([&state] { state.produceAll(); });
    std::exception_ptr consumerFailure;
    try {
        consume(items);
    } catch (...) {
        consumerFailure = std::current_exception();
    }
    state.stop();
    producer.wait();
    if (consumerFailure) std::rethrow_exception(consumerFailure);
    if (state.failure) std::rethrow_exception(state.failure);
    return state.produced;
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
