// SPDX-License-Identifier: MIT
// Transparency of a layer pixel over the picture already built: the on/off rules
// (mask value, alpha byte, key colour with or without the 2% variation) and the
// variable blend that uses the mask or alpha value as a weight.
//
// Pixel values are 32-bit: a colour red + green x 256 + blue x 65536 for RGB
// pictures, or the four CMYK bytes; every rule works on all four bytes alike.
// A coverage value of 0 is opaque and 255 fully transparent.
#pragma once

#include <cstdint>

namespace lumivex {

/// How a layer decides which of its pixels let the picture below show through.
enum TransparencyMode : int {
    kTransparencyUndecided = 0,
    kTransparencyMask = 1,       ///< the "-mask" companion picture
    kTransparencyAlpha = 2,      ///< the layer's own extra channel
    kTransparencyFixedColour = 3 ///< one key colour
};

/// The transparency settings of one layer.
struct TransparencyRule {
    int mode = kTransparencyUndecided;
    bool variable = false;  ///< blend by the mask or alpha value instead of an on/off test
    bool variation = false; ///< key colour matches within a total byte difference below 15
    bool invert = false;    ///< mask and alpha values inverted (not used by the key colour)
    std::uint32_t keyColour = 0;
};

/// Total difference over the four bytes below which "2% Variation" counts a pixel as the key colour.
inline constexpr int kKeyColourVariation = 15;

/// Per-byte blend of `below` and `layer` with weight w (0 = layer only, 255 = below only):
/// (w x below + (255 - w) x layer) / 255 for each of the four bytes.
std::uint32_t blendPixels(std::uint32_t below, std::uint32_t layer, int weight);

/// True when the on/off test lets the pixel below show through. `coverage` is the mask
/// value or the alpha byte at the pixel (ignored in fixed-colour mode).
bool isTransparentPixel(const TransparencyRule& rule, std::uint32_t layerPixel, int coverage);

/// The blend weight of a variable-transparency layer: the coverage, or 255 - coverage with invert.
int transparencyWeight(const TransparencyRule& rule, int coverage);

/// The output pixel when `layerPixel` (with its mask or alpha `coverage`) is laid over `below`.
std::uint32_t compositePixel(const TransparencyRule& rule, std::uint32_t layerPixel, int coverage,
                             std::uint32_t below);

} // namespace lumivex
