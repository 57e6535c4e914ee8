// SPDX-License-Identifier: MIT
// The line pattern of one strip and its stretch to the strip's exact fractional
// period, shared by both picture stores (the band writer and the whole-picture
// bitmap of the 1.0 form). A store offers GetPixel(x, row) -> Rgb and
// SetPixel(x, row, Rgb).
//
// Lines are laid out at the integer period P and then stretched by S = dpi / (P x lpi),
// so line k lands at about k x dpi / lpi pixels.
#pragma once

#include "render/lpi_test.h"

#include <cmath>
#include <cstdint>

namespace ridgecal {

/// Row `row` of `pattern`, `width` pixels: a black pixel every `period` pixels from
/// column 0, the background between; Thick lines are period div 2 pixels wide.
template <class Store>
void FillPatternRow(Store& pattern, std::int32_t row, std::int32_t width, int period, LineStyle style,
                    Rgb background) {
    const int thickWidth = style == LineStyle::Thick ? period / 2 : 1;
    for (std::int64_t start = 0; start < width; start += period) {
        const auto x0 = static_cast<std::int32_t>(start);
        pattern.SetPixel(x0, row, kBlack);
        for (std::int64_t k = 1; k < period && start + k < width; ++k)
            pattern.SetPixel(static_cast<std::int32_t>(start + k), row, k < thickWidth ? kBlack : background);
    }
}

/// Starts strip `strip`: its status text, then its pattern in row 0 of `pattern`.
/// Returns the strip's stretch factor.
template <class Store>
double BeginStrip(Store& pattern, std::int32_t width, const LpiTestParams& params, int strip,
                  LpiTestCallbacks& callbacks) {
    const double lpi = StripLpi(params, strip);
    callbacks.status(MakingStripText(strip));
    const int period = IntegerPeriod(params.printResolution, lpi);
    FillPatternRow(pattern, 0, width, period, params.lineStyle, params.backgroundColour);
    return StretchFactor(params.printResolution, period, lpi);
}

/// Row `row` of `target`, column by column: column l samples the pattern at l / S,
/// Bilinear mixing the two neighbours, By neighbor taking the nearer one (the right
/// one half-way). With By neighbor and Thin lines a black column after a black column
/// becomes background, so a stretched thin line stays one pixel wide. The previous
/// column is read back from the target. Calls the message pump once per column.
template <class Pattern, class Target>
void StretchPatternRow(const Pattern& pattern, std::int32_t patternRow, Target& target, std::int32_t row,
                       std::int32_t width, double stretch, const LpiTestParams& params,
                       LpiTestCallbacks& callbacks) {
    for (std::int32_t l = 0; l < width; ++l) {
        callbacks.pump();
        const double x = l / stretch;
        const double b = std::floor(x), c = std::ceil(x);
        const double wb = 1 - (x - b), wc = 1 - wb;
        Rgb colour = kWhite;
        if (b < width && c < width) {
            const Rgb vb = pattern.GetPixel(static_cast<std::int32_t>(b), patternRow);
            const Rgb vc = pattern.GetPixel(static_cast<std::int32_t>(c), patternRow);
            if (params.scaling == Scaling::Bilinear) {
                const auto mix = [&](std::uint8_t low, std::uint8_t high) {
                    return static_cast<std::uint8_t>(RoundHalfAway(wb * low + wc * high));
                };
                colour = {mix(vb.r, vc.r), mix(vb.g, vc.g), mix(vb.b, vc.b)};
            } else {
                colour = wc >= wb ? vc : vb;
                if (colour == kBlack && l >= 1 && params.lineStyle == LineStyle::Thin &&
                    target.GetPixel(l - 1, row) == kBlack)
                    colour = params.backgroundColour;
            }
        }
        target.SetPixel(l, row, colour);
    }
}

} // namespace ridgecal
