// SPDX-License-Identifier: MIT
// The pitch-test model: rounding, derived sizes, periods and stretch factors.
#include "render/lpi_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ridgecal {
namespace {

TEST(LpiTest, RoundsHalfAwayFromZero) {
    for (const auto& [value, rounded] :
         {std::pair{0.5, 1LL}, std::pair{1.49, 1LL}, std::pair{-0.5, -1LL}, std::pair{-1.5, -2LL},
          std::pair{2.5, 3LL}, std::pair{1180.9, 1181LL}})
        EXPECT_EQ(RoundHalfAway(value), rounded) << value;
}

TEST(LpiTest, DerivesTheKnownSizesPeriodsAndStretches) {
    const LpiTestParams p;
    const LpiTestGeometry g = ComputeGeometry(p);
    EXPECT_EQ(g.width, 1181);
    EXPECT_EQ(g.stripHeight, 118);
    EXPECT_EQ(g.gapHeight, 12);
    EXPECT_EQ(g.bandHeight, 130);
    EXPECT_EQ(g.height, 1300);
    EXPECT_EQ(g.kind, ImageKind::Grey);
    EXPECT_EQ(ComputeGeometry(p, false).height, 1180);
    EXPECT_EQ(IntegerPeriod(300, StripLpi(p, 0)), 5);
    EXPECT_DOUBLE_EQ(StretchFactor(300, 5, 60), 1.0);
    for (int d = 1; d < 10; ++d)
        EXPECT_EQ(IntegerPeriod(300, StripLpi(p, d)), 4) << d;
    EXPECT_NEAR(StretchFactor(300, 4, StripLpi(p, 1)), 1.2479, 1e-4);
    EXPECT_NEAR(StretchFactor(300, 4, StripLpi(p, 9)), 1.2315, 1e-4);
    EXPECT_FALSE(CheckLpiTest(p).has_value());
}

TEST(LpiTest, ImageKindComesFromBackgroundAndScaling) {
    EXPECT_EQ(ImageKindFor(Background::White, Scaling::ByNeighbor), ImageKind::Bilevel);
    EXPECT_EQ(ImageKindFor(Background::White, Scaling::Bilinear), ImageKind::Grey);
    for (const Scaling s : {Scaling::Bilinear, Scaling::ByNeighbor}) {
        EXPECT_EQ(ImageKindFor(Background::Green, s), ImageKind::Rgb);
        EXPECT_EQ(ImageKindFor(Background::Custom, s), ImageKind::Rgb);
    }
}

// Pictures a classic TIFF cannot hold are refused before anything is made: a width of
// 1e5 cm once ran for minutes and wrote 3 GB before failing. The limit lies at 4 GiB
// less 1 MiB of uncompressed pixels; absurd resolutions are refused too.
TEST(LpiTest, PicturesBeyondClassicTiffAndAbsurdResolutionsAreRefused) {
    struct Case {
        std::string what;
        double stripWidthCm, printResolution;
        Background background;
        int strips;
        std::optional<std::string> problem;
    };
    // At 254 dpi a centimetre is 100 pixels: one RGB strip 1 cm high holds 300 bytes per cm of width.
    const std::vector<Case> cases = {
        {"1e5 cm wide, ten strips", 1e5, 300, Background::White, 10, std::string(kTooLargeForTiff)},
        {"RGB just below 4 GiB", 143130, 254, Background::Green, 1, std::nullopt},
        {"RGB just above", 143131, 254, Background::Green, 1, std::string(kTooLargeForTiff)},
        {"1e300 dpi", 1e-290, 1e300, Background::White, 1, std::string(kResolutionTooLarge)},
        {"1,000,000 dpi", 1e-3, 1e6, Background::White, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        LpiTestParams p;
        p.stripWidthCm = c.stripWidthCm;
        p.stripHeightCm = c.printResolution > 1e5 ? 1e-3 : 1;
        p.gapCm = 0;
        p.stripCount = c.strips;
        p.printResolution = c.printResolution;
        p.background = c.background;
        EXPECT_EQ(CheckLpiTest(p), c.problem) << c.what;
    }
}

} // namespace
} // namespace ridgecal
