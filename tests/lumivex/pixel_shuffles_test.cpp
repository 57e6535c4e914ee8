// SPDX-License-Identifier: MIT
// Pixel shuffles: whole blocks and tails of every length give what a pixel-by-pixel
// swap gives, in place and into another row, and unpacking never reads past the row
// (buffers are exactly as long as their pixels, so the checked build sees any over-read).
#include "io/pixel_shuffles.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

constexpr int kWidths[] = {0, 1, 5, 6, 7, 15, 16, 17, 31, 32, 33, 47, 48, 50, 101};

std::vector<std::uint8_t> numberedBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    return bytes;
}

TEST(PixelShuffles, FirstAndThirdTradePlacesInEveryPixel) {
    for (const int bytesPerPixel : {3, 4, 6})
        for (const int width : kWidths) {
            const std::vector<std::uint8_t> source =
                numberedBytes(static_cast<std::size_t>(width) * bytesPerPixel);
            std::vector<std::uint8_t> expected = source;
            for (int x = 0; x < width; ++x)
                std::swap(expected[x * bytesPerPixel], expected[x * bytesPerPixel + 2]);

            std::vector<std::uint8_t> copied(source.size(), 0xEE);
            copySwappingFirstAndThird(copied.data(), source.data(), width, bytesPerPixel);
            EXPECT_EQ(copied, expected) << bytesPerPixel << " bytes, width " << width << ", into another row";

            std::vector<std::uint8_t> inPlace = source;
            copySwappingFirstAndThird(inPlace.data(), inPlace.data(), width, bytesPerPixel);
            EXPECT_EQ(inPlace, expected) << bytesPerPixel << " bytes, width " << width << ", in place";
        }
}

TEST(PixelShuffles, DibPixelsUnpackRedLowestAndNothingAbove) {
    for (const int count : kWidths) {
        const std::vector<std::uint8_t> pixels = numberedBytes(static_cast<std::size_t>(count) * 3);
        std::vector<std::uint32_t> values(static_cast<std::size_t>(count) + 1, 0xDEADBEEF);
        unpackDibPixels(pixels.data(), values.data(), count);
        for (int i = 0; i < count; ++i) {
            const std::uint8_t blue = pixels[i * 3], green = pixels[i * 3 + 1], red = pixels[i * 3 + 2];
            ASSERT_EQ(values[i], red | green << 8 | std::uint32_t{blue} << 16)
                << "count " << count << ", pixel " << i;
        }
        EXPECT_EQ(values[count], 0xDEADBEEF) << "count " << count << ": nothing written past the last value";
    }
}

} // namespace
} // namespace lumivex
