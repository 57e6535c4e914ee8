// SPDX-License-Identifier: MIT
// Banding eliminator throughput: an interlaced RGB picture of 4800 x 3200 (8 views at
// 40 lpi over 15 x 10 inch) resampled to 300 ppi (4500 x 3000, intermediate 7500),
// on one thread and with the rows split over two. Prints output megapixels per
// second and whether both results are identical.
#include "bench_report.h"
#include "engine/banding_eliminator.h"

#include <platform/parallel_for.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Holds the fastest of the timed rounds and the pixels they wrote.
struct Timed {
    // Starts far above any real time, so the first round always replaces it.
    double seconds = 1e30;
    std::vector<std::uint8_t> pixels;
};

Timed resample(const lumivex::Raster& source, std::int64_t width, std::int64_t height,
               std::int64_t intermediate, int threads) {
    // The limit lives until the function returns, so it covers all three rounds.
    platform::ParallelThreadLimit limit(threads);
    Timed best;
    // The target is packed RGB: width * height * 3 bytes, rows width * 3 bytes apart, and it is
    // zeroed before the first round.
    best.pixels.assign(static_cast<std::size_t>(width * height * 3), 0);
    const lumivex::Raster target{best.pixels.data(), static_cast<std::ptrdiff_t>(width * 3), width, height,
                                 3};
    // Every round writes the same target, so the returned pixels are those of the last round; only
    // the time is a minimum.
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        lumivex::eliminateBanding(source, target, intermediate, true, nullptr);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Only the fastest round counts, since slower rounds are the ones disturbed by other load.
        if (seconds < best.seconds) best.seconds = seconds;
    }
    return best;
}

} // namespace

int main() {
    constexpr std::int64_t kWidth = 4800, kHeight = 3200;
    std::vector<std::uint8_t> source(static_cast<std::size_t>(kWidth * kHeight * 3));
    for (std::int64_t y = 0; y < kHeight; ++y)
        for (std::int64_t x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                source[(y * kWidth + x) * 3 + c] = static_cast<std::uint8_t>((x % 8) * 30 + y / 16 + c * 50);
    const lumivex::Raster raster{source.data(), static_cast<std::ptrdiff_t>(kWidth * 3), kWidth, kHeight, 3};
    const lumivex::BandingSizes sizes = lumivex::bandingSizes(15.0, 10.0, 0.0, 0.0, 300.0, true);
    // Measured on the output size, so the 4500 x 3000 result counts as 13.5 megapixels.
    const double megapixels = static_cast<double>(sizes.widthNew * sizes.heightNew) / 1e6;
    std::printf("banding eliminator: %lldx%lld -> %lldx%lld (intermediate %lld), %.1f output megapixels\n",
                static_cast<long long>(kWidth), static_cast<long long>(kHeight),
                static_cast<long long>(sizes.widthNew), static_cast<long long>(sizes.heightNew),
                static_cast<long long>(sizes.intermediate), megapixels);
    const Timed one = resample(raster, sizes.widthNew, sizes.heightNew, sizes.intermediate, 1);
    const Timed two = resample(raster, sizes.widthNew, sizes.heightNew, sizes.intermediate, 2);
    std::printf("  1 thread : %.3f s, %.1f MP/s\n", one.seconds, megapixels / one.seconds);
    std::printf("  2 threads: %.3f s, %.1f MP/s (speed-up %.2f)\n", two.seconds, megapixels / two.seconds,
                one.seconds / two.seconds);
    // The one-thread rate must reach at least 100 MP/s.
    bench::summary("banding eliminator, one thread, MP/s", megapixels / one.seconds, bench::Goal::atLeast,
                   100);
    // Splitting the rows over two threads must not change a single byte; any difference makes the
    // exit status 1.
    const bool identical = one.pixels == two.pixels;
    std::printf("  results identical: %s\n", identical ? "yes" : "NO");
    return identical ? 0 : 1;
}
