// SPDX-License-Identifier: MIT
// The byte shuffles every streamed row goes through: file order (R, G, B) to DIB order
// (B, G, R) and back, and DIB pixels to the 32-bit values the interlacer scatters.
#pragma once

#include <cstdint>

namespace lumivex {

/// Copies `width` pixels of `bytesPerPixel` (3 or more) bytes from `source` to `target`
/// with the first and third byte of each pixel swapped: R, G, B (or C, M, Y) in a file
/// become B, G, R in a DIB and back. `target` may be `source`; otherwise they must not
/// overlap.
void copySwappingFirstAndThird(std::uint8_t* target, const std::uint8_t* source, std::int64_t width,
                               int bytesPerPixel);

/// values[i] = R | G << 8 | B << 16 of the 3-byte DIB pixel i (B, G, R) of `pixels`, for
/// i below `count`.
void unpackDibPixels(const std::uint8_t* pixels, std::uint32_t* values, std::int64_t count);

} // namespace lumivex
