// SPDX-License-Identifier: MIT
// Views of pixel rows for the flip engine. A pixel is stored in the byte order of
// the program's bitmaps: 24-bit pixels as blue, green, red (a colour value
// red + green x 256 + blue x 65536 is written into bytes 2, 1, 0), 32-bit pixels
// as the four raw bytes of the value in memory order. Every per-byte operation
// (averages, marks, resampling) is therefore indifferent to the channel order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumivex {

/// A picture seen row by row from the top; the stride may be negative (bottom-up storage).
struct Raster {
    std::uint8_t* top = nullptr; ///< first byte of the top row
    std::ptrdiff_t stride = 0;   ///< bytes from one row to the next one down
    std::int64_t width = 0;
    std::int64_t height = 0;
    int channels = 3; ///< bytes per pixel: 3 or 4

    std::uint8_t* row(std::int64_t y) const { return top + y * stride; }
};

/// Stores a pixel value (colour for 3 bytes, raw bytes for 4) at `pixel`.
inline void storePixel(std::uint8_t* pixel, std::uint32_t value, int channels) {
    if (channels == 4) {
        pixel[0] = static_cast<std::uint8_t>(value);
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
        pixel[2] = static_cast<std::uint8_t>(value >> 16);
        pixel[3] = static_cast<std::uint8_t>(value >> 24);
    } else {
        pixel[2] = static_cast<std::uint8_t>(value);
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
        pixel[0] = static_cast<std::uint8_t>(value >> 16);
    }
}

/// The pixel value stored at `pixel` (inverse of storePixel).
inline std::uint32_t loadPixel(const std::uint8_t* pixel, int channels) {
    if (channels == 4)
        return pixel[0] | (pixel[1] << 8) | (pixel[2] << 16) | (static_cast<std::uint32_t>(pixel[3]) << 24);
    return pixel[2] | (pixel[1] << 8) | (pixel[0] << 16);
}

} // namespace lumivex
