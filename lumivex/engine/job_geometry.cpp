// SPDX-License-Identifier: MIT
#include "engine/job_geometry.h"

#include <cmath>

namespace lumivex {

std::int64_t roundHalf(double value) {
    // Sizes beyond any picture saturate (and NaN gives 0), far enough inside the 64-bit
    // range that sums and doubles of them cannot overflow; such sizes are refused later.
    constexpr double kLimit = double{std::int64_t{1} << 53};
    if (!(value > -kLimit)) return value != value ? 0 : -(std::int64_t{1} << 53);
    if (!(value < kLimit)) return std::int64_t{1} << 53;
    return static_cast<std::int64_t>(std::floor(value + 0.4999));
}

void computeFlipSizes(JobGeometry& geometry, const FlipSizeInputs& inputs) {
    const double L = inputs.lineScreen;
    const double R = geometry.N * L;
    const std::int64_t B = geometry.B;
    geometry.resolution = R;
    geometry.scaleW = geometry.widthPx = roundHalf(B * inputs.width * R);
    geometry.scaleH = geometry.heightPx = roundHalf(B * inputs.height * R);
    // Whole lenticules along the interlace axis: a resampled output keeps the
    // lenticules that fit in the typed length; otherwise whole groups of N x B pixels.
    const std::int64_t lenticulePx = static_cast<std::int64_t>(geometry.N) * B;
    std::int64_t& along = inputs.vertical ? geometry.widthPx : geometry.heightPx;
    const double length = inputs.vertical ? inputs.width : inputs.height;
    if (inputs.resample)
        along = roundHalf(std::floor(L * length) / L * static_cast<double>(B) * R);
    else if (lenticulePx > 0)
        along = lenticulePx * (along / lenticulePx);
    geometry.actualW = R > 0 ? static_cast<double>(geometry.widthPx) / R / B : 0.0;
    geometry.actualH = R > 0 ? static_cast<double>(geometry.heightPx) / R / B : 0.0;
}

double markSizeLength(int index) {
    static constexpr double kSizes[8] = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0};
    return index >= 0 && index < 8 ? kSizes[index] : 0.0;
}

void setMarkMargins(JobGeometry& geometry, bool marks, const MarkSizeIndices& sizes, bool resampled) {
    std::int64_t* margins[4] = {&geometry.left, &geometry.right, &geometry.top, &geometry.bottom};
    const double pixelsPerUnit = resampled ? geometry.resolution : geometry.B * geometry.resolution;
    for (int side = 0; side < 4; ++side)
        *margins[side] = marks ? roundHalf(markSizeLength(sizes[side]) * pixelsPerUnit) : 0;
}

} // namespace lumivex
