// SPDX-License-Identifier: MIT
// Bitmap rows as top-down grey or RGB bytes, for every kind of final image.
#include "tools/picture_rows.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lenticor {
namespace {

// A 2 x 3 bitmap whose pixel (x, row from the bottom) gets `fill`'s bytes.
platform::FreeImageBitmap makeBitmap(unsigned bitsPerPixel,
                                     const std::function<void(BYTE*, int, int)>& fill) {
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(2, 3, static_cast<int>(bitsPerPixel)));
    if (bitsPerPixel == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            fill(FreeImage_GetScanLine(bitmap.get(), y) + x * (bitsPerPixel / 8), x, y);
    return bitmap;
}

std::vector<std::uint8_t> allRows(const PictureRowReader& reader) {
    PictureRows band;
    reader.read(0, reader.height(), band);
    return band.bytes;
}

TEST(PictureRowReader, ConvertsEveryKindOfPictureToTopDownRows) {
    // Grey ramp: bytes as they are, the top row (scanline 2) first.
    const auto grey = makeBitmap(8, [](BYTE* p, int x, int y) { p[0] = static_cast<BYTE>(10 * y + x); });
    // Another palette: through the palette.
    auto paletted = makeBitmap(8, [](BYTE* p, int x, int y) { p[0] = static_cast<BYTE>(y * 2 + x); });
    RGBQUAD* palette = FreeImage_GetPalette(paletted.get());
    for (int i = 0; i < 6; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(100 + i), static_cast<BYTE>(200 + i), 0};
    // B,G,R in memory become R,G,B.
    const auto colour = makeBitmap(24, [](BYTE* p, int x, int y) {
        p[FI_RGBA_RED] = static_cast<BYTE>(10 * y + x);
        p[FI_RGBA_GREEN] = 100;
        p[FI_RGBA_BLUE] = 200;
    });
    const auto withAlpha = makeBitmap(32, [](BYTE* p, int x, int y) {
        p[FI_RGBA_RED] = static_cast<BYTE>(10 * y + x);
        p[FI_RGBA_GREEN] = 100;
        p[FI_RGBA_BLUE] = 200;
        p[FI_RGBA_ALPHA] = 7;
    });

    const struct {
        const char* what;
        FIBITMAP* bitmap;
        bool rgbOnly;
        RowFormat format;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"grey", grey.get(), false, RowFormat::grey8, {20, 21, 10, 11, 0, 1}},
        {"grey as RGB",
         grey.get(),
         true,
         RowFormat::rgb8,
         {20, 20, 20, 21, 21, 21, 10, 10, 10, 11, 11, 11, 0, 0, 0, 1, 1, 1}},
        {"palette",
         paletted.get(),
         false,
         RowFormat::rgb8,
         {204, 104, 4, 205, 105, 5, 202, 102, 2, 203, 103, 3, 200, 100, 0, 201, 101, 1}},
        {"24-bit",
         colour.get(),
         false,
         RowFormat::rgb8,
         {20, 100, 200, 21, 100, 200, 10, 100, 200, 11, 100, 200, 0, 100, 200, 1, 100, 200}},
        {"32-bit with alpha",
         withAlpha.get(),
         false,
         RowFormat::rgb8,
         {20, 100, 200, 21, 100, 200, 10, 100, 200, 11, 100, 200, 0, 100, 200, 1, 100, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRowReader reader(c.bitmap, c.rgbOnly);
        ASSERT_TRUE(reader.valid());
        EXPECT_EQ(reader.width(), 2);
        EXPECT_EQ(reader.height(), 3);
        EXPECT_EQ(reader.format(), c.format);
        EXPECT_EQ(allRows(reader), c.bytes);
    }
}

TEST(PictureRowReader, CmykInkTakesLightAway) {
    // C, M, Y, K per pixel, tagged as ink the way CMYK final images are.
    platform::FreeImageBitmap cmyk(FreeImage_Allocate(2, 1, 32));
    const BYTE inks[2][4] = {{255, 0, 0, 0}, {100, 0, 30, 50}};
    for (int x = 0; x < 2; ++x)
        for (int i = 0; i < 4; ++i)
            FreeImage_GetScanLine(cmyk.get(), 0)[x * 4 + i] = inks[x][i];
    FreeImage_GetICCProfile(cmyk.get())->flags |= FIICC_COLOR_IS_CMYK;
    const PictureRowReader reader(cmyk.get());
    // (255 - C)(255 - K) / 255 rounded: cyan ink alone leaves green and blue; 100 cyan,
    // 30 yellow and 50 black give 155 x 205 / 255, 205, 225 x 205 / 255.
    EXPECT_EQ(allRows(reader), (std::vector<std::uint8_t>{0, 255, 255, 125, 205, 181}));
}

TEST(PictureRowReader, BandsAndUnusualDepths) {
    const auto grey = makeBitmap(8, [](BYTE* p, int x, int y) { p[0] = static_cast<BYTE>(10 * y + x); });
    const PictureRowReader reader(grey.get());
    PictureRows band;
    reader.read(1, 2, band);
    EXPECT_EQ(band.rows, 2);
    EXPECT_EQ(band.bytes, (std::vector<std::uint8_t>{10, 11, 0, 1}));
    // A band past the bottom is cut to the picture.
    reader.read(2, 10, band);
    EXPECT_EQ(band.rows, 1);
    EXPECT_EQ(band.bytes, (std::vector<std::uint8_t>{0, 1}));

    // 1-bit pictures are converted to 24 bits once.
    platform::FreeImageBitmap mono(FreeImage_Allocate(9, 2, 1));
    RGBQUAD* palette = FreeImage_GetPalette(mono.get());
    palette[0] = {0, 0, 0, 0};
    palette[1] = {255, 255, 255, 0};
    FreeImage_GetScanLine(mono.get(), 1)[0] = 0x80; // top row, leftmost pixel white
    const PictureRowReader monoReader(mono.get());
    ASSERT_TRUE(monoReader.valid());
    EXPECT_EQ(monoReader.format(), RowFormat::rgb8);
    const std::vector<std::uint8_t> bytes = allRows(monoReader);
    ASSERT_EQ(bytes.size(), 9u * 2 * 3);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[27], 0);

    EXPECT_FALSE(PictureRowReader(nullptr).valid());
}

} // namespace
} // namespace lenticor
