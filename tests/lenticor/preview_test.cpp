// SPDX-License-Identifier: MIT
// The preview pane's placement and the conversion of bitmaps of every supported kind
// to RGB rows from the top.
#include "session/preview.h"

#include "platform/freeimage_handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lenticor {
namespace {

// PlacePreview scales the picture by a single factor so it fits the canvas, then centres it. The
// expected values read x, y, width, height and a flag that is true only when the factor is not 1.
// Worked: 200 x 100 in 400 x 400 has factor min(400 / 200, 400 / 100) = 2, so the picture becomes
// 400 x 200 at y = (400 - 200) / 2 = 100.
TEST(PreviewPlacement, ScaledToFitAndCentred) {
    const struct {
        int w, h, cw, ch;
        PreviewPlacement placed;
    } cases[] = {
        {200, 100, 400, 400, {0, 100, 400, 200, true}},   // enlarged
        {2000, 1000, 400, 400, {0, 100, 400, 200, true}}, // reduced to the same place
        {400, 100, 400, 400, {0, 150, 400, 100, false}},  // s = 1: copied 1:1, centred
        {100, 200, 400, 200, {150, 0, 100, 200, false}},
        {100, 100, 400, 200, {100, 0, 200, 200, true}},
        {3, 1, 7, 7, {0, 2, 7, 2, true}},              // 7 / 3: the width fits exactly, never 6
        {300, 100, 200, 400, {0, 166, 200, 66, true}}, // offsets truncated
        {0, 10, 400, 400, {}},
        {10, 10, 0, 400, {}},
    };
    // Offsets come from the unrounded size. In the truncated case the factor is 2 / 3, so the
    // height 66.67 shows as 66, and the offset (400 - 66.67) / 2 = 166.67 truncates to 166, not
    // (400 - 66) / 2 = 167. A zero side of either the picture or the canvas gives the default
    // placement.
    for (const auto& c : cases)
        EXPECT_EQ(PlacePreview(c.w, c.h, c.cw, c.ch), c.placed)
            << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch;
}

// One output pixel. The defaulted equality lets EXPECT_EQ compare whole vectors of them, and int
// fields print as numbers in failure messages.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A 2 x 2 bitmap of `bitsPerPixel` whose pixel (x, scanline y) gets `set`.
platform::FreeImageBitmap twoByTwo(int bitsPerPixel, const std::function<void(BYTE*, int x, int y)>& set) {
    // FreeImage's scanline 0 is the bottom row as displayed, so y here counts from the bottom. The
    // callers fill in palettes after this returns.
    platform::FreeImageBitmap bitmap(FreeImage_Allocate(2, 2, bitsPerPixel));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            set(FreeImage_GetScanLine(bitmap.get(), y), x, y);
    return bitmap;
}

TEST(RgbPicture, EveryKindOfBitmapGivesRgbRowsFromTheTop) {
    platform::installFreeImageMessageHandler();
    const auto grey = [] {
        auto bitmap =
            twoByTwo(8, [](BYTE* row, int x, int y) { row[x] = static_cast<BYTE>(10 + x + 2 * y); });
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        return bitmap;
    };
    const auto paletted = [] {
        // Indices 0 to 3 map to blue i, green 100 + i and red 200 + i. RGBQUAD lists blue first,
        // so index 2 on the top row becomes (202, 102, 2).
        auto bitmap = twoByTwo(8, [](BYTE* row, int x, int y) { row[x] = static_cast<BYTE>(x + 2 * y); });
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        for (int i = 0; i < 4; ++i) // blue, green, red, reserved
            palette[i] =
                RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(100 + i), static_cast<BYTE>(200 + i), 0};
        return bitmap;
    };
    const auto colour = [](int bitsPerPixel) {
        return twoByTwo(bitsPerPixel, [bitsPerPixel](BYTE* row, int x, int y) {
            // A 24-bit pixel takes 3 bytes and a 32-bit one 4, so x * bitsPerPixel / 8 is the
            // pixel's byte offset. The FI_RGBA_* indices give the channel order FreeImage uses on
            // this platform.
            BYTE* pixel = row + x * bitsPerPixel / 8;
            pixel[FI_RGBA_RED] = static_cast<BYTE>(200 + x);
            pixel[FI_RGBA_GREEN] = static_cast<BYTE>(100 + y);
            pixel[FI_RGBA_BLUE] = 7;
            if (bitsPerPixel == 32) pixel[FI_RGBA_ALPHA] = 0; // alpha plays no part
        });
    };
    const auto cmyk = [] {
        // C, M, Y, K in this order; scanline 1 carries black ink.
        auto bitmap = twoByTwo(32, [](BYTE* row, int x, int y) {
            BYTE* pixel = row + 4 * x;
            // With K = 50 on scanline 1, pixel x = 0 has C = 100 and Y = 255. That gives red 155 x
            // 205 / 255, green 255 x 205 / 255 = 205 and blue 0.
            pixel[0] = x ? 255 : 100;
            pixel[1] = 0;
            pixel[2] = x ? 0 : 255;
            pixel[3] = y ? 50 : 0;
        });
        // This flag on the bitmap's ICC profile is all that tells 32-bit CMYK apart from the
        // 32-bit colour case above.
        FreeImage_GetICCProfile(bitmap.get())->flags |= FIICC_COLOR_IS_CMYK;
        return bitmap;
    };
    const auto mono = [] {
        auto bitmap = twoByTwo(1, [](BYTE* row, int x, int y) {
            // In a 1-bit scanline the leftmost pixel is the byte's highest bit, so 0x80 >> x
            // selects pixel x. Pixels with x + y odd get index 1, which is white; bits are only
            // ORed in, so the other pixels keep index 0.
            if ((x + y) % 2) row[0] |= static_cast<BYTE>(0x80 >> x);
        });
        RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
        palette[0] = RGBQUAD{0, 0, 0, 0};
        palette[1] = RGBQUAD{255, 255, 255, 0};
        return bitmap;
    };
    // The expected pixels run left to right within each row, and the top row comes first.
    const struct {
        std::string kind;
        platform::FreeImageBitmap bitmap;
        // Row 0 is scanline 1 (the top as displayed), row 1 is scanline 0.
        std::vector<Rgb> expected;
    } cases[] = {
        {"grey", grey(), {{12, 12, 12}, {13, 13, 13}, {10, 10, 10}, {11, 11, 11}}},
        {"palette", paletted(), {{202, 102, 2}, {203, 103, 3}, {200, 100, 0}, {201, 101, 1}}},
        {"24 bits", colour(24), {{200, 101, 7}, {201, 101, 7}, {200, 100, 7}, {201, 100, 7}}},
        {"32 bits", colour(32), {{200, 101, 7}, {201, 101, 7}, {200, 100, 7}, {201, 100, 7}}},
        // (255 - C)(255 - K) / 255, rounded: 155 x 205 / 255 = 124.6
        {"CMYK", cmyk(), {{125, 205, 0}, {0, 205, 205}, {155, 255, 0}, {0, 255, 255}}},
        {"1 bit", mono(), {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Stops this case if FreeImage_Allocate gave no bitmap, before the bitmap is converted.
        ASSERT_TRUE(c.bitmap);
        const RgbPicture picture = ToRgbPicture(c.bitmap.get());
        ASSERT_EQ(picture.width, 2);
        ASSERT_EQ(picture.height, 2);
        // 2 x 2 pixels x 3 bytes = 12, so the rows are packed without the 4-byte alignment of
        // FreeImage scanlines.
        ASSERT_EQ(picture.bytes.size(), 12u);
        std::vector<Rgb> pixels;
        // row(y) counts from the top, so the pixels are gathered in the same order as the expected
        // lists.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                pixels.push_back(
                    {picture.row(y)[3 * x], picture.row(y)[3 * x + 1], picture.row(y)[3 * x + 2]});
        EXPECT_EQ(pixels, c.expected);
    }
    // A null bitmap converts to an empty picture instead of failing.
    EXPECT_TRUE(ToRgbPicture(nullptr).empty());
}

} // namespace
} // namespace lenticor
