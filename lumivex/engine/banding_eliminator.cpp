// SPDX-License-Identifier: MIT
#include "engine/banding_eliminator.h"

#include <platform/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivex {
namespace {

__extension__ using Int128 = __int128;

Int128 positiveCube(Int128 x) {
    return x > 0 ? x * x * x : 0;
}

// A target line of output pixels, built in two passes through `intermediate`.
struct TwoPassLine {
    BsplineTaps first, second;
    std::vector<std::uint8_t> intermediate;
    int channels = 3;

    void run(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::uint8_t* target,
             std::ptrdiff_t targetStep) {
        resampleLine(source, sourceStep, intermediate.data(), channels, channels, first);
        resampleLine(intermediate.data(), channels, target, targetStep, channels, second);
    }
};

TwoPassLine makeTwoPass(std::int64_t sourceCount, std::int64_t intermediate, std::int64_t targetCount,
                        int channels) {
    TwoPassLine line;
    line.first = bsplineTaps(sourceCount, intermediate);
    line.second = bsplineTaps(intermediate, targetCount);
    line.intermediate.resize(static_cast<std::size_t>(intermediate * channels));
    line.channels = channels;
    return line;
}

} // namespace

std::int32_t bsplineWeight(std::int64_t d, std::int64_t h) {
    if (h <= 0) return d == 0 ? 256 : 0;
    const Int128 D = d, H = h;
    const Int128 sum =
        positiveCube(D + 2 * H) - 4 * positiveCube(D + H) + 6 * positiveCube(D) - 4 * positiveCube(D - H);
    return static_cast<std::int32_t>(256 * sum / (6 * H * H * H));
}

BsplineTaps bsplineTaps(std::int64_t sourceCount, std::int64_t targetCount) {
    BsplineTaps taps;
    taps.sourceCount = sourceCount;
    const std::int64_t count = std::max<std::int64_t>(targetCount, 0);
    taps.base.resize(count);
    taps.tap.resize(count);
    taps.weight.resize(count);
    const std::int64_t h = count - 1;
    for (std::int64_t i = 0; i < count; ++i) {
        if (h == 0) {
            taps.base[i] = 0;
            taps.weight[i] = {0, 256, 0, 0};
            continue;
        }
        const std::int64_t scaled = i * (sourceCount - 1);
        const std::int64_t e = scaled % h;
        taps.base[i] = scaled / h;
        std::array<std::int32_t, 4> w = {bsplineWeight(e + h, h), bsplineWeight(e, h),
                                         bsplineWeight(e - h, h), bsplineWeight(e - 2 * h, h)};
        // Truncating each weight loses up to 3/256 of the light; the largest tap takes
        // it back so that every target sample's weights sum to exactly 256.
        const std::int32_t total = w[0] + w[1] + w[2] + w[3];
        *std::max_element(w.begin(), w.end()) += 256 - total;
        for (int k = 0; k < 4; ++k)
            taps.weight[i][k] = static_cast<std::int16_t>(w[k]);
    }
    for (std::int64_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            taps.tap[i][k] =
                std::clamp<std::int64_t>(taps.base[i] - 1 + k, 0, std::max<std::int64_t>(sourceCount - 1, 0));
    return taps;
}

namespace {

// One target pixel: each byte summed with the four weights and divided by 256.
// Non-negative weights summing to 256 keep the sum within 0 .. 255 x 256.
inline void resamplePixel(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::uint8_t* out,
                          int channels, const std::array<std::int64_t, 4>& index,
                          const std::array<std::int16_t, 4>& w) {
    const std::uint8_t* t0 = source + index[0] * sourceStep;
    const std::uint8_t* t1 = source + index[1] * sourceStep;
    const std::uint8_t* t2 = source + index[2] * sourceStep;
    const std::uint8_t* t3 = source + index[3] * sourceStep;
    for (int c = 0; c < channels; ++c) {
        const std::int32_t sum = w[0] * t0[c] + w[1] * t1[c] + w[2] * t2[c] + w[3] * t3[c];
        out[c] = static_cast<std::uint8_t>(sum >> 8);
    }
}

#if defined(__SSE2__)
// All channels of one pixel of three or four channels at once, in 32-bit lanes: the
// bytes of taps 0 and 1 (and of 2 and 3) are interleaved as 16-bit pairs, so that one
// multiply-add per pair gives w0 t0 + w1 t1 per channel. Integer sums: the bytes are
// those of resamplePixel. Reads and writes four bytes at each pixel: the caller keeps
// a three-channel pixel's fourth byte inside its line.
inline void resamplePixelFourLanes(const std::uint8_t* firstTap, std::ptrdiff_t step, std::uint8_t* out,
                                   const std::array<std::int16_t, 4>& w) {
    const auto load = [](const std::uint8_t* pixel) {
        std::int32_t bytes;
        std::memcpy(&bytes, pixel, 4);
        return _mm_cvtsi32_si128(bytes);
    };
    const __m128i zero = _mm_setzero_si128();
    const __m128i pair01 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(load(firstTap), load(firstTap + step)), zero);
    const __m128i pair23 =
        _mm_unpacklo_epi8(_mm_unpacklo_epi8(load(firstTap + 2 * step), load(firstTap + 3 * step)), zero);
    const __m128i weights01 = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(w[0])) |
                                             (static_cast<std::int32_t>(w[1]) << 16));
    const __m128i weights23 = _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint16_t>(w[2])) |
                                             (static_cast<std::int32_t>(w[3]) << 16));
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(pair01, weights01), _mm_madd_epi16(pair23, weights23));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_srli_epi32(sum, 8), zero), zero);
    const std::int32_t packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(out, &packed, 4);
}
#endif

