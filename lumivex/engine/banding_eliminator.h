// SPDX-License-Identifier: MIT
// The banding eliminator: resizes the interlaced picture to the printer's
// resolution, smoothing along the interlace axis with a uniform cubic B-spline
// in two passes (through an intermediate 5/3 of the final length) and picking
// the nearest line across it. Weights are integers in 1/256 units; each target
// sample's four weights add up to exactly 256, so a flat picture stays flat.
#pragma once

#include "engine/raster.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumivex {

/// One B-spline weight in 1/256 units for a tap at distance d from the target, with
/// step h: 256 x ((d + 2h)+^3 - 4 (d + h)+^3 + 6 d+^3 - 4 (d - h)+^3) / (6 h^3), truncated.
/// Computed in 128 bits, so steps of any picture length stay exact.
std::int32_t bsplineWeight(std::int64_t d, std::int64_t h);

/// Taps of a resampling from `sourceCount` to `targetCount` samples: for target i the
/// source samples base[i] - 1 .. base[i] + 2 with weight[i] (summing to 256).
struct BsplineTaps {
    std::vector<std::int64_t> base;
    std::vector<std::array<std::int64_t, 4>> tap; ///< the four source indices, clamped to the line
    std::vector<std::array<std::int16_t, 4>> weight;
    std::int64_t sourceCount = 0;
};

/// Weight tables of one pass; the truncation remainder goes to the largest tap.
BsplineTaps bsplineTaps(std::int64_t sourceCount, std::int64_t targetCount);

/// Resamples one line of pixels: `source` holds taps.sourceCount pixels `sourceStep`
/// bytes apart, `target` receives taps.base.size() pixels `targetStep` bytes apart.
/// Taps outside the line use the nearest edge pixel; each byte is summed and divided by 256.
void resampleLine(const std::uint8_t* source, std::ptrdiff_t sourceStep, std::uint8_t* target,
                  std::ptrdiff_t targetStep, int channels, const BsplineTaps& taps);

/// Sizes of a banding-eliminator run.
struct BandingSizes {
    std::int64_t widthNew = 0, heightNew = 0;
    std::int64_t intermediate = 0; ///< intermediate length along the interlace axis
};

/// widthNew = floor(P x (actualW + mw) + 0.4999), heightNew likewise, intermediate =
/// floor(length x P x 5/3 + 0.4999) along the interlace axis (width for vertical strips).
BandingSizes bandingSizes(double actualW, double actualH, double markWidth, double markHeight, double P,
                          bool vertical);

/// Progress and abort: called once per output line with (done, total); false = abort.
using LineProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

/// The nearest source line of output line `line`: (line x (sourceLines - 1)) / (targetLines - 1).
std::int64_t nearestLine(std::int64_t line, std::int64_t sourceLines, std::int64_t targetLines);

/// Resamples a whole in-memory picture into `target` (already sized to widthNew x
/// heightNew). The lines across the strips are split over the worker threads; the
/// result does not depend on their number. False when `progress` asked to abort.
bool eliminateBanding(const Raster& source, const Raster& target, std::int64_t intermediate, bool vertical,
                      const LineProgress& progress);

/// Rows read forward from a picture file (0 = top); nullptr on a read failure.
class RowInput {
public:
    virtual ~RowInput() = default;
    virtual const std::uint8_t* fetch(std::int64_t row) = 0;
};

/// Rows written in order from the top; false on a write failure.
class RowOutput {
public:
    virtual ~RowOutput() = default;
    virtual bool write(const std::uint8_t* row) = 0;
};

/// The streaming form for vertical strips: reads `sourceHeight` rows of `sourceWidth`
/// pixels forward and writes heightNew rows of widthNew pixels, reusing the previous
/// output row when consecutive rows share their source row. 0 done, 1 read/write
/// failure, 2 aborted.
int eliminateBandingRows(RowInput& input, std::int64_t sourceWidth, std::int64_t sourceHeight, int channels,
                         const BandingSizes& sizes, RowOutput& output, const LineProgress& progress);

} // namespace lumivex
