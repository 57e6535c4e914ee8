// SPDX-License-Identifier: MIT
#include "render/lpi_test.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ridgecal {
namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kLargestSize = std::numeric_limits<std::int32_t>::max();
// Far above any printer (a few thousand dpi); its dots per metre fit 32 bits.
constexpr double kLargestResolution = 1'000'000;
// 4 GiB less 1 MiB kept for the header, the tags and the strip tables.
constexpr double kLargestTiffBytes = 4294967296.0 - 1048576.0;

double pixelsFromCm(double dpi, double cm) {
    return dpi * cm / kCmPerInch;
}

std::string stripMessage(int strip, double lpi) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Strip #%d has a pitch of %.4f lpi, which cannot be drawn at this print resolution "
                  "(a lens needs at least 2 pixels).",
                  strip + 1, lpi);
    return text;
}

} // namespace

long long RoundHalfAway(double value) {
    // Beyond the range of long long (and for NaN) the conversion would be undefined.
    constexpr double kLimit = 9.2e18;
    if (!(std::fabs(value) < kLimit))
        return value > 0 ? static_cast<long long>(kLimit) : value < 0 ? -static_cast<long long>(kLimit) : 0;
    return static_cast<long long>(std::round(value));
}

ImageKind ImageKindFor(Background background, Scaling scaling) {
    if (background != Background::White) return ImageKind::Rgb;
    return scaling == Scaling::ByNeighbor ? ImageKind::Bilevel : ImageKind::Grey;
}

LpiTestGeometry ComputeGeometry(const LpiTestParams& params, bool withGap) {
    const double dpi = params.printResolution;
    LpiTestGeometry g;
    g.width = static_cast<std::int32_t>(RoundHalfAway(pixelsFromCm(dpi, params.stripWidthCm)));
    g.stripHeight = static_cast<std::int32_t>(RoundHalfAway(pixelsFromCm(dpi, params.stripHeightCm)));
    g.gapHeight = withGap ? static_cast<std::int32_t>(RoundHalfAway(pixelsFromCm(dpi, params.gapCm))) : 0;
    g.bandHeight = g.stripHeight + g.gapHeight;
    g.height = g.bandHeight * params.stripCount;
    g.kind = ImageKindFor(params.background, params.scaling);
    return g;
}

double StripLpi(const LpiTestParams& params, int strip) {
    return strip * params.stepLpi + params.startingLpi;
}

int IntegerPeriod(double dpi, double lpi) {
    // A period longer than any picture row draws the same single line, so a huge
    // quotient is capped instead of overflowing the integer.
    return static_cast<int>(std::min(std::floor(dpi / lpi), double{1 << 30}));
}

double StretchFactor(double dpi, int period, double lpi) {
    return dpi / (period * lpi);
}

std::optional<std::string> CheckLpiTest(const LpiTestParams& params, bool withGap) {
    const double dpi = params.printResolution;
    const double top = (static_cast<double>(params.stripCount) - 1) * params.stepLpi + params.startingLpi;
    // Written so that a NaN fails as well.
    if (top == 0 || !(std::trunc(dpi / top) >= 2)) return kResolutionTooSmall;

    // Written so that a NaN fails as well; the 1.0 form stores dots per metre in 32 bits.
    if (!(dpi <= kLargestResolution)) return kResolutionTooLarge;
    if (params.stripCount < 1) return "Number of strips must be at least 1.";
    // Rounded in double: a size beyond any integer must be refused, not converted.
    const double width = std::round(pixelsFromCm(dpi, params.stripWidthCm));
    const double stripHeight = std::round(pixelsFromCm(dpi, params.stripHeightCm));
    const double gap = withGap ? std::round(pixelsFromCm(dpi, params.gapCm)) : 0;
    if (!(width >= 1) || !(stripHeight >= 1))
        return "Width and height of the strips must be at least one pixel at this print resolution.";
    if (!(gap >= 0)) return "Gaps between strips cannot be negative.";
    if (!(width <= kLargestSize) || !((stripHeight + gap) * params.stripCount <= kLargestSize))
        return "The picture is too large.";
    // Both forms write classic TIFF, whose offsets end at 4 GiB: the pixels, uncompressed,
    // and a reserve for the tags and the strip tables must fit.
    const ImageKind kind = ImageKindFor(params.background, params.scaling);
    const double rowBytes = kind == ImageKind::Bilevel ? std::ceil(width / 8)
                            : kind == ImageKind::Grey  ? width
                                                       : 3 * width;
    const double tiffBytes = rowBytes * (stripHeight + gap) * params.stripCount + 16.0 * params.stripCount;
    if (!(tiffBytes <= kLargestTiffBytes)) return kTooLargeForTiff;

    // The pitch is linear in the strip number, so its extremes are the first and the last strip.
    for (const int strip : {0, params.stripCount - 1}) {
        const double lpi = StripLpi(params, strip);
        if (!(lpi > 0) || !(dpi / lpi >= 2)) return stripMessage(strip, lpi);
    }
    return std::nullopt;
}

std::string StripLabelText(double lpi) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f lpi", lpi);
    return text;
}

std::string MakingStripText(int strip) {
    char text[48];
    std::snprintf(text, sizeof text, "Making strip #%d", strip + 1);
    return text;
}

} // namespace ridgecal