// The per-pixel sum with the channel count known at compile time (3 or 4 in practice).
template <int Channels>
void resampleLineOf(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::uint8_t* target,
                    std::ptrdiff_t targetStep, int channels, const BsplineTaps& taps) {
    const int count = Channels > 0 ? Channels : channels;
    const std::size_t targets = taps.tap.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (Channels == 3 || Channels == 4) {
        if (sourceStep == Channels && targetStep == Channels) {
            // Pixels whose taps are four neighbours not clamped at an edge, and whose
            // four-byte reads and write stay inside their lines.
            const std::int64_t lastFirstTap = taps.sourceCount - (Channels == 3 ? 5 : 4);
            const std::size_t lastTarget = Channels == 3 ? targets - 1 : targets;
            for (; i < targets; ++i) {
                const std::int64_t firstTap = taps.base[i] - 1;
                if (i < lastTarget && firstTap >= 0 && firstTap <= lastFirstTap)
                    resamplePixelFourLanes(source + firstTap * Channels, Channels, target + i * Channels,
                                           taps.weight[i]);
                else
                    resamplePixel(source, sourceStep, target + i * Channels, Channels, taps.tap[i],
                                  taps.weight[i]);
            }
            return;
        }
    }
#endif
    for (; i < targets; ++i)
        resamplePixel(source, sourceStep, target + static_cast<std::ptrdiff_t>(i) * targetStep, count,
                      taps.tap[i], taps.weight[i]);
}

} // namespace

void resampleLine(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::uint8_t* target,
                  std::ptrdiff_t targetStep, int channels, const BsplineTaps& taps) {
    if (channels == 3) return resampleLineOf<3>(source, sourceStep, target, targetStep, channels, taps);
    if (channels == 4) return resampleLineOf<4>(source, sourceStep, target, targetStep, channels, taps);
    resampleLineOf<0>(source, sourceStep, target, targetStep, channels, taps);
}

