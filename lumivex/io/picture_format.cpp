// SPDX-License-Identifier: MIT
#include "io/picture_format.h"

#include <algorithm>
#include <iterator>

namespace lumivex {
namespace {

// This is the 4 GiB ceiling on a whole packed DIB.
constexpr std::int64_t kMaxDibBytes = std::int64_t{1} << 32;

char upper(char c) {
    // This is ASCII only, so it does not depend on the locale the way toupper does.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

int normaliseBitCount(int bits) {
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    // For example, 12 becomes 16, and 24 stays 24.
    return (bits + 7) / 8 * 8;
}

std::int64_t dibStride(std::int64_t width, int bits) {
    // Rows are padded to whole 4-byte words. Three pixels at 24 bits take (72 + 31) / 32 = 3
    // words, which is 12 bytes.
    return ((width * bits + 31) / 32) * 4;
}

int paletteEntries(int bits) {
    return bits <= 8 ? 1 << bits : 0;
}

ImageKind identifyKind(std::string_view name) {
    if (name.empty()) return kKindUnrecognised;
    if (name.front() == '*') return kKindSeparator;
    // Absolute paths start with '/' here, so an animation object is told by the
    // "///" its display text starts with.
    if (name.rfind("///", 0) == 0) return kKindAnimation;
    static constexpr std::string_view kEndings[] = {".TIF", ".GIF", ".PCX", ".BMP", ".TGA", ".PNG", ".JPG"};
    // A name shorter than four characters is compared whole, so it never matches an ending.
    const std::string_view tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    for (std::size_t kind = 0; kind < std::size(kEndings); ++kind) {
        const auto ending = kEndings[kind];
        if (tail.size() == ending.size() && std::equal(tail.begin(), tail.end(), ending.begin(),
                                                       [](char a, char b) { return upper(a) == b; }))
            return static_cast<ImageKind>(kind);
    }
    return kKindUnrecognised;
}

std::int64_t packedDibSize(const BitmapInfoHeader& header) {
    const int bits = header.bitCount;
    const bool bitsOk = bits == 1 || bits == 4 || bits == 8 || (bits > 8 && bits <= 64 && bits % 8 == 0);
    if (header.size != 40 || header.width <= 0 || header.height <= 0 || header.width > kMaxPictureSide ||
        header.height > kMaxPictureSide || !bitsOk || header.compression != 0)
        return -1;
    const std::int64_t maxColours = paletteEntries(bits);
    // Above 8 bits maxColours is 0, so any nonzero colorsUsed is refused.
    if (header.colorsUsed > static_cast<std::uint32_t>(maxColours)) return -1;
    // A colorsUsed of 0 means the full palette of 2^bits entries.
    const std::int64_t colours = bits <= 8 ? (header.colorsUsed ? header.colorsUsed : maxColours) : 0;
    // For example, 100 x 50 at 8 bits with colorsUsed 0 gives 40 + 1024 + 100 x 50 = 6064 bytes.
    const std::int64_t size = 40 + colours * 4 + dibStride(header.width, bits) * header.height;
    return size > kMaxDibBytes ? -1 : size;
}

} // namespace lumivex
