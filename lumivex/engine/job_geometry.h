// SPDX-License-Identifier: MIT
// The geometry of one Process run: how many pictures share a lenticule, the
// boost, the output size in pixels before and after rounding to whole
// lenticules, the mark margins and the picture-mode facts found by the checks.
// Every size rounds with floor(value + 0.4999), never 0.5, so that values a
// hair above a half (typed lengths times resolutions) stay on the low side.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lumivex {

/// floor(value + 0.4999): the rounding used for every size of a run. NaN gives 0 and
/// values beyond +-2^53 give +-2^53, sizes no run accepts.
std::int64_t roundHalf(double value);

/// What the person chose for pictures of unequal shape.
enum class CropChoice { None, CropSame, DistortOut, DistortSelected, QuickCrop };

/// Derived values of one run; recomputed every time Process runs.
struct JobGeometry {
    int N = 0;                              ///< pictures interlaced per lenticule
    double resolution = 0.0;                ///< R: N x L pixels per unit (or P for a resampled 3D run)
    int B = 1;                              ///< boost: output columns per view per lenticule
    std::int64_t widthPx = 0, heightPx = 0; ///< output size without margins
    std::int64_t scaleW = 0, scaleH = 0;    ///< the same before rounding to whole lenticules
    double actualW = 0.0, actualH = 0.0;    ///< lengths actually produced
    std::int64_t left = 0, right = 0, top = 0, bottom = 0; ///< mark margins in pixels
    int outBits = 24, outChannels = 3;
    int firstRGB = 0, firstCMYK = 0; ///< 1-based list positions, 0 = none
    bool sizeMismatch = false;
    std::int64_t commonW = 0, commonH = 0;
    CropChoice cropChoice = CropChoice::None;
    std::vector<int> imageSets; ///< list positions of the image-set separators (3D)
    std::int64_t frontShift = 0, rearShift = 0, maxShift = 0; ///< parallax in pixels (3D)

    std::int64_t fullWidth() const { return widthPx + left + right; }
    std::int64_t fullHeight() const { return heightPx + top + bottom; }
    bool cmyk() const { return outChannels == 4; }
};

/// The settings the flip sizes depend on (lengths and per-unit values in the current unit).
struct FlipSizeInputs {
    double width = 0.0;      ///< W
    double height = 0.0;     ///< H
    double lineScreen = 0.0; ///< L
    bool resample = false;
    bool vertical = true;
};

/// Fills resolution, widthPx, heightPx, scaleW, scaleH, actualW and actualH from
/// N and B (already set in `geometry`): whole lenticules along the interlace axis.
void computeFlipSizes(JobGeometry& geometry, const FlipSizeInputs& inputs);

/// Length (in units) of mark size index 0 .. 7; index 8 (none) and anything else give 0.
double markSizeLength(int index);

/// Mark size indices in the order left, right, top, bottom.
using MarkSizeIndices = std::array<int, 4>;

/// Sets the four mark margins: floor(size x B x R + 0.4999) pixels, or
/// floor(size x R + 0.4999) when the output is resampled afterwards; 0 without marks.
void setMarkMargins(JobGeometry& geometry, bool marks, const MarkSizeIndices& sizes, bool resampled);

} // namespace lumivex
