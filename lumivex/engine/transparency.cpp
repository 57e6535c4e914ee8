// SPDX-License-Identifier: MIT
#include "engine/transparency.h"

#include <cstdlib>

namespace lumivex {

std::uint32_t blendPixels(std::uint32_t below, std::uint32_t layer, int weight) {
    std::uint32_t result = 0;
    // Each of the four bytes is blended on its own, so RGB and CMYK are treated alike. For
    // example, weight 128 on bytes 200 below and 100 layer gives (128 x 200 + 127 x 100) / 255 =
    // 150.
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t b = (below >> shift) & 0xFFu;
        const std::uint32_t p = (layer >> shift) & 0xFFu;
        const std::uint32_t mixed =
            (static_cast<std::uint32_t>(weight) * b + static_cast<std::uint32_t>(255 - weight) * p) / 255u;
        result |= (mixed & 0xFFu) << shift;
    }
    return result;
}

bool isTransparentPixel(const TransparencyRule& rule, std::uint32_t layerPixel, int coverage) {
    if (rule.mode == kTransparencyFixedColour) {
        if (!rule.variation) return layerPixel == rule.keyColour;
        // With variation, the absolute byte differences are summed over all four bytes: a total of
        // 14 still matches the key, 15 does not.
        int difference = 0;
        for (int shift = 0; shift < 32; shift += 8)
            difference += std::abs(static_cast<int>((layerPixel >> shift) & 0xFFu) -
                                   static_cast<int>((rule.keyColour >> shift) & 0xFFu));
        return difference < kKeyColourVariation;
    }
    // Every mode other than fixed colour, undecided included, tests coverage: any nonzero value
    // counts as transparent, and invert flips the result.
    const bool set = coverage != 0;
    return rule.invert ? !set : set;
}

int transparencyWeight(const TransparencyRule& rule, int coverage) {
    return rule.invert ? 255 - coverage : coverage;
}

std::uint32_t compositePixel(const TransparencyRule& rule, std::uint32_t layerPixel, int coverage,
                             std::uint32_t below) {
    // The key colour has no weight to blend by, so a fixed-colour layer is always on/off.
    if (rule.variable && rule.mode != kTransparencyFixedColour)
        return blendPixels(below, layerPixel, transparencyWeight(rule, coverage));
    // On the on/off path the pixel below shows through when the test says transparent; otherwise
    // the layer pixel replaces it.
    return isTransparentPixel(rule, layerPixel, coverage) ? below : layerPixel;
}

} // namespace lumivex
