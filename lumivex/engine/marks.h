// SPDX-License-Identifier: MIT
// Alignment marks: a pattern of one black run per lenticule period, painted into
// the margins around the interlaced area. Every margin column (row, for
// horizontal strips) takes one value from the pattern, so the marks line up
// with the lenticules of the print.
#pragma once

#include "engine/job_geometry.h"
#include "engine/raster.h"

#include <cstdint>
#include <vector>

namespace lumivex {

/// One lenticule period of the mark pattern.
class MarkPattern {
public:
    /// `period` = pictures per lenticule x boost; `blackness` in percent (0 counts as 50).
    MarkPattern(std::int64_t period, int blackness);

    std::int64_t period() const { return period_; }
    std::int64_t blackStart() const { return blackStart_; }
    std::int64_t blackWidth() const { return blackWidth_; }
    /// Pixel value at pattern position `position` (any integer; taken modulo the period).
    std::uint32_t valueAt(std::int64_t position) const;

private:
    std::int64_t period_;
    std::int64_t blackStart_;
    std::int64_t blackWidth_;
};

/// How a column (row) index becomes a pattern position.
struct MarkPositionRule {
    std::int64_t firstMargin = 0; ///< m0: left margin (vertical) or the margin at row 0 (horizontal)
    /// Scaled rule of resampled direct 3D runs: floor((x - firstMargin) x c1 / c2).
    bool scaled = false;
    std::int64_t c1 = 1, c2 = 1;

    std::int64_t position(std::int64_t x) const;
};

/// The usual rule for a run: positions run on by one from m0 (the first margin).
MarkPositionRule plainMarkRule(const JobGeometry& geometry, bool vertical);

/// Paints the marks into row `y` (0 = top) of the full output picture, whose
/// `row` holds geometry.fullWidth() pixels. Rows of the interlaced area get only
/// their margin pixels.
void paintMarksInRow(std::uint8_t* row, std::int64_t y, int channels, const JobGeometry& geometry,
                     bool vertical, const MarkPattern& pattern, const MarkPositionRule& rule);

/// Paints the marks into every row of an in-memory output picture.
void drawMarks(const Raster& output, const JobGeometry& geometry, bool vertical, const MarkPattern& pattern,
               const MarkPositionRule& rule);

} // namespace lumivex