BandingSizes bandingSizes(double actualW, double actualH, double markWidth, double markHeight, double P,
                          bool vertical) {
    BandingSizes sizes;
    sizes.widthNew = static_cast<std::int64_t>(std::floor(P * (actualW + markWidth) + 0.4999));
    sizes.heightNew = static_cast<std::int64_t>(std::floor((actualH + markHeight) * P + 0.4999));
    const double along = vertical ? actualW + markWidth : actualH + markHeight;
    sizes.intermediate = static_cast<std::int64_t>(std::floor(along * P * 1.6666666666666667 + 0.4999));
    return sizes;
}

std::int64_t nearestLine(std::int64_t line, std::int64_t sourceLines, std::int64_t targetLines) {
    return targetLines > 1 ? line * (sourceLines - 1) / (targetLines - 1) : 0;
}

bool eliminateBanding(const Raster& source, const Raster& target, std::int64_t intermediate, bool vertical,
                      const LineProgress& progress) {
    const int channels = source.channels;
    // Lines run along the interlace axis; "across" picks one of them per output line.
    const std::int64_t sourceAlong = vertical ? source.width : source.height;
    const std::int64_t sourceAcross = vertical ? source.height : source.width;
    const std::int64_t targetAlong = vertical ? target.width : target.height;
    const std::int64_t targetAcross = vertical ? target.height : target.width;
    const std::ptrdiff_t sourceStep = vertical ? channels : source.stride;
    const std::ptrdiff_t targetStep = vertical ? channels : target.stride;
    auto sourceLine = [&](std::int64_t i) { return vertical ? source.row(i) : source.top + i * channels; };
    auto targetLine = [&](std::int64_t i) { return vertical ? target.row(i) : target.top + i * channels; };

    // Blocks of lines go to the workers; each block keeps its own intermediate line and
    // reuses its previous output line, so the result is the same for any split.
    constexpr std::int64_t kBlock = 64;
    std::atomic<bool> aborted{false};
    std::atomic<std::int64_t> done{0};
    const TwoPassLine prototype = makeTwoPass(sourceAlong, intermediate, targetAlong, channels);
    auto runBlock = [&](std::int64_t first) {
        if (aborted.load()) return;
        TwoPassLine line = prototype;
        const std::int64_t end = std::min(first + kBlock, targetAcross);
        std::int64_t previous = -1;
        for (std::int64_t y = first; y < end; ++y) {
            const std::int64_t s = nearestLine(y, sourceAcross, targetAcross);
            if (s == previous) {
                for (std::int64_t i = 0; i < targetAlong; ++i)
                    std::memcpy(targetLine(y) + i * targetStep, targetLine(y - 1) + i * targetStep, channels);
            } else {
                line.run(sourceLine(s), sourceStep, targetLine(y), targetStep);
            }
            previous = s;
        }
        done += end - first;
    };
    // The person is asked between rounds of blocks on this thread only.
    const std::int64_t round = kBlock * std::max(platform::parallelThreads(), 1) * 4;
    for (std::int64_t first = 0; first < targetAcross; first += round) {
        platform::ParallelFor(first, std::min(first + round, targetAcross), kBlock, runBlock);
        if (progress && !progress(done.load(), targetAcross)) return false;
    }
    return true;
}

int eliminateBandingRows(RowInput& input, std::int64_t sourceWidth, std::int64_t sourceHeight, int channels,
                         const BandingSizes& sizes, RowOutput& output, const LineProgress& progress) {
    TwoPassLine line = makeTwoPass(sourceWidth, sizes.intermediate, sizes.widthNew, channels);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(sizes.widthNew * channels));
    std::int64_t previous = -1;
    for (std::int64_t y = 0; y < sizes.heightNew; ++y) {
        const std::int64_t s = nearestLine(y, sourceHeight, sizes.heightNew);
        if (s != previous) {
            const std::uint8_t* source = input.fetch(s);
            if (!source) return 1;
            line.run(source, channels, row.data(), channels);
            previous = s;
        }
        if (!output.write(row.data())) return 1;
        if (progress && !progress(y + 1, sizes.heightNew)) return 2;
    }
    return 0;
}

} // namespace lumivex
