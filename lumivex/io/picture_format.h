// SPDX-License-Identifier: MIT
// What a picture is before it is an ImageEntry: the kind a list name stands for and
// the packed DIB every picture is held as in memory (header, palette, rows bottom row
// first). The format kit and ImageEntry both build on these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumivex {

/// Longest side of a picture the program makes or reads, in pixels; larger sizes are
/// refused before any arithmetic on them can overflow.
inline constexpr std::int64_t kMaxPictureSide = 1'000'000;

/// What a name stands for; the numbers are stored and compared as they are.
enum ImageKind : std::int32_t {
    kKindTif = 0,
    kKindGif = 1,
    kKindPcx = 2,
    kKindBmp = 3,
    kKindTga = 4,
    kKindPng = 5,
    kKindJpg = 6,
    kKindUnrecognised = 7,
    kKindSeparator = 8, ///< name starts with '*': image-set separator of a 3D list
    kKindAnimation = 9, ///< name starts with "///": animation object (paths start with '/')
};

/// The BITMAPINFOHEADER at the start of every DIB, little-endian.
struct BitmapInfoHeader {
    std::uint32_t size; ///< 40
    std::int32_t width;
    std::int32_t height;  ///< positive: bottom row first
    std::uint16_t planes; ///< 1
    std::uint16_t bitCount;
    std::uint32_t compression;  ///< 0
    std::uint32_t imageSize;    ///< 0
    std::int32_t xPelsPerMeter; ///< the kit's information block keeps its colour-model code here (5: CMYK)
    std::int32_t yPelsPerMeter;
    std::uint32_t colorsUsed; ///< 2^bits for up to 8 bits, else 0
    std::uint32_t colorsImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(offsetof(BitmapInfoHeader, width) == 4 && offsetof(BitmapInfoHeader, height) == 8);
static_assert(offsetof(BitmapInfoHeader, bitCount) == 14 && offsetof(BitmapInfoHeader, xPelsPerMeter) == 24);

/// Colour-model code of the kit's information block that means CMYK.
inline constexpr std::uint16_t kColorModelCmyk = 5;

/// 1 stays 1, 2-4 become 4, 5-8 become 8, more is rounded up to a multiple of 8.
int normaliseBitCount(int bits);
/// Bytes of one DIB row: ((width x bits + 31) / 32) x 4, in 64-bit arithmetic.
std::int64_t dibStride(std::int64_t width, int bits);
/// Palette entries of a DIB of `bits` (2^bits up to 8 bits, else 0).
int paletteEntries(int bits);
/// Kind from a name: '*' 8, "///" 9, else the last four characters against ".TIF",
/// ".GIF", ".PCX", ".BMP", ".TGA", ".PNG", ".JPG" without case, else 7.
ImageKind identifyKind(std::string_view name);
/// Size of a whole packed DIB described by `header`, or -1 when the header is not
/// one this program makes (sizes, bit count, colours used) or the DIB would exceed
/// 4 GiB (sides are limited to kMaxPictureSide).
std::int64_t packedDibSize(const BitmapInfoHeader& header);

} // namespace lumivex
