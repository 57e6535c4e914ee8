// SPDX-License-Identifier: MIT
// How well the machine itself runs two threads at once while a benchmark is timed. The
// two cores of a shared virtual machine do not always run side by side at full speed:
// in some spells two threads take 10-30% more processor time for the same work than
// one. A speed-up that misses its target in such a spell says more about the host than
// about the code, so the benchmarks with a speed-up target print this control next to it.
#pragma once

#include "bench_report.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <thread>
#include <vector>

namespace bench {

/// A fixed loop with no locks and no shared data, like a pixel kernel: a byte table
/// lookup over a private buffer larger than the caches, so it needs both arithmetic and
/// memory traffic. Timed on one thread, then on two threads at once (each the same
/// loop over its own buffer), in turns with the benchmark's own rounds.
class MachineScaling {
public:
    MachineScaling() : buffers_(2, std::vector<std::uint8_t>(kBytes)) {
        for (auto& buffer : buffers_)
            std::iota(buffer.begin(), buffer.end(), std::uint8_t{0});
        std::iota(table_.begin(), table_.end(), std::uint8_t{7});
    }

    /// One round: the loop on one thread, then on two side by side.
    void measure() {
        auto start = std::chrono::steady_clock::now();
        run(0);
        const double one = secondsSince(start);
        start = std::chrono::steady_clock::now();
        std::thread other([this] { run(1); });
        run(0);
        other.join();
        const double two = secondsSince(start);
        fastestOne_ = std::min(fastestOne_, one);
        fastestTwo_ = std::min(fastestTwo_, two);
        ++rounds_;
    }

    /// The speed-up taken as the benchmarks take theirs, from the fastest round of each
    /// side: 2.0 when two threads ran their two loops as fast as one thread ran one.
    double speedUp() const { return rounds_ ? 2 * fastestOne_ / fastestTwo_ : 0; }

    /// Prints the control and its summary line (no target: it is the machine's, not the
    /// code's), under `label`.
    void report(const char* label) const {
        std::printf("machine's own 2-thread speed-up on a control loop, best of %d rounds in turns with %s: "
                    "%.3f s -> %.3f s for twice the work, speed-up %.2f\n",
                    rounds_, label, fastestOne_, fastestTwo_, speedUp());
        std::printf("summary: machine's 2-thread speed-up (control), %s | %.2f | control | - | %s\n", label,
                    speedUp(), loadAverage().c_str());
    }

private:
    static constexpr std::size_t kBytes = std::size_t{32} << 20;
    static constexpr int kPasses = 2;

    void run(int index) {
        std::vector<std::uint8_t>& buffer = buffers_[static_cast<std::size_t>(index)];
        for (int pass = 0; pass < kPasses; ++pass)
            for (std::size_t i = 0; i < buffer.size(); ++i)
                buffer[i] = table_[buffer[i]] ^ static_cast<std::uint8_t>(i);
    }

    std::vector<std::vector<std::uint8_t>> buffers_;
    std::array<std::uint8_t, 256> table_{};
    double fastestOne_ = 1e30, fastestTwo_ = 1e30;
    int rounds_ = 0;
};

} // namespace bench
