// SPDX-License-Identifier: MIT
// Colour values as the settings record and the pictures of Lumivex hold them. An RGB
// colour is red + green x 256 + blue x 65536. A CMYK colour is packed the way a CMYK
// pixel lies in memory (Y, M, C, K), so that a key colour or a separator fill compares
// and writes byte for byte with the pixels of a CMYK picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumivex {

/// An RGB colour, each part 0 .. 255.
struct RgbColor {
    int red = 0, green = 0, blue = 0;
    bool operator==(const RgbColor&) const = default;
};

/// red + green x 256 + blue x 65536 (parts clamped to 0 .. 255).
std::uint32_t packRgb(const RgbColor& color);
/// The parts of an RGB colour value (its fourth byte is ignored).
RgbColor unpackRgb(std::uint32_t value);

/// A CMYK colour, each ink 0 .. 255.
struct CmykColor {
    int cyan = 0, magenta = 0, yellow = 0, black = 0;
    bool operator==(const CmykColor&) const = default;
};

/// yellow + magenta x 256 + cyan x 65536 + black x 16777216 (inks clamped to 0 .. 255):
/// the bytes Y, M, C, K in memory order, as a CMYK pixel holds them.
std::uint32_t packCmyk(const CmykColor& color);
/// The inks of a packed CMYK colour.
CmykColor unpackCmyk(std::uint32_t value);

/// The RGB colour a CMYK colour roughly shows on screen (each ink darkens its
/// complement, black darkens all three): for swatches only, never for pixels.
RgbColor cmykOnScreen(const CmykColor& color);

/// How many custom colours the colour chooser keeps.
inline constexpr std::size_t kCustomColorCount = 16;
/// The custom colours of the colour chooser (RGB values) where they are kept: the
/// settings record's customColors.
using CustomColors = std::span<std::uint32_t, kCustomColorCount>;

} // namespace lumivex
