// SPDX-License-Identifier: MIT
// Pictures of every pixel type brought to 8 bits per channel and to grey, and a 16-bit
// PNG used as a view: it gets its thumbnail, is interlaced and shown like any other.
#include "core/standard_bitmap.h"

#include "core/interlace_job.h"
#include "core/pipeline.h"
#include "session/preview.h"
#include "workspace_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace lenticor {
namespace {

// A 2 x 1 picture of `type` whose pixels get `fill` (x 0, then x 1).
platform::FreeImageBitmap picture(FREE_IMAGE_TYPE type, int bitsPerPixel,
                                  const std::function<void(BYTE* row)>& fill) {
    platform::FreeImageBitmap bitmap(FreeImage_AllocateT(type, 2, 1, bitsPerPixel));
    fill(FreeImage_GetScanLine(bitmap.get(), 0));
    return bitmap;
}

// Each case gives the bit depth expected of the standard copy and the grey level expected for each
// of its two pixels.
TEST(StandardBitmap, EveryPixelTypeGivesEightBitsPerChannelAndGrey) {
    platform::installFreeImageMessageHandler();
    const struct {
        const char* what;
        platform::FreeImageBitmap bitmap;
        unsigned standardBits;
        BYTE grey[2]; ///< the two pixels' grey values
    } cases[] = {
        {"16-bit RGB",
         picture(FIT_RGB16, 48,
                 [](BYTE* row) {
                     // 65535 is the top of 16 bits, so white then black is expected to give the
                     // greys 255 and 0.
                     auto* pixels = reinterpret_cast<FIRGB16*>(row);
                     pixels[0] = {65535, 65535, 65535};
                     pixels[1] = {0, 0, 0};
                 }),
         24,
         {255, 0}},
        {"16-bit RGBA",
         picture(FIT_RGBA16, 64,
                 [](BYTE* row) {
                     auto* pixels = reinterpret_cast<FIRGBA16*>(row);
                     // Both pixels have alpha 65535. The standard copy of this case is expected at
                     // 32 bits, against 24 for the RGB case, so the alpha channel is kept.
                     pixels[0] = {0, 0, 0, 65535};
                     pixels[1] = {65535, 65535, 65535, 65535};
                 }),
         32,
         {0, 255}},
        {"16-bit grey",
         picture(FIT_UINT16, 16,
                 [](BYTE* row) {
                     // The expected greys are 0 and 255, although 1000 is far below 65535: 1000 is
                     // this picture's largest value, so it goes to the top.
                     auto* pixels = reinterpret_cast<WORD*>(row);
                     pixels[0] = 0;
                     pixels[1] = 1000;
                 }),
         8,
         {0, 255}}, // scaled between the picture's smallest and largest value
        {"24-bit",
         picture(FIT_BITMAP, 24,
                 [](BYTE* row) {
                     // The FI_RGBA_ constants give each channel's place inside a pixel; the second
                     // pixel starts at byte 3 because a 24-bit pixel takes three bytes.
                     row[FI_RGBA_RED] = row[FI_RGBA_GREEN] = row[FI_RGBA_BLUE] = 200;
                     row[3 + FI_RGBA_RED] = row[3 + FI_RGBA_GREEN] = row[3 + FI_RGBA_BLUE] = 20;
                 }),
         24,
         {200, 20}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.bitmap) << c.what;
        const platform::FreeImageBitmap standard = StandardCopy(c.bitmap.get());
        ASSERT_TRUE(standard) << c.what;
        EXPECT_EQ(FreeImage_GetImageType(standard.get()), FIT_BITMAP) << c.what;
        EXPECT_EQ(FreeImage_GetBPP(standard.get()), c.standardBits) << c.what;
        const platform::FreeImageBitmap grey = GreyscaleCopy(c.bitmap.get());
        ASSERT_TRUE(grey) << c.what;
        // The grey copy is 8 bits per pixel with a palette, so each row byte is an index and the
        // grey level is read through the palette entry it selects.
        ASSERT_EQ(FreeImage_GetBPP(grey.get()), 8u) << c.what;
        const BYTE* row = FreeImage_GetScanLine(grey.get(), 0);
        const RGBQUAD* palette = FreeImage_GetPalette(grey.get());
        EXPECT_EQ(palette[row[0]].rgbGreen, c.grey[0]) << c.what;
        EXPECT_EQ(palette[row[1]].rgbGreen, c.grey[1]) << c.what;
    }
    // A null input gives an empty wrapper instead of a bitmap.
    EXPECT_FALSE(StandardCopy(nullptr));
    EXPECT_FALSE(GreyscaleCopy(nullptr));
}

TEST(StandardBitmap, SixteenBitPngIsAViewLikeAnyOther) {
    WorkFolder folder;
    const std::filesystem::path path = folder / "deep.png";
    platform::FreeImageBitmap deep(FreeImage_AllocateT(FIT_RGB16, 40, 20, 48));
    // 32896 is 128 × 257, so 32896 >> 8 and 32896 / 257 both give 128: either way of bringing 16
    // bits down to 8 should give the 128 checked below.
    for (int y = 0; y < 20; ++y) {
        auto* pixels = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(deep.get(), y));
        for (int x = 0; x < 40; ++x)
            pixels[x] = {32896, 32896, 32896}; // 128 in 8 bits
    }
    // A PNG can keep 16 bits per channel, so the file on disk is still deep.
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, deep.get(), path.c_str(), 0));

    ScriptedUi ui;
    ViewList list;
    ASSERT_EQ(AddView(list, path, ui, false, 20, 20), AddViewResult::added);
    ASSERT_TRUE(list.views[0].thumbnail);
    // The 40 × 20 picture's thumbnail comes out 20 pixels wide.
    EXPECT_EQ(FreeImage_GetWidth(list.views[0].thumbnail.get()), 20u);
    // Every channel of every pixel is 128, so byte 5 of the row is 128 whether the thumbnail is
    // grey or colour.
    EXPECT_EQ(FreeImage_GetScanLine(list.views[0].thumbnail.get(), 5)[5], 128);

    std::string failure;
    // On failure the reason is written to `failure`, which the next assertion prints.
    const platform::FreeImageBitmap loaded = LoadViewForJob(path, 8, &failure);
    ASSERT_TRUE(loaded) << failure;
    EXPECT_EQ(FreeImage_GetBPP(loaded.get()), 8u);
    EXPECT_EQ(FreeImage_GetScanLine(loaded.get(), 10)[10], 128);
    // Loading the deep file for the thumbnail and for the job showed the user no message.
    EXPECT_TRUE(ui.messages.empty());

    // A window shows it too.
    const RgbPicture shown = ToRgbPicture(deep.get());
    // The picture for a window keeps the full 40 pixels' width of the 16-bit bitmap.
    ASSERT_EQ(shown.width, 40);
    EXPECT_EQ(shown.row(3)[0], 128);
}

} // namespace
} // namespace lenticor
