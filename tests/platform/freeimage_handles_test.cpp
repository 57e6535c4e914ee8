// SPDX-License-Identifier: MIT
// Bitmaps whose pixels are left for their writers to fault in: they must look to
// FreeImage exactly like the bitmaps it allocates itself, and free their memory.
#include "platform/freeimage_handles.h"
#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks that bitmaps from allocateUnclearedBitmap look to FreeImage exactly like those from
// FreeImage_Allocate: same type, width, height, depth, pitch and palette. It also checks that they
// keep every written byte through FreeImage_Clone, and that allocateClearedBitmap leaves every row
// zero under one or two workers. Each Shape runs through both parameterised tests, with
// FreeImage's own bitmap as the reference. A plain test then expects an empty handle for a zero or
// negative size or a zero depth.
struct Shape {
    int width;
    int height;
    int bpp;
};

// The fixture has no state of its own; each test reads its Shape from GetParam, filled by
// INSTANTIATE_TEST_SUITE_P below.
class UnclearedBitmap : public ::testing::TestWithParam<Shape> {};

TEST_P(UnclearedBitmap, LooksLikeFreeImagesOwnAndKeepsWhatIsWritten) {
    const Shape shape = GetParam();
    platform::FreeImageBitmap ours = platform::allocateUnclearedBitmap(shape.width, shape.height, shape.bpp);
    platform::FreeImageBitmap theirs(FreeImage_Allocate(shape.width, shape.height, shape.bpp));
    ASSERT_TRUE(ours);
    ASSERT_TRUE(theirs);
    EXPECT_EQ(FreeImage_GetImageType(ours.get()), FIT_BITMAP);
    EXPECT_EQ(FreeImage_GetWidth(ours.get()), FreeImage_GetWidth(theirs.get()));
    EXPECT_EQ(FreeImage_GetHeight(ours.get()), FreeImage_GetHeight(theirs.get()));
    EXPECT_EQ(FreeImage_GetBPP(ours.get()), FreeImage_GetBPP(theirs.get()));
    EXPECT_EQ(FreeImage_GetPitch(ours.get()), FreeImage_GetPitch(theirs.get()));
    EXPECT_EQ(FreeImage_GetColorsUsed(ours.get()), FreeImage_GetColorsUsed(theirs.get()));
    // FreeImage_GetColorsUsed is zero for depths above 8 bpp, so only the palettised shapes
    // compare their palettes byte for byte.
    if (const unsigned colours = FreeImage_GetColorsUsed(theirs.get())) {
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(ours.get()), FreeImage_GetPalette(theirs.get()),
                              colours * sizeof(RGBQUAD)),
                  0);
    }

    // Every byte written, then copied the way the rest of the program copies bitmaps.
    const unsigned pitch = FreeImage_GetPitch(ours.get());
    // Writing up to the pitch also fills the padding after each line; the byte-truncated pattern y
    // * 31 + i * 7 makes neighbouring rows and bytes differ.
    for (int y = 0; y < shape.height; ++y) {
        BYTE* row = FreeImage_GetScanLine(ours.get(), y);
        for (unsigned i = 0; i < pitch; ++i)
            row[i] = static_cast<BYTE>(y * 31 + i * 7);
    }
    // The copy is compared over FreeImage_GetLine bytes per row, the bytes the pixels use, so
    // padding past the line is not checked here.
    const platform::FreeImageBitmap copy(FreeImage_Clone(ours.get()));
    ASSERT_TRUE(copy);
    for (int y = 0; y < shape.height; ++y)
        EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(copy.get(), y), FreeImage_GetScanLine(ours.get(), y),
                              FreeImage_GetLine(ours.get())),
                  0)
            << "row " << y;
}

TEST_P(UnclearedBitmap, ClearedByTheWorkersItIsEveryByteZeroLikeFreeImagesOwn) {
    const Shape shape = GetParam();
    // The limit lives for one pass, so the clearing runs once on a single worker and once split
    // between two.
    for (const int workers : {1, 2}) {
        const platform::ParallelThreadLimit limit(workers);
        {
            // Memory given back just before is likely to be handed out again: stale bytes.
            platform::FreeImageBitmap stale =
                platform::allocateUnclearedBitmap(shape.width, shape.height, shape.bpp);
            ASSERT_TRUE(stale);
            // Pitch times height covers every pixel byte; widening to std::size_t keeps the 2048 x
            // 1500 product out of unsigned arithmetic.
            std::memset(FreeImage_GetBits(stale.get()), 0xAB,
                        std::size_t{FreeImage_GetPitch(stale.get())} *
                            static_cast<std::size_t>(shape.height));
        }
        // The stale bitmap has just been freed at the end of the block above, so this allocation
        // is likely to reuse its 0xAB bytes.
        platform::FreeImageBitmap ours =
            platform::allocateClearedBitmap(shape.width, shape.height, shape.bpp);
        platform::FreeImageBitmap theirs(FreeImage_Allocate(shape.width, shape.height, shape.bpp));
        ASSERT_TRUE(ours);
        ASSERT_TRUE(theirs);
        ASSERT_EQ(FreeImage_GetPitch(ours.get()), FreeImage_GetPitch(theirs.get()));
        const unsigned pitch = FreeImage_GetPitch(ours.get());
        // Comparing the full pitch means the padding must be cleared too, not only the pixels.
        for (int y = 0; y < shape.height; ++y)
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(ours.get(), y),
                                  FreeImage_GetScanLine(theirs.get(), y), pitch),
                      0)
                << workers << " workers, row " << y;
    }
}

// The 13-pixel rows at 1 and 4 bpp end mid-byte, and 2048 x 1500 is large enough to split across
// workers; names read like 13x7x4.
INSTANTIATE_TEST_SUITE_P(Shapes, UnclearedBitmap,
                         ::testing::Values(Shape{1, 1, 8}, Shape{13, 7, 1}, Shape{13, 7, 4}, Shape{13, 7, 8},
                                           Shape{13, 7, 24}, Shape{5, 3, 32}, Shape{2048, 1500, 8}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             const Shape& shape = info.param;
                             return std::to_string(shape.width) + "x" + std::to_string(shape.height) + "x" +
                                    std::to_string(shape.bpp);
                         });

TEST(UnclearedBitmap, RefusesSizesThatAreNotPositive) {
    EXPECT_FALSE(platform::allocateUnclearedBitmap(0, 10, 8));
    EXPECT_FALSE(platform::allocateUnclearedBitmap(10, -1, 8));
    EXPECT_FALSE(platform::allocateUnclearedBitmap(10, 10, 0));
}

} // namespace
