// SPDX-License-Identifier: MIT
// The parallel loop and the producer that runs ahead of a serial consumer.
#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using platform::ParallelFor;

// Each case is a half-open range walked by step: {2, 11, 3} gives 2, 5 and 8 but not 11, and a
// range whose first is not below its last visits nothing.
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
        // Indices -8 to 23 are stored at 0 to 31, a span that covers every case, so a visit
        // outside the expected indices shows as a 1 where a 0 was wanted; the counters are atomic
        // because workers increment them at once.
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
    // Both a zero and a negative step are refused with std::invalid_argument before any index is
    // visited.
    EXPECT_THROW(ParallelFor(0, 10, 0, [](std::int64_t) {}), std::invalid_argument);
    EXPECT_THROW(ParallelFor(0, 10, -1, [](std::int64_t) {}), std::invalid_argument);
}

TEST(ClearRowsInParallel, ZeroesExactlyTheRowsGivenWhateverTheBandsAndWorkers) {
    // Row counts below, at and past one band of 64, and one that leaves a short last band;
    // the bytes on both sides of the rows must keep their value.
    constexpr std::size_t kRowBytes = 37, kGuard = 64;
    // Each row count is tried with one worker and with two, so a band split between workers is
    // checked as well as a serial run.
    for (int threads : {1, 2})
        for (std::int64_t rows : {0, 1, 63, 64, 65, 200}) {
            const platform::ParallelThreadLimit limit(threads);
            // With 65 rows the buffer is 64 + 65 * 37 + 64 = 2533 bytes, all 0xab, and only the
            // middle 2405 must become zero.
            std::vector<unsigned char> buffer(kGuard + static_cast<std::size_t>(rows) * kRowBytes + kGuard,
                                              0xab);
            platform::ClearRowsInParallel(buffer.data() + kGuard, rows, kRowBytes);
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                const bool inRows = i >= kGuard && i < buffer.size() - kGuard;
                // ASSERT stops this test at the first wrong byte instead of reporting each of
                // thousands.
                ASSERT_EQ(buffer[i], inRows ? 0 : 0xab)
                    << "byte " << i << " of " << rows << " rows, " << threads << " thread(s)";
            }
        }
}

TEST(ParallelFor, ThreadLimitApplies) {
    // The limit holds for as long as this object lives; parallelThreads must then report exactly
    // 1.
    platform::ParallelThreadLimit limit(1);
    EXPECT_EQ(platform::parallelThreads(), 1);
}

namespace {

using platform::ProduceAheadOfConsumer;
using platform::ProducedItems;

// What a run of ProduceAheadOfConsumer did: who made which item, in what order.
struct ProductionLog {
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, std::int64_t>> made;
    // One counter per item, incremented without the mutex; a count other than 1 shows an item made
    // twice or never.
    std::vector<std::atomic<int>> timesMade;
    explicit ProductionLog(std::int64_t count) : timesMade(static_cast<std::size_t>(count)) {}
    // The counter is bumped before the lock is taken, while the thread and item pair is appended
    // under it, since two producers may call record at once.
    void record(std::int64_t item) {
        ++timesMade[static_cast<std::size_t>(item)];
        const std::lock_guard lock(mutex);
        made.emplace_back(std::this_thread::get_id(), item);
    }
};

} // namespace

