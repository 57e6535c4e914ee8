// SPDX-License-Identifier: MIT
#include "engine/marks.h"

#include "engine/strip_plan.h"

#include <algorithm>

namespace lumivex {

// A period below 1 becomes 1, and blackness 0 means 50 percent. Period 10 at blackness 0 gives a
// black run of 5 starting at 2, so positions 2 to 6 are black; the run is never narrower than one
// pixel.
MarkPattern::MarkPattern(std::int64_t period, int blackness) : period_(std::max<std::int64_t>(period, 1)) {
    const int percent = blackness == 0 ? 50 : blackness;
    blackWidth_ = std::max<std::int64_t>(period_ * percent / 100, 1);
    blackStart_ = (period_ - blackWidth_) / 2;
}

// Negative positions wrap into 0 .. period - 1; black is 0 and white has all bits set.
std::uint32_t MarkPattern::valueAt(std::int64_t position) const {
    std::int64_t p = position % period_;
    if (p < 0) p += period_;
    return p >= blackStart_ && p < blackStart_ + blackWidth_ ? 0u : 0xFFFFFFFFu;
}

// Scaled rules compute floor((x - firstMargin) x c1 / c2): with x - firstMargin = -3, c1 = 1 and
// c2 = 2 this gives -2, where truncating division would give -1.
std::int64_t MarkPositionRule::position(std::int64_t x) const {
    if (!scaled) return firstMargin + x;
    // floor division, so that columns left of the first margin count down correctly
    const std::int64_t numerator = (x - firstMargin) * c1;
    std::int64_t q = numerator / c2;
    if ((numerator % c2 != 0) && ((numerator < 0) != (c2 < 0))) --q;
    return q;
}

MarkPositionRule plainMarkRule(const JobGeometry& geometry, bool vertical) {
    MarkPositionRule rule;
    rule.firstMargin = vertical ? geometry.left : geometry.top;
    return rule;
}

// Vertical marks change along the row: every margin column is painted, and in rows beside the
// picture x jumps past the picture's columns. Horizontal marks take one value from y for the whole
// row.
void paintMarksInRow(std::uint8_t* row, std::int64_t y, int channels, const JobGeometry& geometry,
                     bool vertical, const MarkPattern& pattern, const MarkPositionRule& rule) {
    const std::int64_t fullWidth = geometry.fullWidth();
    const bool marginRow = y < geometry.top || y >= geometry.top + geometry.heightPx;
    if (vertical) {
        const bool wholeRow = marginRow;
        for (std::int64_t x = 0; x < fullWidth; ++x) {
            if (!wholeRow && x == geometry.left) x = geometry.left + geometry.widthPx;
            if (x >= fullWidth) break;
            storePixel(row + x * channels, pattern.valueAt(rule.position(x)), channels);
        }
        return;
    }
    const std::uint32_t value = pattern.valueAt(rule.position(y));
    if (marginRow) {
        fillPixels(row, channels, fullWidth, value);
        return;
    }
    fillPixels(row, channels, geometry.left, value);
    // Rows beside the picture get only their left and right margins, and the picture's pixels
    // between them are left untouched.
    fillPixels(row + (geometry.left + geometry.widthPx) * channels, channels, geometry.right, value);
}

void drawMarks(const Raster& output, const JobGeometry& geometry, bool vertical, const MarkPattern& pattern,
               const MarkPositionRule& rule) {
    for (std::int64_t y = 0; y < output.height; ++y)
        paintMarksInRow(output.row(y), y, output.channels, geometry, vertical, pattern, rule);
}

} // namespace lumivex
