// SPDX-License-Identifier: MIT
// DIBs as Qt images: for every depth the top row of the image is the last DIB row,
// palette pictures show their palette's colours and 24-bit pixels their B,G,R bytes
// as red, green, blue; CMYK and unlocked pictures give no image.
#include "io/image_entry.h"
#include "ui/dib_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

// The pixel colour the engine reads at (x, y from the bottom), as Qt shows it.
QRgb engineColour(const ImageEntry& picture, int x, int y) {
    const std::uint32_t value = picture.getPixel(x, y);
    if (picture.bits == 32) // raw bytes: blue, green, red, alpha
        return qRgba(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, value >> 24);
    return qRgb(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

TEST(DibImage, EveryDepthTurnsUprightWithItsColours) {
    const std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    struct Case {
        int bits;
        std::vector<std::uint32_t> values; // stored at (x, y) in turn, row by row from the bottom
    };
    const Case cases[] = {
        {1, {1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15}},
        {8, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 1, 2}},
        {24, {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x654321, 1, 2, 3, 4, 5, 6, 7}},
        {32, {0xFF0000FF, 0x8000FF00, 0x10FF0000, 0xFF123456, 0, 1, 2, 3, 4, 5, 6, 0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        constexpr int width = 4, height = 3; // widths that do not fill a byte or a 4-byte row
        ImageEntry picture;
        ASSERT_TRUE(
            picture.create(width, height, c.bits, c.bits == 8 ? palette : std::vector<std::uint32_t>{}));
        for (int i = 0; i < width * height; ++i)
            picture.setPixel(i % width, i / width, c.values[i]);
        const QImage image = imageOfDib(picture);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(image.pixel(x, height - 1 - y), engineColour(picture, x, y)) << x << "," << y;
    }
    // A known colour, not only agreement with the engine: red stored as red.
    ImageEntry red;
    ASSERT_TRUE(red.create(1, 1, 24));
    red.setPixel(0, 0, 0x0000FF);
    EXPECT_EQ(imageOfDib(red).pixel(0, 0), qRgb(255, 0, 0));
    ASSERT_TRUE(red.create(1, 2, 8, {0x00FF00, 0xFF0000})); // palette entries as 0x00RRGGBB
    red.setPixel(0, 1, 1);                                  // the top row: entry 1, red
    EXPECT_EQ(imageOfDib(red).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(imageOfDib(red).pixel(0, 1), qRgb(0, 255, 0));
}

TEST(DibImage, CmykAndUnlockedPicturesGiveNoImage) {
    ImageEntry cmyk;
    ASSERT_TRUE(cmyk.create(2, 2, 32));
    cmyk.cmyk = 1;
    EXPECT_TRUE(imageOfDib(cmyk).isNull());
    ImageEntry unlocked;
    ASSERT_TRUE(unlocked.create(2, 2, 24));
    unlocked.unlock();
    EXPECT_TRUE(imageOfDib(unlocked).isNull());
    EXPECT_TRUE(imageOfDib(ImageEntry()).isNull());
}

} // namespace
} // namespace lumivex