TEST(ProduceAheadOfConsumer, ConsumerReadsOnlyProducedItemsAndEachIsMadeOnceInOrder) {
    constexpr std::int64_t kCount = 400;
    // Two threads are tried twice, so this case runs twice under the same limit.
    for (const int threads : {1, 2, 2, 4}) {
        for (const std::int64_t step : {1, 7, 64}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, consumer step " << step);
            const platform::ParallelThreadLimit limit(threads);
            ProductionLog log(kCount);
            // The producer writes these values without atomics, so the consumer reading item *
            // item after waitFor shows that the wait orders the producer's writes before its
            // reads.
            std::vector<std::int64_t> values(kCount, -1); // plain memory: the wait must publish it
            bool overtaken = false;
            const std::int64_t produced = ProduceAheadOfConsumer(
                kCount,
                [&](std::int64_t item) {
                    // Every 13th item sleeps 50 µs, so the producer falls behind and the consumer
                    // really has to wait.
                    if (item % 13 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
                    values[static_cast<std::size_t>(item)] = item * item;
                    log.record(item);
                    return true;
                },
                [&](ProducedItems& items) {
                    // The last end may pass kCount: with step 7 the ends run 7, 14, … 399, 406,
                    // and waitFor(406) must succeed once all 400 exist, while min clips the check
                    // to item 399.
                    for (std::int64_t end = step; end < kCount + step; end += step) {
                        ASSERT_TRUE(items.waitFor(end));
                        for (std::int64_t i = end - step; i < std::min(end, kCount); ++i)
                            overtaken = overtaken || values[static_cast<std::size_t>(i)] != i * i;
                    }
                });
            EXPECT_EQ(produced, kCount);
            EXPECT_FALSE(overtaken);
            for (std::int64_t i = 0; i < kCount; ++i)
                EXPECT_EQ(log.timesMade[static_cast<std::size_t>(i)].load(), 1) << "item " << i;
            // Each side takes items in index order.
            std::map<std::thread::id, std::int64_t> lastOf;
            // A thread id whose items ever fail to rise shows a side taking items out of index
            // order.
            for (const auto& [thread, item] : log.made) {
                const auto last = lastOf.find(thread);
                if (last != lastOf.end()) {
                    EXPECT_LT(last->second, item);
                }
                lastOf[thread] = item;
            }
        }
    }
}

TEST(ProduceAheadOfConsumer, AStopOrAnExceptionOnEitherSideEndsBoth) {
    constexpr std::int64_t kCount = 1000000; // far more than a stopped run gets through
    // A run that goes on after either side ended is cut short here, and fails.
    constexpr std::int64_t kRunOn = 20000;
    enum class Ending { producerStops, producerThrows, consumerReturns, consumerThrows };
    for (const int threads : {1, 2}) {
        for (const Ending ending : {Ending::producerStops, Ending::producerThrows, Ending::consumerReturns,
                                    Ending::consumerThrows}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, ending " << static_cast<int>(ending));
            const platform::ParallelThreadLimit limit(threads);
            // Items 0 to 49 succeed, and item 50 stops or throws when the producer side is the one
            // that ends.
            constexpr std::int64_t kLastGood = 49; // the producer's side fails at item 50
            std::atomic<std::int64_t> calls{0};
            bool consumerSawTheEnd = false;
            std::int64_t produced = -1;
            std::string thrown;
            try {
                produced = ProduceAheadOfConsumer(
                    kCount,
                    [&](std::int64_t item) {
                        if (++calls > kRunOn) return false;
                        // The 20 µs sleep slows the producer, so a consumer that ends does so
                        // while most of the million items are still unmade.
                        std::this_thread::sleep_for(std::chrono::microseconds(20));
                        if (item > kLastGood && ending == Ending::producerStops) return false;
                        if (item > kLastGood && ending == Ending::producerThrows)
                            throw std::runtime_error("producer failed");
                        return true;
                    },
                    [&](ProducedItems& items) {
                        // The consumer waits for the first 10 items before ending, which is why at
                        // least 10 must be reported made when it returns early.
                        EXPECT_TRUE(items.waitFor(10));
                        if (ending == Ending::consumerReturns) return;
                        if (ending == Ending::consumerThrows) throw std::runtime_error("consumer failed");
                        // waitFor(kCount) returns false when the producer side ended before all
                        // items were made; in the consumer endings this line is never reached, so
                        // the flag stays false.
                        consumerSawTheEnd = !items.waitFor(kCount);
                    });
            } catch (const std::runtime_error& error) {
                // An exception thrown on either side leaves ProduceAheadOfConsumer, and its
                // message names which side threw.
                thrown = error.what();
            }
            const bool producerSide = ending == Ending::producerStops || ending == Ending::producerThrows;
            EXPECT_EQ(consumerSawTheEnd, producerSide);
            EXPECT_EQ(thrown, ending == Ending::producerThrows   ? "producer failed"
                              : ending == Ending::consumerThrows ? "consumer failed"
                                                                 : "");
            if (ending == Ending::producerStops) {
                // Stopping at item 50 leaves items 0 to 49, 50 in all, reported made.
                EXPECT_EQ(produced, kLastGood + 1);
            }
            if (ending == Ending::consumerReturns) {
                EXPECT_GE(produced, 10);
            }
            // Nothing runs on once either side has ended: the run stops long before the last item.
            EXPECT_LE(calls.load(), kRunOn);
        }
    }
}

// A producer reading its source forward into a ring of slots: items are made one at a
// time in index order, never more than the window ahead of what the consumer released,
// and the consumer finds each slot holding its own item.
TEST(ProduceAheadOfConsumer, WindowAndOneAtATimeKeepARingOfSlotsSafe) {
    // Item n lives in slot n % 8, so a producer running 8 or more items ahead of the consumer
    // would overwrite a slot still unread.
    constexpr std::int64_t kCount = 300, kWindow = 8;
    for (const int threads : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const platform::ParallelThreadLimit limit(threads);
        std::vector<std::int64_t> slots(kWindow, -1);
        // Counts the producer calls running at once; more than one at any time sets overlapped.
        std::atomic<int> making{0};
        // Mirrors what the consumer has released, so the producer can check its own lead against
        // it.
        std::atomic<std::int64_t> released{0};
        std::int64_t lastMade = -1; // written by one producer at a time only
        bool overlapped = false, outOfOrder = false, tooFarAhead = false, slotLost = false;
        const std::int64_t produced = ProduceAheadOfConsumer(
            kCount,
            [&](std::int64_t item) {
                overlapped = overlapped || ++making > 1;
                outOfOrder = outOfOrder || item != lastMade + 1;
                // With released at 3, item 11 would land in slot 3, which item 3 still holds
                // unread, so it counts as too far ahead.
                tooFarAhead = tooFarAhead || item >= released.load() + kWindow;
                if (item % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(30));
                slots[static_cast<std::size_t>(item % kWindow)] = item;
                lastMade = item;
                --making;
                return true;
            },
            [&](ProducedItems& items) {
                for (std::int64_t item = 0; item < kCount; ++item) {
                    ASSERT_TRUE(items.waitFor(item + 1));
                    if (item % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(30));
                    slotLost = slotLost || slots[static_cast<std::size_t>(item % kWindow)] != item;
                    // released is set before release() so that a producer let through by the
                    // release never reads an older value and reports too far ahead falsely.
                    released = item + 1;
                    items.release(item + 1);
                }
            },
            {kWindow, true});
        EXPECT_EQ(produced, kCount);
        EXPECT_FALSE(overlapped);
        EXPECT_FALSE(outOfOrder);
        EXPECT_FALSE(tooFarAhead);
        EXPECT_FALSE(slotLost);
    }
    // Waiting beyond the window would wait forever: refused.
    EXPECT_THROW(ProduceAheadOfConsumer(
                     kCount, [](std::int64_t) { return true; },
                     [](ProducedItems& items) { items.waitFor(kWindow + 1); }, {kWindow, false}),
                 std::logic_error);
}
