// SPDX-License-Identifier: MIT
// Job geometry: the 0.4999 rounding, whole lenticules with and without resampling,
// actual sizes and mark margins.
#include "engine/job_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace lumivex {
namespace {

TEST(JobGeometryTest, RoundsWithPointFourNineNineNine) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {{0.0, 0},        {0.5, 0},       {0.50009, 0},      {0.5001, 1},
                                     {1000.49, 1000}, {1000.5, 1000}, {1000.5002, 1001}, {2.9999, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalf(c.value), c.expected) << c.value;
}

// One sizing case: the N and B of the geometry, the inputs, and the expected pixel sizes and scale
// sizes.
struct SizeCase {
    std::string what;
    int N, B;
    FlipSizeInputs inputs;
    std::int64_t widthPx, heightPx, scaleW, scaleH;
};

// Only the size along the lenticules is cut to whole groups of N x B, while the scale keeps the
// unrounded count. Boost B multiplies both, so 1001 pixels become 2000 pixels and a scale of 2002.
TEST(JobGeometryTest, RoundsToWholeLenticules) {
    // W = 6.25625 inch at 4 x 40 = 160 pixels per inch is 1001 pixels before rounding.
    const std::vector<SizeCase> cases = {
        {"1001 -> 1000 with N x B = 4", 4, 1, {6.25625, 2.0, 40, false, true}, 1000, 320, 1001, 320},
        {"boost 2: groups of 4 x 2", 4, 2, {6.25625, 2.0, 40, false, true}, 2000, 640, 2002, 640},
        {"horizontal rounds the height", 4, 1, {2.0, 6.25625, 40, false, false}, 320, 1000, 320, 1001},
        {"resampled keeps the whole lenticules of the length",
         4,
         1,
         {6.25625, 2.0, 40, true, true},
         1000,
         320,
         1001,
         320},
        {"resampled: 3.3 inch at 30 lpi holds 99 lenticules",
         3,
         1,
         {3.3, 1.0, 30, true, true},
         297,
         90,
         297,
         90},
        {"resampled, horizontal: 81 lenticules of 2.03 inch",
         2,
         3,
         {1.0, 2.03, 40, true, false},
         240,
         486,
         240,
         487},
    };
    // In the resampled horizontal case, 2.03 inch at 40 lpi is 81.2 lenticules, kept as 81. That
    // times N = 2 is 162 pixels, and times B = 3 is 486. The scale is 2.03 x 80 x 3 = 487.2,
    // rounded to 487.
    for (const SizeCase& c : cases) {
        JobGeometry g;
        g.N = c.N;
        g.B = c.B;
        computeFlipSizes(g, c.inputs);
        EXPECT_EQ(g.widthPx, c.widthPx) << c.what;
        EXPECT_EQ(g.heightPx, c.heightPx) << c.what;
        EXPECT_EQ(g.scaleW, c.scaleW) << c.what;
        EXPECT_EQ(g.scaleH, c.scaleH) << c.what;
        // Resolution is N x line screen, and the actual sizes divide the pixels by it and by B:
        // 1000 / 160 / 1 = 6.25 inch.
        EXPECT_DOUBLE_EQ(g.resolution, c.N * c.inputs.lineScreen) << c.what;
        EXPECT_DOUBLE_EQ(g.actualW, static_cast<double>(c.widthPx) / g.resolution / c.B) << c.what;
        EXPECT_DOUBLE_EQ(g.actualH, static_cast<double>(c.heightPx) / g.resolution / c.B) << c.what;
    }
}

// A margin is markSizeLength(index) inches x B x resolution, without B when resampled. The four
// indices go left, right, top, bottom, so index 7 gives 1280 / 320 = 4 inch at the bottom.
TEST(JobGeometryTest, MarkMarginsFollowBoostUnlessResampled) {
    JobGeometry g;
    g.N = 4;
    g.B = 2;
    g.resolution = 160;
    setMarkMargins(g, true, {0, 3, 8, 7}, false);
    EXPECT_EQ(g.left, 80);   // 0.25 x 2 x 160
    EXPECT_EQ(g.right, 320); // 1 x 2 x 160
    EXPECT_EQ(g.top, 0);     // index 8: none
    EXPECT_EQ(g.bottom, 1280);
    setMarkMargins(g, true, {0, 3, 8, 7}, true);
    EXPECT_EQ(g.left, 40);
    EXPECT_EQ(g.right, 160);
    // With marks off, every margin is 0.
    setMarkMargins(g, false, {0, 3, 8, 7}, false);
    EXPECT_EQ(g.left + g.right + g.top + g.bottom, 0);
    EXPECT_DOUBLE_EQ(markSizeLength(4), 1.5);
    EXPECT_DOUBLE_EQ(markSizeLength(8), 0.0);
}

// Values no size can have saturate instead of overflowing the conversion: NaN gives 0,
// infinities and 1e308 give +-2^53, whose double and sum still fit 64 bits.
TEST(JobGeometryTest, RoundingSaturatesBeyondAnySize) {
    // 2^53 is about 9.007e15, so 9.1e15 saturates while 2^52 passes through unchanged.
    const std::int64_t limit = std::int64_t{1} << 53;
    struct Case {
        double value;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {{std::nan(""), 0},
                                     {HUGE_VAL, limit},
                                     {-HUGE_VAL, -limit},
                                     {1e308, limit},
                                     {-1e308, -limit},
                                     {9.1e15, limit},
                                     {4503599627370496.0, 4503599627370496}};
    for (const Case& c : cases) {
        const std::int64_t rounded = roundHalf(c.value);
        EXPECT_EQ(rounded, c.expected) << c.value;
        EXPECT_EQ(2 * rounded + rounded, 3 * c.expected);
    }
}

} // namespace
} // namespace lumivex
