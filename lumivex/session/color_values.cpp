// SPDX-License-Identifier: MIT
#include "session/color_values.h"

#include <algorithm>

namespace lumivex {
namespace {

std::uint32_t byte(int part) {
    // Out-of-range parts are clamped, so 300 becomes 255 and -5 becomes 0, and no part spills into
    // the next byte.
    return static_cast<std::uint32_t>(std::clamp(part, 0, 255));
}

int partAt(std::uint32_t value, int shift) {
    return static_cast<int>((value >> shift) & 0xFFu);
}

} // namespace

std::uint32_t packRgb(const RgbColor& color) {
    // For example, red 1, green 2 and blue 3 pack to 1 + 512 + 196608 = 197121.
    return byte(color.red) | byte(color.green) << 8 | byte(color.blue) << 16;
}

RgbColor unpackRgb(std::uint32_t value) {
    return {partAt(value, 0), partAt(value, 8), partAt(value, 16)};
}

std::uint32_t packCmyk(const CmykColor& color) {
    return byte(color.yellow) | byte(color.magenta) << 8 | byte(color.cyan) << 16 | byte(color.black) << 24;
}

CmykColor unpackCmyk(std::uint32_t value) {
    // This reverses packCmyk: byte 0 is yellow, byte 8 magenta, byte 16 cyan and byte 24 black,
    // reordered into the struct's cyan, magenta, yellow, black.
    return {partAt(value, 16), partAt(value, 8), partAt(value, 0), partAt(value, 24)};
}

RgbColor cmykOnScreen(const CmykColor& color) {
    const auto through = [&](int ink) {
        // Each channel is (255 - ink) x (255 - K) / 255 in integer division. No ink gives 255,
        // full cyan gives red 0, and K 128 alone gives 127.
        return (255 - static_cast<int>(byte(ink))) * (255 - static_cast<int>(byte(color.black))) / 255;
    };
    return {through(color.cyan), through(color.magenta), through(color.yellow)};
}

} // namespace lumivex
